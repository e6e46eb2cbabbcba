// quavera-ctl.exe against quavera-sim.exe, each a process of its own: what each command does to
// the player, what status prints, following and the now-playing file, and the failures.
#include "CtlRunner.h"
#include "Waiting.h"
#include "QuaveraProtocol.h"
#include "SimDriver.h"
#include "SimTestMessages.h"
#include "ProgramPath.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdio>
#include <map>
#include <string>
#include <thread>

namespace {

// Compared as a whole, so the order of the lines counts too. 3:34 is 214 seconds, thus 214000 ms.
// An empty field keeps its colon and space, which the JSON comparison relies on to split the
// lines.
const char kStartStatus[] = "file: C:\\Music\\Harbour Lights\\01 Morning Ferry.mp3\n"
                            "title: Morning Ferry\n"
                            "artist: Harbour Lights\n"
                            "track: 1\n"
                            "tracks: 12\n"
                            "state: Stopped\n"
                            "position: 0:00\n"
                            "length: 3:34\n"
                            "position_ms: 0\n"
                            "length_ms: 214000\n"
                            "volume: 80\n"
                            "mute: off\n"
                            "repeat: No Repeat\n"
                            "random: No Random\n"
                            "media: file\n"
                            "drive: C:\n"
                            "version: 5.1.10\n"
                            // The simulator's own file does not exist: nothing read from it.
                            "album: \n"
                            "album_artist: \n"
                            "year: \n"
                            "album_track: \n"
                            "cover: \n";

// Compared with the whole of standard error, so this failure must print neither the usage nor a
// second line.
const char kNoPlayer[] = "quavera-ctl: the Quavera player is not running\n";

// Every run that is not about the bound waits long enough for a player slowed down by a loaded
// machine: showing the simulator's window once took longer than the 200 ms default.
const std::wstring kPatient = L"--timeout 5000 ";

// The space that ends kPatient parts the option from the command, which comes after it.
CtlResult RunPatiently(const std::wstring& line) {
    return RunCtl(kPatient + line);
}

// Adds the quotes and escapes nothing, so the text must hold no quote and must not end in a
// backslash, which would escape the closing one.
std::wstring Quoted(const std::wstring& text) {
    return L"\"" + text + L"\"";
}

// Lines of the follower's output, the last one only when it is complete.
std::vector<std::string> LinesOf(const std::string& text) {
    // "1|A\n2|B" gives the single line "1|A"; the second one counts once its line end has arrived.
    // An empty line is kept as an empty string.
    std::vector<std::string> lines;
    for (size_t start = 0, end = 0; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// Each test starts the simulator itself, so that it can first run without a player or start it
// again. The ASSERT_TRUE in StartSim leaves StartSim alone and not the test, which goes on with
// the failure noted. The simulator is killed after each test because others need there to be no
// player.
class CtlTest : public ::testing::Test {
protected:
    void StartSim(const std::wstring& extra = L"") {
        ASSERT_TRUE(sim_.Start(L"--hidden " + extra));
    }
    void TearDown() override { sim_.Process().Kill(); }

    // Sends no player message: the simulator counts every one it receives.
    std::pair<LRESULT, LRESULT> Counts() {
        return {sim_.State(SIM_STATE_COMMAND_COUNT), sim_.State(SIM_STATE_QUERY_COUNT)};
    }

    SimDriver sim_;
};

// One command line, the simulator's field to look at afterwards and the value it must have.
// commandsSent is 0 where the setting is already as asked and the program must send nothing.
struct CommandCase {
    const wchar_t* line;
    int field;
    LRESULT expected;
    int commandsSent;
};

TEST_F(CtlTest, EachCommandChangesThePlayer) {
    StartSim();
    // The rows are one sequence against one simulator, so each starts from what the rows before it
    // left; a new row must leave the state that the next one expects. The second play-pause pauses
    // the player, so the positions can be exact: seek to 30000 ms, ff to 35000 and rewind back to
    // 30000. "mute on" sends nothing because the row before it has already muted.
    const CommandCase cases[] = {
        {L"play-pause", SIM_STATE_PLAY_STATE, PS_PLAYING, 1},
        {L"play-pause", SIM_STATE_PLAY_STATE, PS_PAUSED, 1},
        {L"seek 30", SIM_STATE_POSITION_MS, 30000, 1},
        {L"ff", SIM_STATE_POSITION_MS, 35000, 1},
        {L"rewind", SIM_STATE_POSITION_MS, 30000, 1},
        {L"next", SIM_STATE_TRACK_NUMBER, 2, 1},
        {L"previous", SIM_STATE_TRACK_NUMBER, 1, 1},
        {L"play 3", SIM_STATE_TRACK_NUMBER, 3, 1},
        {L"stop", SIM_STATE_PLAY_STATE, PS_STOPPED, 1},
        {L"volume 75", SIM_STATE_VOLUME, 75, 1},
        {L"mute", SIM_STATE_MUTE, 1, 1},
        {L"mute on", SIM_STATE_MUTE, 1, 0},
        {L"mute off", SIM_STATE_MUTE, 0, 1},
        {L"mute off", SIM_STATE_MUTE, 0, 0},
        {L"mute toggle", SIM_STATE_MUTE, 1, 1},
        {L"repeat all", SIM_STATE_REPEAT, 2, 1},
        {L"repeat this", SIM_STATE_REPEAT, 1, 1},
        {L"repeat off", SIM_STATE_REPEAT, 0, 1},
        {L"random on", SIM_STATE_RANDOM, 1, 1},
        {L"random program", SIM_STATE_RANDOM, 2, 1},
        {L"random off", SIM_STATE_RANDOM, 0, 1},
        {L"drive e", SIM_STATE_CURRENT_DRIVE, 'E', 1},
        {L"mode disc", SIM_STATE_MEDIA_MODE, MEDIA_DISC, 1},
        {L"mode file", SIM_STATE_MEDIA_MODE, MEDIA_FILE, 1},
        {L"open", SIM_STATE_OPEN_COUNT, 1, 1},
        {L"eject", SIM_STATE_EJECT_COUNT, 1, 1},
        {L"tray-restore", SIM_STATE_MAIN_VISIBLE, 1, 1},
        {L"minimize-restore", SIM_STATE_MAIN_ICONIC, 1, 1},
        {L"minimize-restore", SIM_STATE_MAIN_ICONIC, 0, 1},
    };
    for (const CommandCase& c : cases) {
        // Taken anew for each row, so that the check counts what this one run sent and not what
        // came before.
        const LRESULT commandsBefore = sim_.State(SIM_STATE_COMMAND_COUNT);
        const CtlResult run = RunPatiently(c.line);
        EXPECT_EQ(run.exitCode, 0u) << c.line << ": " << run.err;
        EXPECT_EQ(sim_.State(c.field), c.expected) << c.line;
        EXPECT_EQ(sim_.State(SIM_STATE_COMMAND_COUNT) - commandsBefore, c.commandsSent) << c.line;
    }
    EXPECT_EQ(sim_.State(SIM_STATE_REFUSED_COUNT), 0);

    // Last, because it ends the simulator, whose state cannot be asked for afterwards.
    const CtlResult close = RunPatiently(L"close");
    EXPECT_EQ(close.exitCode, 0u) << close.err;
    EXPECT_TRUE(sim_.Process().WaitForExit(kWaitMs));
}

TEST_F(CtlTest, StatusPrintsEveryFieldInEachForm) {
    StartSim();
    const CtlResult lines = RunPatiently(L"status");
    EXPECT_EQ(lines.exitCode, 0u) << lines.err;
    EXPECT_EQ(lines.out, kStartStatus);

    // Doubled braces stand for literal ones: in {{{length}}} the outer pairs print as { and } and
    // the inner braces name the field, which gives {3:34}.
    const CtlResult formatted =
        RunPatiently(L"status --format \"{artist} - {title} ({track}/{tracks}, {{{length}}})\"");
    EXPECT_EQ(formatted.exitCode, 0u) << formatted.err;
    EXPECT_EQ(formatted.out, "Harbour Lights - Morning Ferry (1/12, {3:34})\n");

    const CtlResult json = RunPatiently(L"status --json");
    EXPECT_EQ(json.exitCode, 0u) << json.err;
    // With exceptions off, text that is no JSON gives a discarded value; the next check then fails
    // and shows the output instead of the parser throwing.
    const nlohmann::json fields = nlohmann::json::parse(json.out, nullptr, false);
    ASSERT_TRUE(fields.is_object()) << json.out;
    // As many as kStartStatus has lines. Together with the loop, which looks for each of those
    // names, this shows that JSON has no field beyond them.
    EXPECT_EQ(fields.size(), 22u);
    // JSON names the modes in the words their commands take, the lines in the panel's texts.
    const std::map<std::string, std::string> commandWords = {{"repeat", "off"}, {"random", "off"}};
    // The expected JSON is worked out from the line form, so a field added to kStartStatus is
    // checked here too, once the count above is raised.
    for (const std::string& line : LinesOf(kStartStatus)) {
        // The first colon with a space after it ends the name. The colon in "C:\Music" comes later
        // and has no space after it.
        const size_t colon = line.find(": ");
        const std::string name = line.substr(0, colon);
        const std::string text = line.substr(colon + 2);
        // Must come before fields[name]: on a const object, nlohmann's operator[] may not be asked
        // for a missing key.
        ASSERT_TRUE(fields.contains(name)) << line;
        // An empty text is null, digits alone are a number and the rest is a string: "214000" is
        // compared as 214000, while "0:00" and "5.1.10" stay text.
        if (text.empty())
            EXPECT_TRUE(fields[name].is_null()) << line;
        else if (text.find_first_not_of("0123456789") == std::string::npos)
            EXPECT_EQ(fields[name], std::stoll(text)) << line;
        else
            EXPECT_EQ(fields[name], commandWords.count(name) ? commandWords.at(name) : text)
                << line;
    }
}

TEST_F(CtlTest, JsonEscapesQuotesBackslashesAndControlCharacters) {
    // The space after \x01 is needed: a hex escape takes all the hex digits that follow, and with
    // "end" directly behind it the e would become part of the character.
    const std::string title = "Say \"hi\" \\ back\tslash \x01 end";
    const std::wstring playList = TestFilePath(L"ctl_escapes.txt");
    // In the simulator's play list a | parts the fields; the title is the second and the artist
    // the third.
    ASSERT_TRUE(WriteWholeFile(playList, "C:\\a.mp3|" + title + "|Q\\A|200\n"));
    StartSim(L"--playlist " + Quoted(playList));

    const CtlResult json = RunPatiently(L"status --json");
    const nlohmann::json fields = nlohmann::json::parse(json.out, nullptr, false);
    ASSERT_TRUE(fields.is_object()) << json.out;
    // value() gives the empty default for a missing field, so the comparison fails instead of an
    // exception being thrown.
    EXPECT_EQ(fields.value("title", ""), title);
    EXPECT_EQ(fields.value("artist", ""), "Q\\A");
    EXPECT_NE(json.out.find("\\\"hi\\\" \\\\ back\\tslash \\u0001 end"), std::string::npos)
        << json.out;

    // The line forms keep one field per line: a control character becomes a space there.
    EXPECT_EQ(RunPatiently(L"status --format {title}").out, "Say \"hi\" \\ back slash   end\n");
}

TEST_F(CtlTest, TracksAndDrivesAreListed) {
    StartSim();
    const CtlResult tracks = RunPatiently(L"tracks");
    EXPECT_EQ(tracks.exitCode, 0u) << tracks.err;
    const std::vector<std::string> lines = LinesOf(tracks.out);
    // An ASSERT, since front() and back() may not be called on an empty list.
    ASSERT_EQ(lines.size(), 12u) << tracks.out;
    EXPECT_EQ(lines.front(), "1. Harbour Lights - Morning Ferry");
    EXPECT_EQ(lines.back(), "12. Ada Brennan - Last Tram Home");

    EXPECT_EQ(RunPatiently(L"drives").out, "* C:\n  D:\n  E:\n");
    // Sent straight to the simulator and not through quavera-ctl, so the star must follow what the
    // player itself reports.
    ASSERT_TRUE(sim_.Command(PC_SELECT_DRIVE, 'E'));
    EXPECT_EQ(RunPatiently(L"drives").out, "  C:\n  D:\n* E:\n");
    EXPECT_EQ(RunPatiently(L"version").out, "5.1.10\n");
}

TEST_F(CtlTest, FollowPrintsEachChangeAndPicksARestartedPlayerUp) {
    StartSim();
    CtlFollower follower;
    ASSERT_TRUE(follower.Start(kPatient + L"status --follow --format \"{track}|{title}\""));
    // Splits the whole output again at each call, because the follower keeps adding to it.
    const auto lines = [&] { return LinesOf(follower.Output()); };
    // The waits ask for an exact count, so a line too many makes them fail as well. Each change is
    // made only after the line for the one before has been seen, or the follower might take two
    // changes as one.
    ASSERT_TRUE(WaitUntil([&] { return lines().size() == 1; })) << follower.Output();
    EXPECT_EQ(lines().back(), "1|Morning Ferry");

    ASSERT_TRUE(sim_.Command(PC_NEXT));
    // This time is printed for information; no check depends on it.
    const ULONGLONG changed = GetTickCount64();
    ASSERT_TRUE(WaitUntil([&] { return lines().size() == 2; })) << follower.Output();
    std::printf("new line %llu ms after the track changed\n", GetTickCount64() - changed);
    EXPECT_EQ(lines().back(), "2|Salt Road");

    sim_.Process().Kill();
    ASSERT_TRUE(WaitUntil([&] { return lines().size() == 3; })) << follower.Output();
    EXPECT_EQ(lines().back(), "|") << "a player that is away leaves every field empty";

    // The follower is still the same process and must find the new simulator by itself. That one
    // starts at its first track again, which gives a line different from the empty one.
    StartSim();
    ASSERT_TRUE(WaitUntil([&] { return lines().size() == 4; })) << follower.Output();
    EXPECT_EQ(lines().back(), "1|Morning Ferry");
    ASSERT_TRUE(sim_.Command(PC_PLAY, 5));
    ASSERT_TRUE(WaitUntil([&] { return lines().size() == 5; })) << follower.Output();
    EXPECT_EQ(lines().back(), "5|Slow Weather");
    // Neither the player's end nor its return may have ended the follower.
    EXPECT_TRUE(follower.Process().Running());
}

// A reader polls the now-playing file as fast as it can while the status changes twice a
// second; every text it reads must be whole. The padding makes each text several writes long.
// A reader that opens the file without delete sharing can be refused for the instant in which
// the new file takes the old one's place (the rename's own handle has delete access, as on
// Windows); it then has no text at all, never part of one.
TEST_F(CtlTest, OutputFileIsWholeAtEveryMoment) {
    StartSim();
    const std::wstring nowPlaying = TestFilePath(L"ctl_now_playing.txt");
    // A file left by an earlier run would satisfy the wait below before the follower had written
    // anything.
    DeleteFileW(nowPlaying.c_str());
    const std::string padding(6000, '=');
    CtlFollower follower;
    // Each text starts with < and ends with the padding, > and a line end, so one cut short at
    // either end can be told from a whole one.
    ASSERT_TRUE(follower.Start(kPatient + L"status --follow --output " + Quoted(nowPlaying) +
                               L" --format \"<{track}|{position_ms}|" +
                               std::wstring(padding.begin(), padding.end()) + L">\""));
    ASSERT_TRUE(WaitUntil([&] { return !ReadWholeFile(nowPlaying).empty(); }));
    // While the player plays, position_ms moves on, so the text changes between the track changes
    // too.
    ASSERT_TRUE(sim_.Command(PC_PLAY));

    // The one variable that both threads use while the reader runs. The counters, the map and the
    // example belong to the reader until join, so they need no lock.
    std::atomic<bool> done{false};
    std::map<std::string, int> seen;
    int partial = 0;
    int refused = 0;
    std::string example;
    std::thread reader([&] {
        std::string text;
        while (!done) {
            // A refused open gave no text to judge, so it is counted apart and the loop tries
            // again.
            if (!TryReadWholeFile(nowPlaying, text)) {
                ++refused;
                continue;
            }
            // "<1|0|" and the padding with ">\n" are 5 + 6000 + 2 = 6007 characters, and the
            // comparison starts at 6007 - 6002 = 5, where the padding begins. The size is checked
            // first, so that the subtraction cannot wrap round on a short text.
            const bool whole = text.size() > padding.size() + 4 && text.front() == '<' &&
                               text.compare(text.size() - padding.size() - 2, std::string::npos,
                                            padding + ">\n") == 0;
            if (whole)
                ++seen[text];
            else if (++partial == 1)
                example = text.substr(0, 60);
        }
    });
    // Each turn leaves a track in place for 700 ms before the next command, time enough for the
    // follower to write it and the reader to meet it.
    for (int step = 0; step < 6; ++step) {
        PumpMessagesFor(700);
        sim_.Command(PC_NEXT);
    }
    done = true;
    // Must come before the results are read below; from here on they belong to this thread.
    reader.join();
    int reads = refused + partial;
    for (const auto& text : seen)
        reads += text.second;
    std::printf("%d reads: %zu different whole texts, %d partial, %d opens refused\n", reads,
                seen.size(), partial, refused);
    EXPECT_EQ(partial, 0) << "e.g. \"" << example << "\"";
    // The first track and those after the first five commands make six texts. The sixth command
    // comes just before `done`, so its text may be missed and is not counted on.
    EXPECT_GE(seen.size(), 6u) << "the file should have changed with every track and second";
    EXPECT_TRUE(follower.Output().empty()) << "--output leaves standard output alone";
}

TEST_F(CtlTest, WithoutAPlayerEveryPlayerActionExitsWithOne) {
    // Commands that ask, commands that change and both forms of status must all fail alike when
    // there is no player window.
    const wchar_t* lines[] = {
        L"status", L"status --json --output unused.txt", L"next", L"mute on", L"tracks", L"drives",
        L"version"};
    for (const wchar_t* line : lines) {
        const CtlResult run = RunCtl(line);
        EXPECT_TRUE(run.finished) << line;
        EXPECT_EQ(run.exitCode, 1u) << line;
        EXPECT_EQ(run.err, kNoPlayer) << line;
        EXPECT_TRUE(run.out.empty()) << line;
    }
    // A status that failed must not leave an output file behind.
    EXPECT_EQ(GetFileAttributesW(TestFilePath(L"unused.txt").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(CtlTest, HungPlayerExitsWithOneWithinAboutTheTimeout) {
    StartSim();
    ASSERT_TRUE(sim_.PostHang(30000));
    // PostHang does not wait for the simulator to hang. A query that stays unanswered for 100 ms
    // shows that it does, so the runs below cannot slip in before.
    ASSERT_TRUE(WaitUntil([&] { return sim_.Query(PQ_VOLUME, nullptr, 100) == SIM_NO_ANSWER; }));
    const wchar_t* lines[] = {L"--timeout 300 status", L"--timeout 300 next",
                              L"--timeout 300 tracks"};
    // Status and tracks ask and next commands; the bound has to hold for both kinds.
    for (const wchar_t* line : lines) {
        const CtlResult run = RunCtl(line);
        ASSERT_TRUE(run.finished) << line;
        EXPECT_EQ(run.exitCode, 1u) << line;
        EXPECT_EQ(run.err, "quavera-ctl: the Quavera player did not answer within 300 ms\n")
            << line;
        std::printf("%ls: exit %lu after %.0f ms\n", line, run.exitCode, run.elapsedMs);
        // Far above the 300 ms, for the sake of a loaded machine, yet half of the 30000 ms hang,
        // so a run that waited for the player to wake up would fail.
        EXPECT_LT(run.elapsedMs, 15000) << line << " must end long before the player answers";
    }
}

TEST_F(CtlTest, UsageErrorsExitWithTwoAndSendNothing) {
    // Values out of range, a drive that is no letter, no command, unknown words and two options
    // that exclude each other.
    const wchar_t* lines[] = {L"volume 101",
                              L"play 0",
                              L"seek -1",
                              L"drive 7",
                              L"",
                              L"jump",
                              L"status --format {nope}",
                              L"--timeout 0 next",
                              L"mute maybe",
                              L"status --json --format {title}"};
    // Uses EXPECT and no ASSERT, so that one failing line does not hide the rest.
    const auto check = [&](const wchar_t* line) {
        const CtlResult run = RunCtl(line);
        EXPECT_EQ(run.exitCode, 2u) << line;
        // rfind with position 0 looks at the start alone, so this asks whether the text begins
        // with the program's name.
        EXPECT_EQ(run.err.rfind("quavera-ctl: ", 0), 0u) << line << ": " << run.err;
        EXPECT_NE(run.err.find("usage: quavera-ctl [--timeout MS] COMMAND"), std::string::npos)
            << line << ": " << run.err;
        EXPECT_TRUE(run.out.empty()) << line;
    };
    // Without a player an exit code of 2 and not 1 shows that the line is checked before a player
    // is looked for.
    for (const wchar_t* line : lines)
        check(line);

    StartSim();
    // The same lines again with a player that would answer: the counts of commands and queries
    // must both stay as they are.
    const auto before = Counts();
    for (const wchar_t* line : lines)
        check(line);
    EXPECT_EQ(Counts(), before) << "a usage error sends nothing";
}

// The shell resolves the bare name through the search path: a copy of the simulator named
// quavera.exe in a folder on PATH stands in for the installed player.
TEST_F(CtlTest, LaunchStartsThePlayerThroughTheShell) {
    // Needs a machine where the shell finds no quavera.exe, so an installed player would make this
    // part fail.
    const CtlResult missing = RunPatiently(L"launch");
    EXPECT_EQ(missing.exitCode, 1u);
    EXPECT_EQ(missing.err.rfind("quavera-ctl: cannot start the Quavera player (quavera.exe)", 0),
              0u)
        << missing.err;

    const std::wstring folder = TestFilePath(L"ctl_launch");
    // The result is not checked, as the folder may be left from an earlier run; if it could not be
    // made, the copy below fails. The FALSE lets the copy replace an old one.
    CreateDirectoryW(folder.c_str(), nullptr);
    ASSERT_TRUE(CopyFileW(ProgramPath(L"quavera-sim.exe").c_str(),
                          (folder + L"\\quavera.exe").c_str(), FALSE));
    // Windows allows an environment variable no more than 32767 characters, so any PATH fits.
    wchar_t path[32767];
    const DWORD length = GetEnvironmentVariableW(L"PATH", path, 32767);
    const std::wstring oldPath(path, length);
    // The child takes its PATH from this process. The folder goes in front, so that the copy is
    // found before another quavera.exe, and the old value is put back as soon as the run is over.
    SetEnvironmentVariableW(L"PATH", (folder + L";" + oldPath).c_str());
    const CtlResult launched = RunPatiently(L"launch");
    SetEnvironmentVariableW(L"PATH", oldPath.c_str());
    EXPECT_EQ(launched.exitCode, 0u) << launched.err;

    HWND player = nullptr;
    // The shell started the player, so the test holds no handle to it and finds it by its window.
    EXPECT_TRUE(WaitUntil([&] {
        player = FindWindowA(PLAYER_WINDOW_CLASS, PLAYER_WINDOW_TITLE);
        return player != nullptr;
    }));
    // With no window found this stays 0, which OpenProcess refuses, and nothing is terminated.
    DWORD id = 0;
    GetWindowThreadProcessId(player, &id);
    // TearDown kills only the simulator that sim_ started, so this one has to be ended here.
    // SYNCHRONIZE is asked for because of the wait, which keeps the player from still being there
    // when the next test begins.
    if (HANDLE started = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id)) {
        TerminateProcess(started, 1);
        WaitForSingleObject(started, kWaitMs);
        CloseHandle(started);
    }
}

TEST_F(CtlTest, HelpPrintsTheWholeUsage) {
    const CtlResult help = RunCtl(L"--help");
    EXPECT_EQ(help.exitCode, 0u);
    EXPECT_TRUE(help.err.empty());
    // Only parts are looked for, so the usage can be reworded around them.
    const char* parts[] = {"status [--format FMT | --json] [--follow] [--output FILE]",
                           "mute [on|off|toggle]",
                           "launch",
                           "default 200",
                           "fields: file, title, artist,",
                           "2  usage error"};
    for (const char* part : parts)
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
}

// Runs with LC_ALL=ja_JP.UTF-8 (its own CTest entry), so the player's texts are code page 932.
TEST_F(CtlTest, CodePage932TextsComeOutAsUtf8) {
    // Under another code page the bytes of the play list would stand for other characters, and the
    // comparison would mean nothing.
    ASSERT_EQ(GetACP(), 932u) << "run with LC_ALL=ja_JP.UTF-8";
    const std::wstring playList = TestFilePath(L"ctl_cp932.txt");
    // "東京" and "ｶﾀ" in Shift-JIS: two double-byte characters, two single-byte katakana.
    ASSERT_TRUE(WriteWholeFile(playList, "C:\\x.mp3|\x93\x8c\x8b\x9e|\xb6\xc0|200\n"));
    StartSim(L"--playlist " + Quoted(playList));
    const CtlResult run = RunPatiently(L"status --format \"{title}/{artist}\"");
    EXPECT_EQ(run.exitCode, 0u) << run.err;
    // The title's four bytes become six in UTF-8, three for each character, and the artist's two
    // also become six. The katakana must stay half-width and not turn into their full-width forms.
    EXPECT_EQ(run.out, "\xe6\x9d\xb1\xe4\xba\xac/\xef\xbd\xb6\xef\xbe\x80\n");
    EXPECT_EQ(RunPatiently(L"tracks").out,
              "1. \xef\xbd\xb6\xef\xbe\x80 - \xe6\x9d\xb1\xe4\xba\xac\n");
}

// The same code-page 932 title through --encoding utf-16: a byte-order mark, then UTF-16LE that
// reads back as the UTF-8 text, in the file and on redirected output alike.
TEST_F(CtlTest, CodePage932TitleInUtf16ReadsBackAsTheUtf8Text) {
    ASSERT_EQ(GetACP(), 932u) << "run with LC_ALL=ja_JP.UTF-8";
    const std::wstring playList = TestFilePath(L"ctl_cp932_utf16.txt");
    ASSERT_TRUE(WriteWholeFile(playList, "C:\\x.mp3|\x93\x8c\x8b\x9e|\xb6\xc0|200\n"));
    StartSim(L"--playlist " + Quoted(playList));
    const std::wstring nowPlaying = TestFilePath(L"ctl_now_playing_utf16.txt");
    DeleteFileW(nowPlaying.c_str());
    // The dash comes from the command line and not from the player, so it must come through
    // without regard to the player's code page.
    const std::wstring format = L" --format \"{artist} \u2013 {title}\"";

    // Three runs with one format: plain UTF-8 for reference, UTF-16 to a file and UTF-16 to
    // redirected output.
    const CtlResult utf8 = RunPatiently(L"status" + format);
    const CtlResult toFile =
        RunPatiently(L"status --encoding utf-16 --output " + Quoted(nowPlaying) + format);
    const CtlResult toOutput = RunPatiently(L"status --encoding utf-16" + format);
    ASSERT_EQ(utf8.exitCode, 0u) << utf8.err;
    ASSERT_EQ(toFile.exitCode, 0u) << toFile.err;
    ASSERT_EQ(toOutput.exitCode, 0u) << toOutput.err;
    EXPECT_EQ(utf8.out, "\xef\xbd\xb6\xef\xbe\x80 \xe2\x80\x93 \xe6\x9d\xb1\xe4\xba\xac\n");

    const std::string bytes = ReadWholeFile(nowPlaying);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xff\xfe");
    // An ASSERT, because the loop below reads the bytes in pairs and an odd count would take it
    // past the end.
    ASSERT_EQ(bytes.size() % 2, 0u);
    std::wstring wide;
    // Starts behind the mark and puts the low byte first: 71 67 gives 0x71 | 0x67 << 8 = 0x6771.
    // The casts to unsigned char keep a byte from 0x80 up from being extended as a negative number
    // and filling the high bits.
    for (size_t i = 2; i < bytes.size(); i += 2)
        wide += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) |
                                     static_cast<unsigned char>(bytes[i + 1]) << 8);
    EXPECT_EQ(wide, L"\uff76\uff80 \u2013 \u6771\u4eac\n");
    // Compared byte for byte, so the byte-order mark and the bare line end must be the same there
    // too.
    EXPECT_EQ(toOutput.out, bytes) << "redirected output takes the same encoding";
}

} // namespace
