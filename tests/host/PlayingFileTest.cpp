// What is read of the playing file: which names may be opened, which pictures are shown, and
// how the details appear in the status.
#include "CoverPicture.h"
#include "PlayingFileName.h"
#include "StatusJson.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

TEST(PlayingFileName, OnlyFullLocalNamesAreRead) {
    struct NameCase {
        const char* name;
        bool readable;
    };
    // The refusals go by the form of the name alone, so the rows need no such files on disk. Near
    // misses are listed beside them: "console.mp3" only begins like a device name and stays
    // readable, while "con.mp3" is refused despite its extension.
    const NameCase cases[] = {
        {"C:\\Music\\Album\\01 Song.mp3", true},
        {"d:/music/song.flac", true},
        {"C:\\Music\\..\\x.mp3", false},  // leaves the folder
        {"C:\\Music\\...\\x.mp3", false}, // folded to ".." by Windows
        {"C:\\Music\\.. \\x.mp3", false},
        {"C:\\Music\\.\\x.mp3", false},
        {"C:\\Music\\..", false},
        {"\\\\server\\share\\x.mp3", false}, // UNC: connects to the server
        {"//server/share/x.mp3", false},
        {"\\\\?\\C:\\Music\\x.mp3", false}, // device namespace
        {"\\\\.\\pipe\\x", false},
        {"\\\\.\\C:", false},
        {"C:\\Music\\NUL", false}, // reserved device names
        {"C:\\Music\\con.mp3", false},
        {"C:\\Music\\COM1.flac", false},
        {"C:\\Music\\lpt9", false},
        {"C:\\Music\\console.mp3", true},
        {"C:\\Music\\x.mp3:stream", false},
        {"Music\\x.mp3", false}, // relative: would depend on our own folder
        {"C:x.mp3", false},
        {"\\Music\\x.mp3", false},
        {"C:\\Music\\\\x.mp3", false},
        {"", false},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(IsReadableLocalName(c.name), c.readable) << c.name;
}

TEST(PlayingFileName, FolderKeepsItsSeparator) {
    // The separator is kept as it was written, backslash or slash. For a file in the root it
    // matters most: "C:" without it would mean the drive's current folder.
    EXPECT_EQ(FolderOf("C:\\Music\\Album\\x.mp3"), "C:\\Music\\Album\\");
    EXPECT_EQ(FolderOf("C:/x.mp3"), "C:/");
}

TEST(CoverPicture, OnlyJpegAndPngWithinTheBoundAreShown) {
    // Only the leading bytes are genuine in both samples and the rest is filler, so a picture is
    // accepted by its signature and not by decoding it.
    const std::string jpeg = "\xFF\xD8\xFF\xE0 rest of a jpeg";
    const std::string png = std::string("\x89PNG\r\n\x1A\n", 8) + "rest";
    EXPECT_STREQ(AcceptedPicture(jpeg).contentType, "image/jpeg");
    EXPECT_STREQ(AcceptedPicture(png).contentType, "image/png");
    EXPECT_EQ(*AcceptedPicture(png).bytes, png);
    EXPECT_FALSE(AcceptedPicture("GIF89a....").Present());
    EXPECT_FALSE(AcceptedPicture("").Present());
    // Two bytes of the JPEG start are too few to tell the kind.
    EXPECT_FALSE(AcceptedPicture("\xFF\xD8").Present());
    // Filled up to exactly kMaxPictureBytes: that size is still accepted, and one byte more is
    // refused.
    std::string atBound = jpeg + std::string(kMaxPictureBytes - jpeg.size(), 'x');
    EXPECT_TRUE(AcceptedPicture(atBound).Present());
    EXPECT_FALSE(AcceptedPicture(atBound + "x").Present());
}

TEST(CoverPicture, VersionFollowsTheBytes) {
    const std::string jpeg = "\xFF\xD8\xFF\xE0 one";
    // Two separate calls over equal bytes must agree, so the version can't come from a counter or
    // the clock.
    EXPECT_EQ(AcceptedPicture(jpeg).version, AcceptedPicture(jpeg).version);
    EXPECT_NE(AcceptedPicture(jpeg).version, AcceptedPicture(jpeg + "!").version);
    // Both pictures have the same length and differ only in content, so a version made from the
    // size alone would fail here.
    EXPECT_NE(AcceptedPicture(jpeg).version, AcceptedPicture("\xFF\xD8\xFF\xE0 two").version);
}

TEST(StatusJson, FileDetailsAreNullUntilKnown) {
    PlayerStatus status;
    nlohmann::json json = nlohmann::json::parse(StatusJson(&status));
    // at() throws for a missing key, so the fields must be present and null, not left out.
    for (const char* field : {"album", "album_artist", "year", "album_track", "cover"})
        EXPECT_TRUE(json.at(field).is_null()) << field;

    status.details.album = "Blue \xC3\xA9t\xC3\xA9";
    status.details.albumArtist = "Various";
    status.details.year = 1971;
    status.details.albumTrack = 4;
    // The space after \xE0 is needed: a hex escape takes in every hex digit that follows, and the
    // "c" of "cover" is one.
    status.details.cover = AcceptedPicture("\xFF\xD8\xFF\xE0 cover");
    json = nlohmann::json::parse(StatusJson(&status));
    EXPECT_EQ(json.at("album"), "Blue \xC3\xA9t\xC3\xA9");
    EXPECT_EQ(json.at("album_artist"), "Various");
    EXPECT_EQ(json.at("year"), 1971);
    EXPECT_EQ(json.at("album_track"), 4);
    // The status carries the cover's version, not its bytes.
    EXPECT_EQ(json.at("cover"), status.details.cover.version);
}

} // namespace
