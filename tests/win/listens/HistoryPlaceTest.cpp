// The history in %APPDATA%\QuaveraControl\listens.sqlite3: the folder made by the writer only,
// a folder name beyond the ANSI code page, and listens committed by the writer's thread that
// a reader beside it sees.
#include "AnsiText.h"
#include "HistoryPlace.h"
#include "HistoryQueries.h"
#include "HistoryStore.h"
#include "HistoryWriter.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>

namespace {

using namespace std::chrono_literals;

// Gives a test its own application-data folder by pointing the process's APPDATA at a fresh
// directory, then checks where the history goes and who creates it. SetUp saves the old value
// before replacing it, and TearDown puts it back, since the variable is shared by the whole
// process. The tests take the path from HistoryPath and, in the last one, hand that same path to a
// writer and then to a reader.
class HistoryPlaceTest : public testing::Test {
protected:
    void SetUp() override {
        wchar_t value[32767];
        // The call returns 0 for a missing variable and for an empty one, so both count as unset
        // and TearDown removes the variable.
        const DWORD length = GetEnvironmentVariableW(L"APPDATA", value, 32767);
        hadAppData_ = length > 0;
        appData_.assign(value, length);
        wchar_t temp[MAX_PATH];
        ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        root_ = std::filesystem::path(temp) /
                (L"qc-history-\u00e9\u4e50-" + std::to_wstring(GetCurrentProcessId()));
        // A leftover folder with the same process id must go first, because create_directory
        // returns false for a directory that already exists.
        std::filesystem::remove_all(root_);
        ASSERT_TRUE(std::filesystem::create_directory(root_));
        ASSERT_TRUE(SetEnvironmentVariableW(L"APPDATA", root_.c_str()));
    }
    void TearDown() override {
        SetEnvironmentVariableW(L"APPDATA", hadAppData_ ? appData_.c_str() : nullptr);
        // With an error_code, remove_all reports a failed deletion here instead of throwing out of
        // TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    std::filesystem::path root_;

private:
    bool hadAppData_ = false;
    std::wstring appData_;
};

TEST_F(HistoryPlaceTest, OnlyTheWriterMakesTheFolder) {
    std::string path, error;
    ASSERT_TRUE(HistoryPath(false, path, error)) << error;
    EXPECT_EQ(Utf8ToWide(path), (root_ / L"QuaveraControl" / L"listens.sqlite3").wstring());
    EXPECT_FALSE(std::filesystem::exists(root_ / L"QuaveraControl"));
    ASSERT_TRUE(HistoryPath(true, path, error)) << error;
    EXPECT_TRUE(std::filesystem::is_directory(root_ / L"QuaveraControl"));
    ASSERT_TRUE(HistoryPath(true, path, error)) << error; // already there
}

TEST_F(HistoryPlaceTest, WithoutApplicationDataThereIsNoPlaceAndItIsSaid) {
    ASSERT_TRUE(SetEnvironmentVariableW(L"APPDATA", nullptr));
    std::string path, error;
    EXPECT_FALSE(HistoryPath(true, path, error));
    EXPECT_NE(error.find("APPDATA"), std::string::npos) << error;
}

TEST_F(HistoryPlaceTest, TheWritersListensAreThereForAReaderBesideIt) {
    std::string path, error;
    ASSERT_TRUE(HistoryPath(true, path, error)) << error;
    HistoryWriter writer(path);
    Listen listen;
    listen.texts = {"C:\\M\u00fasica\\a.mp3", "T\u00edtulo", "Artista", "", "", 1};
    listen.lengthMs = 200000;
    listen.playedMs = 100000;
    for (int i = 0; i < 10; ++i) {
        listen.startedAt = 1767225600 + i;
        writer.Add(listen, {Service::ListenBrainz});
    }
    // The reader opens the file next, so the listens have to be committed by then; Add alone does
    // not promise that.
    ASSERT_TRUE(writer.WaitWritten(60s)) << writer.LastError();

    const Database reader = OpenHistoryForReading(path);
    const auto recent = RecentListens(reader, 3);
    // Three of the ten are asked for, newest first: the last one added started at 1767225600 + 9 =
    // 1767225609.
    ASSERT_EQ(recent.size(), 3u);
    EXPECT_EQ(recent[0].listen.startedAt, 1767225609);
    EXPECT_EQ(recent[0].listen.texts.title, "T\u00edtulo");
    EXPECT_EQ(ReadQueueState(reader, Service::ListenBrainz).waiting, 10);
    // SQLite normally deletes the -wal file when the last connection closes, so this check has to
    // run while the writer is still alive.
    EXPECT_TRUE(std::filesystem::exists(root_ / L"QuaveraControl" / L"listens.sqlite3-wal"));
}

} // namespace
