// quavera-sim as a separate process, checked from a client's side: answers,
// records sent inside the prompting query, commands, modes and bad input.
#include "Waiting.h"
#include "QuaveraProtocol.h"
#include "RecordCatcher.h"
#include "SimDriver.h"
#include "SimTestMessages.h"
#include "ProgramPath.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Matches may overlap, because the search goes on one character after each hit: "aa" occurs twice
// in "aaa".
int CountOccurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Keeps the closing zero as part of the string, as the text records carry it: Z("FILE:1") has 7
// bytes, and Z("") is a single zero byte.
std::string Z(const char* text) {
    return std::string(text, std::strlen(text) + 1);
}

// Every test gets a new fixture and so its own simulator process, which means no test sees state
// left by another.
class SimProtocolTest : public ::testing::Test {
protected:
    // The options in extra follow the fixed ones. The log path is quoted because it may hold
    // spaces. A failed ASSERT ends only this helper; when SetUp made the call, googletest then
    // skips the test body.
    void StartSim(const std::wstring& extra = L"") {
        logPath_ = TestFilePath(L"sim_protocol_tests.log");
        ASSERT_TRUE(sim_.Start(L"--hidden --log \"" + logPath_ + L"\" " + extra));
    }
    void SetUp() override {
        // SetUp runs after the constructors, so a derived fixture can clear autoStart_ in its
        // constructor and start the simulator later with its own options.
        if (!::testing::Test::HasFatalFailure() && autoStart_)
            StartSim();
    }
    // Runs after a failed assertion too, so a broken test leaves no simulator behind for the next
    // one to find.
    void TearDown() override { sim_.Process().Kill(); }

    // Sends a prompting query and gives the records that arrived before it returned.
    std::vector<CaughtRecord> Prompt(int code) {
        // Drops records of earlier queries, so that what is read below belongs to this query
        // alone. There is no wait between the query and the reading: a record that comes late
        // counts as missing.
        catcher_.Clear();
        EXPECT_NE(sim_.Query(code, catcher_.Handle()), SIM_NO_ANSWER);
        return catcher_.Records();
    }
    // Uses EXPECT, since ASSERT cannot be used in a function that returns a value. Without exactly
    // one record it gives a text that no test expects, so the caller's comparison fails as well
    // and records[0] is not touched.
    std::string PromptPayload(int code, ULONG_PTR kind) {
        std::vector<CaughtRecord> records = Prompt(code);
        EXPECT_EQ(records.size(), 1u);
        if (records.size() != 1)
            return "<no record>";
        EXPECT_EQ(records[0].kind, kind);
        return records[0].payload;
    }

    bool autoStart_ = true;
    SimDriver sim_;
    RecordCatcher catcher_;
    std::wstring logPath_;
};

// For tests that need other command line options: each calls StartSim itself, before its first
// query.
class SimStartOptionsTest : public SimProtocolTest {
protected:
    SimStartOptionsTest() { autoStart_ = false; }
};

struct QueryCase {
    int code;
    LRESULT answer;
};

TEST_F(SimProtocolTest, NumericQueriesAnswerTheStartState) {
    const QueryCase cases[] = {
        {PQ_PLAY_STATE, PS_STOPPED},
        {PQ_RANDOM_MODE, 0},
        {PQ_REPEAT_MODE, 0},
        {PQ_TRACK_COUNT, 12},
        {PQ_TRACK_NUMBER, 1},
        {PQ_POSITION, 0},
        {PQ_LENGTH, 214000},
        {PQ_CURRENT_DRIVE, 'C'},
        {PQ_MUTE, 0},
        {PQ_VOLUME, 80},
        {PQ_MEDIA_MODE, MEDIA_FILE},
        {PQ_VERSION_MAJOR, 5},
        {PQ_VERSION_MINOR, 1},
        {PQ_VERSION_BUILD, 10},
    };
    for (const QueryCase& c : cases)
        EXPECT_EQ(sim_.Query(c.code, catcher_.Handle()), c.answer) << "query " << c.code;
    // The catcher's window went along with each query above and was not cleared in between, so one
    // stray record from any of them shows here.
    EXPECT_TRUE(catcher_.Records().empty()) << "numeric queries send no record";
}

struct RecordCase {
    int query;
    ULONG_PTR kind;
    std::string payload;
};

TEST_F(SimProtocolTest, PromptingQueriesSendTheirRecordBeforeReturning) {
    // Payloads are compared byte for byte. The texts include their closing zero, but the drive
    // record is bare letters: "CDE" is 3 bytes.
    const RecordCase cases[] = {
        {PQ_SEND_FILENAME, CD_FILENAME, Z("C:\\Music\\Harbour Lights\\01 Morning Ferry.mp3")},
        {PQ_SEND_TITLE, CD_TITLE, Z("Morning Ferry")},
        {PQ_SEND_ARTIST, CD_ARTIST, Z("Harbour Lights")},
        {PQ_SEND_LISTKEY, CD_LISTKEY, Z("FILE:1")},
        {PQ_SEND_DRIVES, CD_DRIVES, std::string("CDE")},
    };
    for (const RecordCase& c : cases)
        EXPECT_EQ(PromptPayload(c.query, c.kind), c.payload) << "query " << c.query;
}

TEST_F(SimProtocolTest, TrackListRecordIsADoubleZeroListOfTheTracks) {
    std::string payload = PromptPayload(PQ_SEND_TRACKLIST, CD_TRACKLIST);
    // The size is checked first because size() - 2 would wrap around on a shorter payload.
    ASSERT_GE(payload.size(), 2u);
    EXPECT_EQ(payload.substr(payload.size() - 2), std::string(2, '\0'));
    // rfind with position 0 can match only at the start, so this asks whether the payload begins
    // with the first track's text and its zero.
    EXPECT_EQ(payload.rfind(Z("Harbour Lights - Morning Ferry"), 0), 0u);
    EXPECT_EQ(CountOccurrences(payload, std::string(1, '\0')), 13) << "12 texts and the end";
}

TEST_F(SimProtocolTest, QueryWithoutReplyWindowAnswersAndSendsNothing) {
    const int prompting[] = {PQ_SEND_FILENAME, PQ_SEND_TRACKLIST, PQ_SEND_DRIVES};
    for (int code : prompting)
        EXPECT_EQ(sim_.Query(code, nullptr), 0) << "query " << code;
    // An ordinary query afterwards shows that the simulator still answers.
    EXPECT_EQ(sim_.Query(PQ_VOLUME), 80);
}

// One row of the script: the command to send, then the state field to read and the value it must
// have.
struct CommandStep {
    const char* what;
    int code;
    int argument;
    int field;
    LRESULT expected;
    int query; // the protocol query that must agree, or 0
};

// One simulator, one scripted session: each step's effect read from the simulator's side.
TEST_F(SimProtocolTest, CommandsChangeThePlayerState) {
    // The order matters, as each row starts from the state the one before left. Seeking counts in
    // seconds and the state in milliseconds: 30 gives 30000, fast forward adds 5000 and rewind
    // takes it off again. These rows run while paused, so the position can be compared exactly.
    // Repeat and random arguments are one higher than the mode they set: repeat 3 reads back as 2.
    // Rows that check a second effect send their command again, so the eject count is read after
    // the first of two ejects.
    const CommandStep steps[] = {
        {"play", PC_PLAY, 0, SIM_STATE_PLAY_STATE, PS_PLAYING, PQ_PLAY_STATE},
        {"pause", PC_PLAY, 0, SIM_STATE_PLAY_STATE, PS_PAUSED, PQ_PLAY_STATE},
        {"seek 30 s", PC_SEEK, 30, SIM_STATE_POSITION_MS, 30000, PQ_POSITION},
        {"fast forward", PC_FAST_FORWARD, 0, SIM_STATE_POSITION_MS, 35000, PQ_POSITION},
        {"rewind", PC_REWIND, 0, SIM_STATE_POSITION_MS, 30000, PQ_POSITION},
        {"next", PC_NEXT, 0, SIM_STATE_TRACK_NUMBER, 2, PQ_TRACK_NUMBER},
        {"previous", PC_PREVIOUS, 0, SIM_STATE_TRACK_NUMBER, 1, PQ_TRACK_NUMBER},
        {"previous wraps", PC_PREVIOUS, 0, SIM_STATE_TRACK_NUMBER, 12, PQ_TRACK_NUMBER},
        {"play entry 3", PC_PLAY, 3, SIM_STATE_TRACK_NUMBER, 3, PQ_TRACK_NUMBER},
        {"entry plays", PC_PLAY, 3, SIM_STATE_PLAY_STATE, PS_PLAYING, PQ_PLAY_STATE},
        {"stop", PC_STOP, 0, SIM_STATE_PLAY_STATE, PS_STOPPED, PQ_PLAY_STATE},
        {"stop rewinds", PC_STOP, 0, SIM_STATE_POSITION_MS, 0, PQ_POSITION},
        {"volume 75", PC_SET_VOLUME, 75, SIM_STATE_VOLUME, 75, PQ_VOLUME},
        {"volume 0", PC_SET_VOLUME, 0, SIM_STATE_VOLUME, 0, PQ_VOLUME},
        {"mute", PC_MUTE, 0, SIM_STATE_MUTE, 1, PQ_MUTE},
        {"unmute", PC_MUTE, 0, SIM_STATE_MUTE, 0, PQ_MUTE},
        {"repeat all", PC_SET_REPEAT, 3, SIM_STATE_REPEAT, 2, PQ_REPEAT_MODE},
        {"repeat this", PC_SET_REPEAT, 2, SIM_STATE_REPEAT, 1, PQ_REPEAT_MODE},
        {"random", PC_SET_RANDOM, 2, SIM_STATE_RANDOM, 1, PQ_RANDOM_MODE},
        {"program", PC_SET_RANDOM, 3, SIM_STATE_RANDOM, 2, PQ_RANDOM_MODE},
        {"no random", PC_SET_RANDOM, 1, SIM_STATE_RANDOM, 0, PQ_RANDOM_MODE},
        {"drive D", PC_SELECT_DRIVE, 'D', SIM_STATE_CURRENT_DRIVE, 'D', PQ_CURRENT_DRIVE},
        {"open", PC_OPEN, 0, SIM_STATE_OPEN_COUNT, 1, 0},
        {"eject", PC_EJECT, 0, SIM_STATE_EJECT_COUNT, 1, 0},
        {"eject empties the drive", PC_EJECT, 0, SIM_STATE_DISC_LOADED, 0, 0},
    };
    for (const CommandStep& step : steps) {
        // Stops at the first command that fails, because the later rows build on its effect.
        ASSERT_TRUE(sim_.Command(step.code, step.argument)) << step.what;
        EXPECT_EQ(sim_.State(step.field), step.expected) << step.what;
        // Compares the client's view with the simulator's own, so a right state with a wrong
        // protocol answer is caught too.
        if (step.query != 0) {
            EXPECT_EQ(sim_.Query(step.query), step.expected) << step.what;
        }
    }
    // The whole script is valid input, so none of it may have been counted as refused.
    EXPECT_EQ(sim_.State(SIM_STATE_REFUSED_COUNT), 0);
}

TEST_F(SimProtocolTest, PositionAdvancesWhilePlayingAndHoldsWhilePaused) {
    ASSERT_TRUE(sim_.Command(PC_PLAY));
    // Polls until the position has really moved, instead of trusting a fixed sleep on a busy
    // machine.
    EXPECT_TRUE(WaitUntil([&] { return sim_.Query(PQ_POSITION) >= 1500; }));
    // The same command without an entry number toggles, so this one pauses.
    ASSERT_TRUE(sim_.Command(PC_PLAY));
    ASSERT_EQ(sim_.State(SIM_STATE_PLAY_STATE), PS_PAUSED);
    // Read only after the pause is confirmed; an earlier value could still be overtaken by the
    // running position.
    LRESULT paused = sim_.Query(PQ_POSITION);
    // Long enough for a position that still advanced to differ from the one saved.
    PumpMessagesFor(400);
    EXPECT_EQ(sim_.Query(PQ_POSITION), paused);
}

TEST_F(SimProtocolTest, DiscModeListsTheDiscOfTheCurrentDrive) {
    // The list key must change whenever the list does. Each key is kept here and compared with the
    // one after the next change: file list, disc in C, disc in E, ejected, loaded again.
    std::string fileKey = PromptPayload(PQ_SEND_LISTKEY, CD_LISTKEY);
    ASSERT_TRUE(sim_.SetMode(PM_DISC));
    EXPECT_EQ(sim_.Query(PQ_MEDIA_MODE), MEDIA_DISC);
    std::string discKey = PromptPayload(PQ_SEND_LISTKEY, CD_LISTKEY);
    EXPECT_NE(discKey, fileKey);
    EXPECT_EQ(sim_.Query(PQ_TRACK_COUNT), 8);
    std::string tracks = PromptPayload(PQ_SEND_TRACKLIST, CD_TRACKLIST);
    // Two neighbouring entries are matched together, which also proves that a single zero
    // separates them.
    EXPECT_EQ(tracks.rfind(Z("Track 01") + Z("Track 02"), 0), 0u);
    EXPECT_EQ(PromptPayload(PQ_SEND_FILENAME, CD_FILENAME), Z("C:\\Track01.cda"));

    ASSERT_TRUE(sim_.Command(PC_SELECT_DRIVE, 'E'));
    EXPECT_EQ(sim_.Query(PQ_CURRENT_DRIVE), 'E');
    // Drive E's disc has 12 tracks where drive C's had 8, so the count shows that the list
    // followed the drive.
    EXPECT_EQ(sim_.Query(PQ_TRACK_COUNT), 12);
    std::string driveKey = PromptPayload(PQ_SEND_LISTKEY, CD_LISTKEY);
    EXPECT_NE(driveKey, discKey);

    ASSERT_TRUE(sim_.Command(PC_EJECT));
    EXPECT_EQ(sim_.Query(PQ_TRACK_COUNT), 0);
    // An empty list still sends a record, made of the two closing zeros alone.
    EXPECT_EQ(PromptPayload(PQ_SEND_TRACKLIST, CD_TRACKLIST), std::string(2, '\0'));
    EXPECT_EQ(PromptPayload(PQ_SEND_TITLE, CD_TITLE), Z(""));
    std::string ejectedKey = PromptPayload(PQ_SEND_LISTKEY, CD_LISTKEY);
    EXPECT_NE(ejectedKey, driveKey);

    // Opening puts a disc back into the emptied drive, so the 12 tracks return under a key that
    // differs from the empty drive's.
    ASSERT_TRUE(sim_.Command(PC_OPEN));
    EXPECT_EQ(sim_.Query(PQ_TRACK_COUNT), 12);
    EXPECT_NE(PromptPayload(PQ_SEND_LISTKEY, CD_LISTKEY), ejectedKey);

    ASSERT_TRUE(sim_.SetMode(PM_FILE));
    // The track count alone could not show the switch, since the disc in E and the file list both
    // have 12 tracks.
    EXPECT_EQ(sim_.Query(PQ_MEDIA_MODE), MEDIA_FILE);
    EXPECT_EQ(sim_.Query(PQ_TRACK_COUNT), 12);
}

// A raw window message, so that a row can hold values no valid call would produce.
struct BadInput {
    const char* what;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool outsideProtocol; // counted as unknown, not only refused
};

TEST_F(SimProtocolTest, BadInputIsIgnoredAndLogged) {
    // A command packs its code in the low word and its argument in the high word, so 0xFFFF stands
    // for -1 as a signed 16-bit number. Where LPARAM has 64 bits, the huge query is 2^32 + 1: cut
    // to 32 bits it would pass for 1. Several rows sit just outside a limit: volume 101, entry 13
    // of 12, a hang one millisecond over the maximum. Seeking to 9999 s is far beyond the first
    // track's 214 s.
    const BadInput inputs[] = {
        {"unknown query", WM_PLAYER_QUERY, 0, 42, true},
        {"negative query", WM_PLAYER_QUERY, 0, -1, true},
        {"huge query", WM_PLAYER_QUERY, 0, static_cast<LPARAM>(0x100000001LL), true},
        {"unknown command", WM_PLAYER_COMMAND, 0, MAKELONG(9999, 0), true},
        {"volume 101", WM_PLAYER_COMMAND, 0, MAKELONG(PC_SET_VOLUME, 101), false},
        {"volume -1", WM_PLAYER_COMMAND, 0, MAKELONG(PC_SET_VOLUME, 0xFFFF), false},
        {"repeat 0", WM_PLAYER_COMMAND, 0, MAKELONG(PC_SET_REPEAT, 0), false},
        {"repeat 4", WM_PLAYER_COMMAND, 0, MAKELONG(PC_SET_REPEAT, 4), false},
        {"random 4", WM_PLAYER_COMMAND, 0, MAKELONG(PC_SET_RANDOM, 4), false},
        {"play entry 13 of 12", WM_PLAYER_COMMAND, 0, MAKELONG(PC_PLAY, 13), false},
        {"seek past the end", WM_PLAYER_COMMAND, 0, MAKELONG(PC_SEEK, 9999), false},
        {"drive Z", WM_PLAYER_COMMAND, 0, MAKELONG(PC_SELECT_DRIVE, 'Z'), false},
        {"mode 7", WM_PLAYER_SETMODE, 7, 0, true},
        {"hang too long", WM_SIM_HANG, SIM_MAX_HANG_MS + 1, 0, false},
        {"private message outside the protocol", WM_PLAYER_COMMAND + 1, 0, 0, true},
    };
    LRESULT outsideProtocol = 0;
    for (const BadInput& input : inputs) {
        DWORD_PTR result = 0;
        // Ignored input must still be answered in time; a simulator that crashed or hung on it
        // fails here, under the row's name.
        EXPECT_TRUE(SendMessageTimeoutA(sim_.Window(), input.message, input.wParam, input.lParam,
                                        SMTO_NORMAL, SIM_SEND_TIMEOUT_MS, &result))
            << input.what;
        // Adds 1 for a true flag and 0 for a false one, which makes 6 for the table above.
        outsideProtocol += input.outsideProtocol;
    }
    // All 15 rows count as refused, and those outside the protocol count as unknown as well, so
    // the second number is part of the first.
    EXPECT_EQ(sim_.State(SIM_STATE_REFUSED_COUNT), static_cast<LRESULT>(std::size(inputs)));
    EXPECT_EQ(sim_.State(SIM_STATE_UNKNOWN_COUNT), outsideProtocol);
    // Asked after both counters were read, so it cannot disturb them. It must not add an "ignored"
    // or "refused" to the log either, as the total below would no longer fit.
    EXPECT_EQ(sim_.State(999), SIM_STATE_UNKNOWN);
    // The start values: none of the refused input may have taken effect, not even in part.
    const QueryCase unchanged[] = {{PQ_VOLUME, 80},     {PQ_REPEAT_MODE, 0},
                                   {PQ_RANDOM_MODE, 0}, {PQ_TRACK_NUMBER, 1},
                                   {PQ_POSITION, 0},    {PQ_CURRENT_DRIVE, 'C'},
                                   {PQ_MEDIA_MODE, 0},  {PQ_PLAY_STATE, PS_STOPPED}};
    for (const QueryCase& c : unchanged)
        EXPECT_EQ(sim_.Query(c.code), c.answer) << "query " << c.code;
    std::string log = ReadWholeFile(logPath_);
    EXPECT_EQ(CountOccurrences(log, "ignored") + CountOccurrences(log, "refused"),
              static_cast<int>(std::size(inputs)))
        << log;
}

// The log is read without waiting while the simulator still runs, so a line has to be in the file
// by the time its message is answered.
TEST_F(SimProtocolTest, LogFileHasALineForEveryMessage) {
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(sim_.Query(PQ_VOLUME), 80);
    ASSERT_TRUE(sim_.Command(PC_SET_VOLUME, 33));
    std::string log = ReadWholeFile(logPath_);
    EXPECT_EQ(CountOccurrences(log, "query PQ_VOLUME"), 3) << log;
    // The line end is part of the text, so that an argument such as 330 would not match.
    EXPECT_EQ(CountOccurrences(log, "command PC_SET_VOLUME 33\r\n"), 1) << log;
}

TEST_F(SimProtocolTest, HangMessageStopsAnswersForAWhile) {
    ASSERT_TRUE(sim_.PostHang(2000));
    // Polls, because the simulator may answer a few more queries before it reaches the hang
    // message. The 200 ms limit is far below the 2000 ms hang, so at least one query can time out
    // within it.
    EXPECT_TRUE(WaitUntil([&] { return sim_.Query(PQ_VOLUME, nullptr, 200) == SIM_NO_ANSWER; }));
    EXPECT_TRUE(WaitUntil([&] { return sim_.Query(PQ_VOLUME, nullptr, 200) == 80; }));
}

// Both commands toggle: the window goes from hidden to shown, to minimized, back, and to hidden
// again. Each check relies on the step before it.
TEST_F(SimProtocolTest, WindowCommandsActOnTheMainWindow) {
    ASSERT_EQ(sim_.State(SIM_STATE_MAIN_VISIBLE), 0) << "--hidden";
    ASSERT_TRUE(sim_.Command(PC_TRAY_RESTORE));
    EXPECT_EQ(sim_.State(SIM_STATE_MAIN_VISIBLE), 1);
    ASSERT_TRUE(sim_.Command(PC_MINIMIZE_RESTORE));
    EXPECT_EQ(sim_.State(SIM_STATE_MAIN_ICONIC), 1);
    ASSERT_TRUE(sim_.Command(PC_MINIMIZE_RESTORE));
    EXPECT_EQ(sim_.State(SIM_STATE_MAIN_ICONIC), 0);
    ASSERT_TRUE(sim_.Command(PC_TRAY_RESTORE));
    EXPECT_EQ(sim_.State(SIM_STATE_MAIN_VISIBLE), 0);
}

TEST_F(SimProtocolTest, CloseCommandEndsThePlayer) {
    // Taken before closing, while the process is sure to be there. With the id, a window of some
    // other running player is not mistaken for this one.
    DWORD id = sim_.Process().Id();
    ASSERT_TRUE(sim_.Close());
    EXPECT_EQ(FindProcessWindow(PLAYER_WINDOW_CLASS, PLAYER_WINDOW_TITLE, id), nullptr);
}

TEST_F(SimStartOptionsTest, VersionOptionChangesTheAnswers) {
    StartSim(L"--version 5.1.9");
    EXPECT_EQ(sim_.Query(PQ_VERSION_MAJOR), 5);
    EXPECT_EQ(sim_.Query(PQ_VERSION_MINOR), 1);
    EXPECT_EQ(sim_.Query(PQ_VERSION_BUILD), 9);
}

TEST_F(SimStartOptionsTest, HangAtStartKeepsTheWindowSilentAtFirst) {
    StartSim(L"--hang-at-start 2000");
    // A single try without polling: the start has to return while the hang still lasts, or this
    // query would be answered.
    EXPECT_EQ(sim_.Query(PQ_VOLUME, nullptr, 200), SIM_NO_ANSWER);
    EXPECT_TRUE(WaitUntil([&] { return sim_.Query(PQ_VOLUME, nullptr, 200) == 80; }));
}

TEST_F(SimStartOptionsTest, NoDrivesGivesAnEmptyDriveRecord) {
    StartSim(L"--drives \"\"");
    // PromptPayload insists on one record, so having no drives must not mean sending nothing.
    EXPECT_EQ(PromptPayload(PQ_SEND_DRIVES, CD_DRIVES), "");
    EXPECT_EQ(sim_.Query(PQ_CURRENT_DRIVE), 0);
}

TEST_F(SimStartOptionsTest, PlayListFileReplacesTheSampleAndTracksMoveOn) {
    std::wstring listPath = TestFilePath(L"sim_protocol_tests.playlist.txt");
    // Covers the reader's edge cases: a comment, a blank line, both kinds of line end, a missing
    // artist, a missing title and a length that is no number. Three entries remain.
    ASSERT_TRUE(WriteWholeFile(listPath, "# three short tracks\r\n"
                                         "a.mp3|Alpha|Ann|1\r\n"
                                         "\r\n"
                                         "b.mp3|Beta||1\n"
                                         "c.mp3|||not-a-number\n"));
    StartSim(L"--playlist \"" + listPath + L"\"");
    EXPECT_EQ(sim_.Query(PQ_TRACK_COUNT), 3);
    // Artist and title are joined with a dash, a title without artist stands alone, and without a
    // title the file name is shown. The last Z adds the second closing zero.
    EXPECT_EQ(PromptPayload(PQ_SEND_TRACKLIST, CD_TRACKLIST),
              Z("Ann - Alpha") + Z("Beta") + Z("c.mp3") + Z(""));
    // Entry 3 has to be the current one, as the length query tells about the current track.
    ASSERT_TRUE(sim_.Command(PC_PLAY, 3));
    EXPECT_EQ(sim_.Query(PQ_LENGTH), 180000) << "an unusable length falls back to 180 s";
    // Goes back to a short track, whose end comes soon enough to wait for.
    ASSERT_TRUE(sim_.Command(PC_PLAY, 1));
    EXPECT_TRUE(WaitUntil([&] { return sim_.Query(PQ_TRACK_NUMBER) == 2; }))
        << "a track that ends gives way to the next";
    EXPECT_EQ(sim_.Query(PQ_PLAY_STATE), PS_PLAYING);
}

} // namespace
