// The tag reading over real files of each kind: where each tag keeps the album's track count.
#include "TagDetails.h"

#include <gtest/gtest.h>

#include <taglib/tfilestream.h>

#include <string>

namespace {

struct CountCase {
    const char* file; // made by make-tag-media.py
    unsigned track;
    unsigned count;
};

TEST(TagDetails, AlbumTrackCountComesFromWhereEachTagKeepsIt) {
    const CountCase cases[] = {
        {"id3-total.mp3", 3, 12},        {"id3-alone.mp3", 3, 0},
        {"xiph-tracktotal.flac", 3, 12}, {"xiph-slash.flac", 3, 12},
        {"xiph-alone.flac", 3, 0},       {"xiph-not-a-number.flac", 3, 0},
        {"xiph-totaltracks.ogg", 3, 12}, {"mp4-total.m4a", 3, 12},
        {"mp4-alone.m4a", 3, 0},
    };
    for (const CountCase& c : cases) {
        const std::string path = std::string(QC_TAG_MEDIA_DIR) + "/" + c.file;
        TagLib::FileStream stream(path.c_str(), true);
        ASSERT_TRUE(stream.isOpen()) << path;
        const FileDetails details = ReadTagDetails(stream);
        EXPECT_EQ(details.albumTrack, c.track) << c.file;
        EXPECT_EQ(details.albumTrackCount, c.count) << c.file;
    }
}

} // namespace
