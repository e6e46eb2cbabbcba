// The playing file's details are read off the asking thread: asking never waits (the details
// being pending until the read ends), a read that hangs is given up after the bound and counts
// as none until it ends, the next file is read all the same, and only a few hanging reads are
// ever left waiting at once, a file refused meanwhile being read once they end.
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
    EXPECT_TRUE(reader.DetailsFor("hang-1").pending);

    started = GetTickCount64();
    EXPECT_EQ(reader.WaitForDetails("hang-1").album, "");
    EXPECT_GE(MillisecondsOf(started), kGiveUpMs - 20);
    EXPECT_LT(MillisecondsOf(started), kGiveUpMs + 1000);
    EXPECT_FALSE(reader.DetailsFor("hang-1").pending) << "given up: none, for now";

    EXPECT_EQ(reader.WaitForDetails("C:\\next.mp3").album, "C:\\next.mp3");
    EXPECT_EQ(reader.DetailsFor("C:\\next.mp3").album, "C:\\next.mp3");
    EXPECT_FALSE(reader.DetailsFor("C:\\next.mp3").pending);
    const FileDetails other = reader.DetailsFor("C:\\other.mp3");
    EXPECT_EQ(other.album, "") << "old details for a new file";
    EXPECT_TRUE(other.pending);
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
    EXPECT_EQ(reader.WaitForDetails("C:\\sound.mp3").album, "C:\\sound.mp3")
        << "a file refused while reads hung is read once they end";
    EXPECT_EQ(reader.WaitForDetails("C:\\again.mp3").album, "C:\\again.mp3");
}

TEST(FileDetailsReader, ASlowReadStillCountsWhenItEndsWhileItsFileIsWanted) {
    ScriptedReads reads;
    FileDetailsReader reader(kGiveUpMs, reads.Read());
    EXPECT_EQ(reader.WaitForDetails("hang-slow").album, "") << "given up for now";
    reads.Release();
    const ULONGLONG started = GetTickCount64();
    while (reader.DetailsFor("hang-slow").album.empty() && MillisecondsOf(started) < 2000)
        Sleep(10);
    EXPECT_EQ(reader.DetailsFor("hang-slow").album, "hang-slow");
    EXPECT_EQ(*reads.started, 1) << "the slow read is not started again";
}

} // namespace
