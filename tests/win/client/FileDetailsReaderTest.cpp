// The playing file's details are read off the asking thread: asking never waits, a read that
// hangs is given up after the bound and counts as none, the next file is read all the same,
// and only a few hanging reads are ever left waiting at once.
#include "FileDetailsReader.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <memory>

namespace {

constexpr unsigned kGiveUpMs = 300;

// Reads whose file name starts with "hang" wait for the gate; the others answer at once with
// the name as the album.
struct ScriptedReads {
    std::shared_ptr<void> gate{CreateEventW(nullptr, TRUE, FALSE, nullptr), CloseHandle};
    std::shared_ptr<std::atomic<int>> started = std::make_shared<std::atomic<int>>(0);

    FileDetailsReader::Read Read() const {
        return [gate = gate, started = started](const std::string& file) {
            ++*started;
            if (file.rfind("hang", 0) == 0)
                WaitForSingleObject(gate.get(), INFINITE);
            FileDetails details;
            details.album = file;
            return details;
        };
    }
    void Release() const { SetEvent(gate.get()); }
};

ULONGLONG MillisecondsOf(ULONGLONG started) {
    return GetTickCount64() - started;
}

TEST(FileDetailsReader, AskingNeverWaitsAndAHangingReadCountsAsNone) {
    ScriptedReads reads;
    FileDetailsReader reader(kGiveUpMs, reads.Read());
    ULONGLONG started = GetTickCount64();
    EXPECT_EQ(reader.DetailsFor("hang-1").album, "");
    EXPECT_LT(MillisecondsOf(started), 50u);

    started = GetTickCount64();
    EXPECT_EQ(reader.WaitForDetails("hang-1").album, "");
    EXPECT_GE(MillisecondsOf(started), kGiveUpMs - 20);
    EXPECT_LT(MillisecondsOf(started), kGiveUpMs + 1000);

    EXPECT_EQ(reader.WaitForDetails("C:\\next.mp3").album, "C:\\next.mp3");
    EXPECT_EQ(reader.DetailsFor("C:\\next.mp3").album, "C:\\next.mp3");
    EXPECT_EQ(reader.DetailsFor("C:\\other.mp3").album, "") << "old details for a new file";
    reads.Release();
}

TEST(FileDetailsReader, AFileIsReadOncePerChange) {
    ScriptedReads reads;
    FileDetailsReader reader(kGiveUpMs, reads.Read());
    reader.WaitForDetails("C:\\a.mp3");
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(reader.DetailsFor("C:\\a.mp3").album, "C:\\a.mp3");
    EXPECT_EQ(*reads.started, 1);
    reader.WaitForDetails("C:\\b.mp3");
    reader.WaitForDetails("C:\\a.mp3");
    EXPECT_EQ(*reads.started, 3);
}

TEST(FileDetailsReader, OnlyAFewHangingReadsAreLeftWaiting) {
    ScriptedReads reads;
    FileDetailsReader reader(kGiveUpMs, reads.Read());
    for (int i = 0; i < 8; ++i)
        reader.WaitForDetails("hang-" + std::to_string(i));
    const int whileHanging = *reads.started;
    EXPECT_GE(whileHanging, 1);
    EXPECT_LE(whileHanging, 4);
    EXPECT_EQ(reader.WaitForDetails("C:\\sound.mp3").album, "") << "read while all hang";

    reads.Release();
    Sleep(200);
    EXPECT_EQ(reader.WaitForDetails("C:\\again.mp3").album, "C:\\again.mp3");
}

} // namespace
