// quavera-ctl's status texts: the lines, the JSON object and the user's template.
#include "StatusText.h"
#include "QuaveraProtocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Checks how RenderStatus turns a player's status and a chosen style into text: named lines, a
// JSON object or a filled-in template. Sample supplies a status with nearly every field known, and
// tests change single fields of their own copy. Styled picks a style; Template also runs the text
// through ParseFormat, whose pieces RenderStatus then fills. A null status stands for no player
// and still gives every field, empty.
PlayerStatus Sample() {
    PlayerStatus s;
    s.file = "C:\\Music\\Ferry.mp3";
    s.title = "Morning Ferry";
    s.artist = "Harbour Lights";
    s.track = 3;
    s.tracks = 12;
    s.playState = PS_PLAYING;
    s.positionMs = 65400;
    s.lengthMs = 3725000;
    s.volume = 80;
    s.muted = true;
    s.repeat = 2;
    s.random = 1;
    s.media = MEDIA_DISC;
    s.drive = 'D';
    s.versionMajor = 5;
    s.versionMinor = 1;
    s.versionBuild = -1;
    s.details.album = "Crossings";
    s.details.albumArtist = "Various";
    s.details.year = 2019; // the track within the album left unknown
    s.details.cover.version = "0123abcd";
    return s;
}

StatusStyleChoice Styled(StatusStyle style) {
    StatusStyleChoice choice;
    choice.style = style;
    return choice;
}

// A template that fails to parse is recorded as a test failure here, with the parser's error, but
// the test goes on with whatever pieces were stored.
StatusStyleChoice Template(const std::string& format) {
    StatusStyleChoice choice = Styled(StatusStyle::Format);
    std::string error;
    EXPECT_TRUE(ParseFormat(format, choice.format, error)) << format << ": " << error;
    return choice;
}

TEST(CtlStatusText, LinesNameEveryField) {
    const PlayerStatus status = Sample();
    // 65400 ms is 65 whole seconds, shown as 1:05, and 3725000 ms is one hour, two minutes and
    // five seconds. The unknown album track keeps its line with nothing after the colon, so the
    // number of lines stays the same.
    EXPECT_EQ(RenderStatus(Styled(StatusStyle::Lines), &status), "file: C:\\Music\\Ferry.mp3\n"
                                                                 "title: Morning Ferry\n"
                                                                 "artist: Harbour Lights\n"
                                                                 "track: 3\n"
                                                                 "tracks: 12\n"
                                                                 "state: Playing\n"
                                                                 "position: 1:05\n"
                                                                 "length: 1:02:05\n"
                                                                 "position_ms: 65400\n"
                                                                 "length_ms: 3725000\n"
                                                                 "volume: 80\n"
                                                                 "mute: on\n"
                                                                 "repeat: Repeat All\n"
                                                                 "random: Random\n"
                                                                 "media: disc\n"
                                                                 "drive: D:\n"
                                                                 "version: 5.1.-1\n"
                                                                 "album: Crossings\n"
                                                                 "album_artist: Various\n"
                                                                 "year: 2019\n"
                                                                 "album_track: \n"
                                                                 "cover: 0123abcd\n");
}

TEST(CtlStatusText, JsonHasTheSameNamesAndNumbersAsNumbers) {
    const PlayerStatus status = Sample();
    // The JSON form uses short words where the lines use the player's wording: repeat is `all`,
    // not `Repeat All`, and random is `on`. Clock times remain strings beside their numbers in
    // milliseconds, and an unknown number becomes null.
    EXPECT_EQ(RenderStatus(Styled(StatusStyle::Json), &status),
              "{\"file\":\"C:\\\\Music\\\\Ferry.mp3\",\"title\":\"Morning Ferry\","
              "\"artist\":\"Harbour Lights\",\"track\":3,\"tracks\":12,\"state\":\"Playing\","
              "\"position\":\"1:05\",\"length\":\"1:02:05\",\"position_ms\":65400,"
              "\"length_ms\":3725000,\"volume\":80,\"mute\":\"on\",\"repeat\":\"all\","
              "\"random\":\"on\",\"media\":\"disc\",\"drive\":\"D:\",\"version\":\"5.1.-1\","
              "\"album\":\"Crossings\",\"album_artist\":\"Various\",\"year\":2019,"
              "\"album_track\":null,\"cover\":\"0123abcd\"}\n");
}

TEST(CtlStatusText, WithoutAPlayerEveryFieldIsEmpty) {
    EXPECT_EQ(RenderStatus(Template("{artist} - {title} [{volume}]"), nullptr), " -  []\n");
    const std::string json = RenderStatus(Styled(StatusStyle::Json), nullptr);
    // rfind with position 0 can match only at the very start, so this tests a prefix.
    EXPECT_EQ(json.rfind("{\"file\":null,\"title\":null,", 0), 0u) << json;
    EXPECT_NE(json.find("\"volume\":null,"), std::string::npos) << json;
    const std::string lines = RenderStatus(Styled(StatusStyle::Lines), nullptr);
    EXPECT_EQ(lines.rfind("file: \ntitle: \nartist: \ntrack: \n", 0), 0u) << lines;
}

TEST(CtlStatusText, UnknownAnswersReadAsEmptyTexts) {
    PlayerStatus status = Sample();
    // None of these five values has a text of its own. Each must come out empty, not as a bare
    // number or a guess at the nearest setting.
    status.playState = 0;
    status.repeat = 3;
    status.random = -1;
    status.media = 7;
    status.drive = 0;
    EXPECT_EQ(RenderStatus(Template("[{state}|{repeat}|{random}|{media}|{drive}]"), &status),
              "[||||]\n");
}

TEST(CtlStatusText, TemplateFillsFieldsAndKeepsBraces) {
    const PlayerStatus status = Sample();
    // A doubled brace stands for one literal brace. `{{{track}}}` therefore reads as `{{`,
    // `{track}` and `}}`, which gives {3} for track 3. An empty template is valid and prints just
    // the closing newline.
    const std::pair<const char*, const char*> cases[] = {
        {"{artist} - {title}", "Harbour Lights - Morning Ferry\n"},
        {"{{{track}}}/{tracks}", "{3}/12\n"},
        {"{position} of {length}, {mute}", "1:05 of 1:02:05, on\n"},
        {"{album} ({year}) [{album_track}] {album_artist}", "Crossings (2019) [] Various\n"},
        {"", "\n"},
        {"{{}}", "{}\n"},
        {"\xe6\x9d\xb1 {volume}%", "\xe6\x9d\xb1 80%\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RenderStatus(Template(c.first), &status), c.second) << c.first;
}

TEST(CtlStatusText, BadTemplatesAreRefused) {
    // Field names are case-sensitive, unlike the command's own words, so `{Title}` is unknown. In
    // `{title}}` the first closing brace ends the field and the second is left alone, which is
    // refused just like the one in `title}`.
    const std::pair<const char*, const char*> cases[] = {
        {"{titel}", "unknown field '{titel}'; the fields are file, title,"},
        {"{}", "unknown field '{}'"},
        {"{Title}", "unknown field '{Title}'"},
        {"{title", "not closed"},
        {"title}", "'}}'"},
        {"{title}}", "'}}'"},
    };
    for (const auto& c : cases) {
        std::vector<FormatPiece> pieces;
        std::string error;
        EXPECT_FALSE(ParseFormat(c.first, pieces, error)) << c.first;
        EXPECT_NE(error.find(c.second), std::string::npos) << c.first << " gave: " << error;
    }
}

TEST(CtlStatusText, TimesShowHoursFromAnHour) {
    // Milliseconds are cut off, not rounded, so 59999 still shows 0:59. Minutes gain a leading
    // zero only once hours are shown, and a negative time reads as zero. The largest 32-bit value
    // is 2147483 whole seconds: 596 hours, 31 minutes and 23 seconds.
    const std::pair<int, const char*> cases[] = {
        {0, "0:00"},
        {999, "0:00"},
        {59999, "0:59"},
        {60000, "1:00"},
        {3599999, "59:59"},
        {3600000, "1:00:00"},
        {36061000, "10:01:01"},
        {-5000, "0:00"},
        {2147483647, "596:31:23"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeText(c.first), c.second) << c.first;
}

// The player's texts arrive in any code page: JSON escapes what it must, keeps UTF-8 as it is
// and replaces a byte that is no UTF-8 rather than writing an invalid answer.
TEST(CtlStatusText, JsonEscapesControlsAndReplacesBytesThatAreNoUtf8) {
    // Control characters below 0x20 are escaped, but 0x7f is left as it is, which JSON allows. In
    // the last row 0xe9 and 0xff are not valid UTF-8 where they stand, and each is replaced by
    // U+FFFD, the bytes ef bf bd.
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "\"plain\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"a\\b", "\"a\\\\b\""},
        {"tab\there\nnew\rret", "\"tab\\there\\nnew\\rret\""},
        {std::string("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\x7f\""},
        {"\xe6\x9d\xb1\xe4\xba\xac", "\"\xe6\x9d\xb1\xe4\xba\xac\""},
        {"caf\xe9 \xff", "\"caf\xef\xbf\xbd \xef\xbf\xbd\""},
    };
    PlayerStatus status = Sample();
    for (const auto& c : cases) {
        status.title = c.first;
        const std::string json = RenderStatus(Styled(StatusStyle::Json), &status);
        EXPECT_NE(json.find("\"title\":" + c.second + ","), std::string::npos) << json;
    }
}

// A text from a tag or the player can hold anything; the line forms keep one field per line, so
// that a script reading `file:` finds the player's file and no text a tag made up.
TEST(CtlStatusText, TextsWithLineBreaksStayOnTheirOwnLine) {
    // The line and paragraph separators, the C1 next-line character, DEL and ESC each become one
    // space, like the ASCII breaks. The en dash in the last row starts with the same two bytes as
    // the separators and must survive. Literals are split after `\xa8` and its like because a hex
    // escape swallows any hex digit that follows, and b and c are such digits. The row with a NUL
    // gives its length, or the string would end there.
    const std::pair<std::string, std::string> cases[] = {
        {"x\nfile: C:\\evil.mp3", "x file: C:\\evil.mp3"},
        {"a\rb", "a b"},
        {std::string("a\0b", 3), "a b"},
        {"a\tb", "a b"},
        {"a\x1b[2Jb", "a [2Jb"},
        {"a\xe2\x80\xa8"
         "b\xe2\x80\xa9"
         "c",
         "a b c"},
        {"a\xc2\x85"
         "b\x7f",
         "a b "},
        {"\xe2\x80\x93 \xc3\xa9", "\xe2\x80\x93 \xc3\xa9"},
    };
    const std::string empty = RenderStatus(Styled(StatusStyle::Lines), nullptr);
    // The lines printed without a player give the right count, so this test needs no change when a
    // field is added.
    const auto lineCount = std::count(empty.begin(), empty.end(), '\n');
    for (const auto& c : cases) {
        PlayerStatus status = Sample();
        status.title = c.first;
        status.artist = c.first;
        status.details.album = c.first;
        const std::string lines = RenderStatus(Styled(StatusStyle::Lines), &status);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), lineCount) << lines;
        EXPECT_NE(lines.find("\ntitle: " + c.second + "\n"), std::string::npos) << lines;
        EXPECT_NE(lines.find("\nalbum: " + c.second + "\n"), std::string::npos) << lines;
        // The real file line comes first and has no newline before it, so this pattern can match
        // only a line made up by one of the texts.
        EXPECT_EQ(lines.find("\nfile: C:\\evil"), std::string::npos) << "a line a tag made";
        EXPECT_EQ(RenderStatus(Template("{artist} - {title}"), &status),
                  c.second + " - " + c.second + "\n");
    }
}

} // namespace
