// quavera-ctl's command line: what each command sends, and the mistakes refused before any
// player is looked up.
#include "CtlCommandLine.h"
#include "QuaveraProtocol.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Pins down how ParseCommandLine turns argument words into an outcome (run, help or usage error),
// an invocation to carry out and an error text. The tests are mostly tables: a row's words are
// parsed, and the outcome is checked before the fields of the invocation. Each parse gets its own
// words and result, so no test depends on another. Words splits a typed line at white space, which
// means it cannot make an empty word or one with a space inside. Tests that need such words pass
// the list of words directly.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// One typed line and the three invocation fields it must produce. A line that sends no player
// command still fills all of them: the mode rows expect code 0 with the mode in the argument, and
// rows such as `tracks` expect 0 for both.
struct SendCase {
    const char* line;
    CtlAction action;
    int code;
    int argument;
};

// The table mixes plain commands, values at both ends of their ranges, and words in odd case
// (`ALL`, `Disc`, `NEXT`), so it also holds the rule that command words and named values match in
// either case. `play-pause` and `play N` share one code, with argument 0 for the former; `play 0`
// is refused elsewhere in these tests, so the two cannot be confused. A drive is normalised to its
// capital letter: `d` becomes 'D' and `E:` becomes 'E'.
TEST(CtlCommandLine, EachCommandBecomesItsMessage) {
    const SendCase cases[] = {
        {"play-pause", CtlAction::Command, PC_PLAY, 0},
        {"stop", CtlAction::Command, PC_STOP, 0},
        {"next", CtlAction::Command, PC_NEXT, 0},
        {"previous", CtlAction::Command, PC_PREVIOUS, 0},
        {"ff", CtlAction::Command, PC_FAST_FORWARD, 0},
        {"rewind", CtlAction::Command, PC_REWIND, 0},
        {"play 1", CtlAction::Command, PC_PLAY, 1},
        {"play 65535", CtlAction::Command, PC_PLAY, 65535},
        {"seek 0", CtlAction::Command, PC_SEEK, 0},
        {"seek 95", CtlAction::Command, PC_SEEK, 95},
        {"volume 0", CtlAction::Command, PC_SET_VOLUME, 0},
        {"volume 100", CtlAction::Command, PC_SET_VOLUME, 100},
        {"volume-up", CtlAction::Command, PC_SET_VOLUME, 5},
        {"volume-down", CtlAction::Command, PC_SET_VOLUME, -5},
        {"repeat off", CtlAction::Command, PC_SET_REPEAT, 1},
        {"repeat this", CtlAction::Command, PC_SET_REPEAT, 2},
        {"repeat ALL", CtlAction::Command, PC_SET_REPEAT, 3},
        {"random off", CtlAction::Command, PC_SET_RANDOM, 1},
        {"random on", CtlAction::Command, PC_SET_RANDOM, 2},
        {"random program", CtlAction::Command, PC_SET_RANDOM, 3},
        {"mode file", CtlAction::SetMode, 0, PM_FILE},
        {"mode Disc", CtlAction::SetMode, 0, PM_DISC},
        {"drive d", CtlAction::Command, PC_SELECT_DRIVE, 'D'},
        {"drive E:", CtlAction::Command, PC_SELECT_DRIVE, 'E'},
        {"open", CtlAction::Command, PC_OPEN, 0},
        {"eject", CtlAction::Command, PC_EJECT, 0},
        {"close", CtlAction::Command, PC_CLOSE_PLAYER, 0},
        {"minimize-restore", CtlAction::Command, PC_MINIMIZE_RESTORE, 0},
        {"tray-restore", CtlAction::Command, PC_TRAY_RESTORE, 0},
        {"tracks", CtlAction::Tracks, 0, 0},
        {"drives", CtlAction::Drives, 0, 0},
        {"version", CtlAction::Version, 0, 0},
        {"launch", CtlAction::Launch, 0, 0},
        {"--timeout 750 NEXT", CtlAction::Command, PC_NEXT, 0},
    };
    for (const SendCase& c : cases) {
        // The words do not include the program's own name: the first is the command itself or an
        // option that stands before it, such as `--timeout 750`.
        const ParsedCommandLine parsed = ParseCommandLine(Words(c.line));
        // An ASSERT leaves the whole test at the first refused row, since the fields of an
        // invocation are worth comparing only after a Run outcome. The parser's error is printed
        // to tell why the row was refused.
        ASSERT_EQ(parsed.outcome, ParsedCommandLine::Run) << c.line << ": " << parsed.error;
        EXPECT_EQ(parsed.invocation.action, c.action) << c.line;
        EXPECT_EQ(parsed.invocation.command.code, c.code) << c.line;
        EXPECT_EQ(parsed.invocation.command.argument, c.argument) << c.line;
    }
}

// A bare `mute` must give the same result as `mute toggle`. The wanted change travels in the
// command's mute field under an action of its own, not as a code and argument like the commands in
// the table above.
TEST(CtlCommandLine, MuteDefaultsToToggle) {
    const std::pair<const char*, MuteChange> cases[] = {
        {"mute", MuteChange::Toggle},
        {"mute toggle", MuteChange::Toggle},
        {"mute on", MuteChange::On},
        {"mute OFF", MuteChange::Off},
    };
    for (const auto& c : cases) {
        const ParsedCommandLine parsed = ParseCommandLine(Words(c.first));
        ASSERT_EQ(parsed.outcome, ParsedCommandLine::Run) << c.first;
        EXPECT_EQ(parsed.invocation.action, CtlAction::Mute) << c.first;
        EXPECT_EQ(parsed.invocation.command.mute, c.second) << c.first;
    }
}

TEST(CtlCommandLine, TimeoutIsKeptAndDefaultsToTheLinks) {
    EXPECT_EQ(ParseCommandLine(Words("--timeout 750 stop")).invocation.timeoutMs, 750u);
    // Without the option the timeout is 0, which cannot be mistaken for a typed value, because
    // `--timeout 0` is refused as outside 1..60000.
    EXPECT_EQ(ParseCommandLine(Words("stop")).invocation.timeoutMs, 0u);
}

TEST(CtlCommandLine, StatusOptions) {
    // A bare `status` fixes the defaults: lines, one answer without following, no output file and
    // UTF-8.
    const ParsedCommandLine plain = ParseCommandLine(Words("status"));
    ASSERT_EQ(plain.outcome, ParsedCommandLine::Run);
    EXPECT_EQ(plain.invocation.status.style.style, StatusStyle::Lines);
    EXPECT_FALSE(plain.invocation.status.follow);
    EXPECT_TRUE(plain.invocation.status.outputPath.empty());
    EXPECT_EQ(plain.invocation.status.encoding, TextEncoding::Utf8);

    // The words are given one by one because the path and the template hold spaces; Words would
    // cut `C:\now playing.txt` in two. The options also stand in an order of their own, so none
    // may rely on coming first.
    const ParsedCommandLine all = ParseCommandLine({"status", "--output", "C:\\now playing.txt",
                                                    "--format", "{artist} - {title}", "--follow"});
    ASSERT_EQ(all.outcome, ParsedCommandLine::Run) << all.error;
    EXPECT_EQ(all.invocation.status.style.style, StatusStyle::Format);
    // `{artist} - {title}` is cut into three pieces: a field, the text " - " between, and another
    // field.
    EXPECT_EQ(all.invocation.status.style.format.size(), 3u);
    EXPECT_TRUE(all.invocation.status.follow);
    EXPECT_EQ(all.invocation.status.outputPath, "C:\\now playing.txt");

    EXPECT_EQ(ParseCommandLine(Words("status --json")).invocation.status.style.style,
              StatusStyle::Json);
}

TEST(CtlCommandLine, HistoryOptions) {
    const ParsedCommandLine plain = ParseCommandLine(Words("history"));
    ASSERT_EQ(plain.outcome, ParsedCommandLine::Run) << plain.error;
    EXPECT_EQ(plain.invocation.action, CtlAction::History);
    EXPECT_EQ(plain.invocation.history.style, HistoryStyle::Lines);
    EXPECT_EQ(plain.invocation.history.limit, 20);
    // The unset period is compared with a default-constructed HistoryRequest, so this holds
    // whatever open-ended values that type starts with.
    EXPECT_EQ(plain.invocation.history.since, HistoryRequest{}.since);
    EXPECT_EQ(plain.invocation.history.until, HistoryRequest{}.until);

    const ParsedCommandLine all = ParseCommandLine(
        Words("history --csv --since 2026-01-01 --until 2026-01-02T06:30 --limit 500"));
    ASSERT_EQ(all.outcome, ParsedCommandLine::Run) << all.error;
    EXPECT_EQ(all.invocation.history.style, HistoryStyle::Csv);
    // A date without a time means its first second in UTC: 2026-01-01T00:00:00Z is 1767225600
    // seconds after the Unix epoch.
    EXPECT_EQ(all.invocation.history.since, 1767225600);
    // The end is counted up from the same midnight: one day (86400) leads to 2 January, then 6
    // hours (21600) and 30 minutes (1800) lead to 06:30, 109800 seconds in all. A local time zone
    // creeping into the parsing would shift both values.
    EXPECT_EQ(all.invocation.history.until, 1767225600 + 86400 + 6 * 3600 + 1800);
    EXPECT_EQ(all.invocation.history.limit, 500);

    EXPECT_EQ(ParseCommandLine(Words("history --json")).invocation.history.style,
              HistoryStyle::Json);

    // An export takes the whole history unless a limit is given.
    const HistoryRequest exported =
        ParseCommandLine(Words("history --listenbrainz-json")).invocation.history;
    EXPECT_EQ(exported.style, HistoryStyle::ListenBrainz);
    EXPECT_EQ(exported.limit, kMaxHistoryLimit);
    // The limit is given before the style here. The export's larger default must therefore not
    // overwrite a limit that was already read.
    EXPECT_EQ(
        ParseCommandLine(Words("history --limit 7 --listenbrainz-json")).invocation.history.limit,
        7);
}

TEST(CtlCommandLine, ScrobblingCommands) {
    const struct {
        const char* line;
        CtlAction action;
        const char* base;
    } cases[] = {
        {"listenbrainz sign-in", CtlAction::ListenBrainzSignIn, ""},
        {"ListenBrainz Sign-In --base http://127.0.0.1:42010/apis/listenbrainz/1/",
         CtlAction::ListenBrainzSignIn, "http://127.0.0.1:42010/apis/listenbrainz/1/"},
        {"listenbrainz sign-out", CtlAction::ListenBrainzSignOut, ""},
        {"listens status", CtlAction::ListensStatus, ""},
        {"lastfm sign-in", CtlAction::LastFmSignIn, ""},
        {"LastFM sign-in --No-Browser", CtlAction::LastFmSignIn, ""},
        {"lastfm sign-out", CtlAction::LastFmSignOut, ""},
    };
    // The expected base is the typed text unchanged, including its closing slash, and is empty
    // when no `--base` was given. The words around it still match in either case.
    for (const auto& c : cases) {
        const ParsedCommandLine parsed = ParseCommandLine(Words(c.line));
        ASSERT_EQ(parsed.outcome, ParsedCommandLine::Run) << c.line << ": " << parsed.error;
        EXPECT_EQ(parsed.invocation.action, c.action) << c.line;
        EXPECT_EQ(parsed.invocation.listenBrainzBase, c.base) << c.line;
        // The expectation is worked out from the row itself: a browser is opened unless the line
        // holds `--No-Browser`. The search is case-sensitive, so a new row that spells the option
        // differently would expect a browser and fail.
        EXPECT_EQ(parsed.invocation.openBrowser,
                  std::string(c.line).find("--No-Browser") == std::string::npos)
            << c.line;
    }
}

// A token typed after sign-in would end in the shell's history: it is refused, never echoed.
TEST(CtlCommandLine, ATokenOnTheCommandLineIsRefusedUnsaid) {
    const std::string token = "5f0e8c1d-7a2b-4c3d-9e8f-a1b2c3d4e5f6";
    // The token is tried in three places: straight after `sign-in`, after a complete `--base`
    // option, and behind a `--token` option. Each could take a different path to an error.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"listenbrainz", "sign-in", token},
             {"listenbrainz", "sign-in", "--base", "https://x.example", token},
             {"listenbrainz", "sign-in", "--token", token}}) {
        const ParsedCommandLine parsed = ParseCommandLine(args);
        ASSERT_EQ(parsed.outcome, ParsedCommandLine::UsageError);
        EXPECT_NE(parsed.error.find("standard input"), std::string::npos) << parsed.error;
        // Other usage errors quote the offending word, as in "unexpected 'now'". This one must
        // not, or the token would be repeated on the screen and in whatever keeps the program's
        // output.
        EXPECT_EQ(parsed.error.find(token), std::string::npos) << parsed.error;
    }
}

TEST(CtlCommandLine, CoverNeedsAFile) {
    // Passed as separate words because the file name holds a space.
    const ParsedCommandLine parsed = ParseCommandLine({"cover", "--output", "C:\\cover art.jpg"});
    ASSERT_EQ(parsed.outcome, ParsedCommandLine::Run) << parsed.error;
    EXPECT_EQ(parsed.invocation.action, CtlAction::Cover);
    EXPECT_EQ(parsed.invocation.coverPath, "C:\\cover art.jpg");
}

TEST(CtlCommandLine, EncodingIsNamedInEitherCase) {
    const std::pair<const char*, TextEncoding> cases[] = {
        {"status --encoding utf-16", TextEncoding::Utf16},
        {"status --encoding UTF-16 --json", TextEncoding::Utf16},
        {"status --encoding utf-8", TextEncoding::Utf8},
    };
    for (const auto& c : cases) {
        const ParsedCommandLine parsed = ParseCommandLine(Words(c.first));
        ASSERT_EQ(parsed.outcome, ParsedCommandLine::Run) << c.first << ": " << parsed.error;
        EXPECT_EQ(parsed.invocation.status.encoding, c.second) << c.first;
    }
}

TEST(CtlCommandLine, HelpWinsAnywhere) {
    // The last line holds a value that is a usage error by itself, since 500 is outside 0..100.
    // Help still wins, so the parser must not give up at the first bad value before it has looked
    // for a help word.
    const char* lines[] = {"--help", "-h", "/?", "status --help", "volume 500 --help"};
    for (const char* line : lines)
        EXPECT_EQ(ParseCommandLine(Words(line)).outcome, ParsedCommandLine::Help) << line;
}

// A list of words and a fragment its error must contain. The words are a list, not a line, because
// some rows need an empty word or no words at all.
struct UsageCase {
    std::vector<std::string> args;
    const char* message; // a part of the error
};

TEST(CtlCommandLine, MistakesAreUsageErrors) {
    const UsageCase cases[] = {
        {{}, "no command"},
        {{"frobnicate"}, "unknown command 'frobnicate'"},
        {{"volume", "101"}, "101 is outside 0..100"},
        {{"volume", "-1"}, "outside 0..100"},
        {{"volume"}, "volume needs a value"},
        {{"volume", "loud"}, "not a whole number"},
        {{"volume", "5x"}, "not a whole number"},
        {{"volume", "99999999999"}, "not a whole number"},
        {{"volume-up", "10"}, "unexpected '10'"},
        {{"play", "0"}, "0 is outside 1..65535"},
        {{"play", "65536"}, "outside 1..65535"},
        {{"seek", "-1"}, "-1 is outside 0..65535"},
        {{"drive", "7"}, "not a drive letter"},
        {{"drive", "CD"}, "not a drive letter"},
        {{"drive", ""}, "not a drive letter"},
        {{"repeat", "forever"}, "not one of off, this, all"},
        {{"random", "shuffle"}, "not one of off, on, program"},
        {{"mute", "maybe"}, "not one of on, off, toggle"},
        {{"mode", "tape"}, "not one of file, disc"},
        {{"next", "now"}, "unexpected 'now'"},
        {{"--timeout", "0", "next"}, "outside 1..60000"},
        {{"--timeout", "soon", "next"}, "not a whole number"},
        {{"--timeout"}, "--timeout needs a value"},
        {{"status", "--json", "--format", "{title}"}, "only one of --format and --json"},
        {{"status", "--format"}, "--format needs a value"},
        {{"status", "--format", "{nope}"}, "unknown field '{nope}'"},
        {{"status", "--output"}, "--output needs a value"},
        {{"status", "--output", ""}, "--output needs a file name"},
        {{"status", "--loud"}, "unknown option '--loud'"},
        {{"status", "--encoding"}, "--encoding needs a value"},
        {{"status", "--encoding", "utf-32"}, "'utf-32' is neither utf-8 nor utf-16"},
        {{"next", "--encoding", "utf-16"}, "unexpected '--encoding'"},
        {{"cover"}, "cover needs --output FILE"},
        {{"cover", "x.jpg"}, "cover needs --output FILE"},
        {{"cover", "--output"}, "--output needs a value"},
        {{"cover", "--output", ""}, "--output needs a file name"},
        {{"cover", "--output", "a.jpg", "b.jpg"}, "unexpected 'b.jpg'"},
        {{"history", "--json", "--csv"}, "only one of --json, --csv and --listenbrainz-json"},
        {{"history", "--listenbrainz-json", "--json"}, "only one of --json, --csv and"},
        {{"history", "--since"}, "--since needs a value"},
        {{"history", "--since", "yesterday"}, "'yesterday' is no time"},
        {{"history", "--until", "2026-02-30"}, "'2026-02-30' is no time"},
        {{"history", "--since", "2026-02-01", "--until", "2026-01-01"},
         "--since must come before --until"},
        {{"history", "--limit", "0"}, "outside 1..1000000"},
        {{"history", "--limit", "all"}, "not a whole number"},
        {{"history", "--loud"}, "history: unknown option '--loud'"},
        {{"listenbrainz"}, "give sign-in or sign-out"},
        {{"listenbrainz", "log-in"}, "give sign-in or sign-out"},
        {{"listenbrainz", "sign-in", "--base"}, "--base needs a value"},
        {{"listenbrainz", "sign-in", "--base", "ftp://x.example"}, "--base: "},
        {{"listenbrainz", "sign-in", "--base", "http://scrobbles.example.com"}, "--base: "},
        {{"listenbrainz", "sign-out", "now"}, "unexpected 'now'"},
        {{"lastfm"}, "lastfm: give sign-in or sign-out"},
        {{"lastfm", "login"}, "lastfm: give sign-in or sign-out"},
        {{"lastfm", "sign-in", "--browser"}, "unexpected '--browser'"},
        {{"lastfm", "sign-out", "--no-browser"}, "unexpected '--no-browser'"},
        {{"listens"}, "listens: give status"},
        {{"listens", "list"}, "listens: give status"},
        {{"listens", "status", "--json"}, "unexpected '--json'"},
    };
    for (const UsageCase& c : cases) {
        const ParsedCommandLine parsed = ParseCommandLine(c.args);
        // Printing the list as a list keeps an empty word, or an empty list, visible in a failure
        // message; joined with spaces it would vanish.
        const std::string line = ::testing::PrintToString(c.args);
        ASSERT_EQ(parsed.outcome, ParsedCommandLine::UsageError) << line;
        EXPECT_NE(parsed.error.find(c.message), std::string::npos)
            << line << " gave: " << parsed.error;
    }
}

TEST(CtlCommandLine, UnknownFieldListsTheFields) {
    // The list is compared as one run of text, so the order of the names counts as well. The run
    // ends at `version`, and names listed after that do not affect the result.
    const ParsedCommandLine parsed = ParseCommandLine({"status", "--format", "{nope}"});
    EXPECT_NE(parsed.error.find("file, title, artist, track, tracks, state, position, length, "
                                "position_ms, length_ms, volume, mute, repeat, random, media, "
                                "drive, version"),
              std::string::npos)
        << parsed.error;
}

} // namespace
