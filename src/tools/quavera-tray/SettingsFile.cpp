/*
 * Turns the file's bytes into settings and back. Load reads the whole file, converts UTF-16 to
 * UTF-8 where a byte-order mark shows it, and parses the result; Save hands the new text to a
 * replacement of the whole file. Both update saved_, the settings last loaded or written, which is
 * how Save knows there is nothing to do. Until the first Load it holds the defaults.
 */
#include "SettingsFile.h"

#include "AnsiText.h"
#include "FileWriting.h"
#include "HandleGuard.h"
#include "SettingsFolder.h"

#include <windows.h>

#include <vector>

namespace {

const wchar_t kFileName[] = L"tray.ini";
// Larger than any settings file a person writes: a bigger one is not read at all.
constexpr DWORD kMaximumBytes = 64 * 1024;

// Empty when SettingsFolder gives no folder; Save takes an empty path as nowhere to write.
std::wstring DefaultPath() {
    const std::wstring folder = SettingsFolder();
    return folder.empty() ? L"" : folder + L"\\" + kFileName;
}

// "C:\a\tray.ini" gives "C:\a"; a bare "tray.ini" gives ".", the current folder.
std::wstring FolderOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? L"." : path.substr(0, slash);
}

void TellDebugger(const std::wstring& path, const std::string& what) {
    OutputDebugStringW((L"quavera-tray: " + path + L": " + Utf8ToWide(what) + L"\n").c_str());
}

// False when the file is missing or cannot be read.
bool ReadFileBytes(const std::wstring& path, std::string& bytes, std::string& problem) {
    // Sharing deletion lets another process replace the file while it is read. Writing is not
    // shared, so the open fails while another process has the file open for writing.
    const HandleGuard file(CreateFileW(path.c_str(), GENERIC_READ,
                                       FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) {
        const DWORD error = GetLastError();
        // A missing file or folder is the normal first start: the problem stays empty, and Load
        // then tells the debugger nothing.
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
            problem = "cannot be read (error " + std::to_string(error) + "); defaults used";
        return false;
    }
    LARGE_INTEGER size = {};
    bool read = GetFileSizeEx(file.Get(), &size) && size.QuadPart <= kMaximumBytes;
    if (read) {
        bytes.resize((size_t)size.QuadPart);
        DWORD got = 0;
        // ReadFile is skipped for an empty file, which counts as read. A short read counts as a
        // failure, so half a file is never parsed.
        read =
            bytes.empty() || (ReadFile(file.Get(), &bytes[0], (DWORD)bytes.size(), &got, nullptr) &&
                              got == bytes.size());
    }
    if (!read)
        problem = "cannot be read whole; defaults used";
    return read;
}

// Older editors save "Unicode" as UTF-16 with a byte-order mark; the settings are read as UTF-8.
std::string AsUtf8(const std::string& bytes) {
    const bool little = bytes.compare(0, 2, "\xff\xfe") == 0;
    if (!little && bytes.compare(0, 2, "\xfe\xff") != 0)
        return bytes;
    std::wstring wide;
    // Starts behind the mark and takes whole pairs, so an odd last byte is dropped. FF FE 41 00
    // gives 0x41 | 0x00 << 8 = 0x0041, and FE FF 00 41 gives the same.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const unsigned char first = (unsigned char)bytes[i];
        const unsigned char second = (unsigned char)bytes[i + 1];
        wide += (wchar_t)(little ? first | second << 8 : second | first << 8);
    }
    return WideToUtf8(wide);
}

std::string JoinedProblems(const std::vector<std::string>& problems) {
    std::string line;
    for (const std::string& problem : problems)
        line += (line.empty() ? "" : "; ") + problem;
    return line + " (the defaults stand there)";
}

} // namespace

SettingsFile::SettingsFile(std::wstring path) : path_(path.empty() ? DefaultPath() : path) {}

TraySettings SettingsFile::Load() {
    std::string text;
    std::string problem;
    if (!ReadFileBytes(path_, text, problem)) {
        if (!problem.empty())
            TellDebugger(path_, problem);
        // The defaults count as saved here, so a later Save of unchanged defaults creates no file.
        saved_ = DefaultTraySettings();
        return saved_;
    }
    std::vector<std::string> problems;
    const TraySettings settings = ReadTraySettings(AsUtf8(text), problems);
    if (!problems.empty())
        TellDebugger(path_, JoinedProblems(problems));
    saved_ = settings;
    return settings;
}

// Replaced at once, so the file is always the old text or the new, never a mix.
bool SettingsFile::Save(const TraySettings& settings) {
    if (settings == saved_)
        return true;
    if (path_.empty())
        return false; // no APPDATA: nowhere to keep them
    // The result is ignored because the folder usually exists already; if it could not be made,
    // the replacement below fails and reports it.
    CreateDirectoryW(FolderOf(path_).c_str(), nullptr);
    if (!ReplaceFileBytes(path_, WriteTraySettings(settings))) {
        TellDebugger(path_, "cannot be written; the change holds until the companion ends");
        return false;
    }
    // Set only after a successful write: after a failure the same settings still differ from
    // saved_, so the next Save tries again.
    saved_ = settings;
    return true;
}
