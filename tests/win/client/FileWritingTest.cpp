// A file replaced at once: whatever was there before, every byte arrives, no temporary file
// stays behind, and a reader holding the file open delays the replacement but does not undo it.
#include "FileWriting.h"
#include "HandleGuard.h"
#include "ProgramPath.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

std::wstring Folder(const wchar_t* name) {
    const std::wstring folder = TestFilePath(name);
    // The result is ignored because the call also fails when an earlier run made the folder. Files
    // from that run may still be in it.
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

// The file's whole content; "(missing)" when it cannot be opened.
std::string Content(const std::wstring& path) {
    // Sharing read, write and delete access lets this open succeed beside other handles that allow
    // reading.
    const HandleGuard file(CreateFileW(path.c_str(), GENERIC_READ,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid())
        return "(missing)";
    std::string content;
    char buffer[65536];
    DWORD read = 0;
    // At the end of the file ReadFile succeeds with 0 bytes, which ends the loop. A file of
    // 3145745 bytes takes 48 full reads and one of 17 bytes.
    while (ReadFile(file.Get(), buffer, sizeof buffer, &read, nullptr) && read > 0)
        content.append(buffer, read);
    return content;
}

int TemporaryFilesIn(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((folder + L"\\*.tmp").c_str(), &found);
    // A folder that does not exist gives 0 as well.
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    // FindFirstFileW has already delivered the first match, so the count starts at 1.
    int count = 1;
    while (FindNextFileW(search, &found))
        ++count;
    FindClose(search);
    return count;
}

// Opens the file as a reader that does not share delete access, which blocks a rename over it.
HANDLE OpenWithoutDeleteSharing(const std::wstring& path) {
    return CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST(ReplaceFileBytes, LeavesExactlyTheNewBytesWhateverWasThere) {
    const std::wstring folder = Folder(L"replace_cases");
    const std::string large(3 * 1024 * 1024 + 17, 'L'); // more than one write's worth
    const struct {
        const char* what;
        const wchar_t* name;
        const char* before; // null: no file yet
        // A string with its own length, because one case starts with a null byte: the explicit 5
        // keeps all its bytes, where a plain C string would be empty.
        std::string bytes;
    } cases[] = {
        {"a new file", L"new.txt", nullptr, "first\n"},
        {"a longer file", L"longer.txt", "an old text longer than the new one\n", "short"},
        {"emptied", L"emptied.txt", "something", ""},
        {"bytes that are not text", L"binary.dat", "x", std::string("\0\xff\r\n\x1a", 5)},
        {"several writes long", L"large.txt", "small", large},
    };
    for (const auto& c : cases) {
        const std::wstring path = folder + L"\\" + c.name;
        // A file left by an earlier run would turn the new-file case into a replacement.
        DeleteFileW(path.c_str());
        if (c.before) {
            // The old content is written by the function under test itself, so a failure here
            // stops the test before it checks a wrong starting state.
            ASSERT_TRUE(ReplaceFileBytes(path, c.before)) << c.what;
        }
        EXPECT_TRUE(ReplaceFileBytes(path, c.bytes)) << c.what;
        // Compared inside EXPECT_TRUE, so a mismatch in the large case prints 40 characters and
        // not three megabytes.
        EXPECT_TRUE(Content(path) == c.bytes) << c.what << ": " << Content(path).substr(0, 40);
        // Counted after each case, so a leftover is reported with the first case that shows it.
        EXPECT_EQ(TemporaryFilesIn(folder), 0) << c.what;
    }
}

TEST(ReplaceFileBytes, FailsWithoutATraceWhenTheFolderIsMissing) {
    const std::wstring folder = Folder(L"replace_no_folder");
    const std::wstring path = folder + L"\\not-made\\file.txt";
    // Only the outer folder exists. The two checks after this would fail if the call had made the
    // inner folder and left a file there.
    EXPECT_FALSE(ReplaceFileBytes(path, "text"));
    EXPECT_EQ(Content(path), "(missing)");
    EXPECT_EQ(TemporaryFilesIn(folder + L"\\not-made"), 0);
}

TEST(ReplaceFileBytes, WaitsOutAReaderThatLetsGo) {
    const std::wstring folder = Folder(L"replace_reader_leaves");
    const std::wstring path = folder + L"\\now-playing.txt";
    ASSERT_TRUE(ReplaceFileBytes(path, "old"));
    const HANDLE reader = OpenWithoutDeleteSharing(path);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    // The reader is closed from a second thread because ReplaceFileBytes occupies this one. It has
    // to keep trying for the 100 ms the handle stays open. The thread is the handle's one owner,
    // so no HandleGuard holds it.
    std::thread leaving([reader] {
        Sleep(100);
        CloseHandle(reader);
    });
    const bool replaced = ReplaceFileBytes(path, "new");
    // Joined before the checks, so the reader is gone when the content is read; a std::thread
    // destroyed unjoined would end the program.
    leaving.join();
    EXPECT_TRUE(replaced);
    EXPECT_EQ(Content(path), "new");
    EXPECT_EQ(TemporaryFilesIn(folder), 0);
}

TEST(ReplaceFileBytes, KeepsTheOldContentWhenAReaderNeverLetsGo) {
    const std::wstring folder = Folder(L"replace_reader_stays");
    const std::wstring path = folder + L"\\tray.ini";
    ASSERT_TRUE(ReplaceFileBytes(path, "old"));
    // The guard keeps the handle open until the test ends, so the reader is there during the
    // replacement and all the checks.
    const HandleGuard reader(OpenWithoutDeleteSharing(path));
    ASSERT_TRUE(reader.Valid());
    EXPECT_FALSE(ReplaceFileBytes(path, "new"));
    // This read works beside the open reader, which shares read access and withholds only delete
    // access.
    EXPECT_EQ(Content(path), "old");
    // A replacement that gives up must also take its temporary file away.
    EXPECT_EQ(TemporaryFilesIn(folder), 0);
}

// A folder where the file should be can never be renamed over: it is refused at once, not
// tried for the second that a reader letting go is given.
TEST(ReplaceFileBytes, AFolderInTheFilesPlaceIsRefusedAtOnce) {
    const std::wstring folder = Folder(L"replace_folder_in_place");
    const std::wstring path = folder + L"\tray.ini";
    CreateDirectoryW(path.c_str(), nullptr);
    const ULONGLONG started = GetTickCount64();
    EXPECT_FALSE(ReplaceFileBytes(path, "new"));
    EXPECT_LT(GetTickCount64() - started, 250u) << "retried as if it could pass";
    EXPECT_NE(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_EQ(TemporaryFilesIn(folder), 0);
}

} // namespace
