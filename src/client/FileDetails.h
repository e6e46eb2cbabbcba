// What the playing file itself tells beyond the player's own fields: read from its tags, and
// its cover from the tags or from a picture beside it.
#pragma once

#include <memory>
#include <string>

struct CoverPicture {
    std::shared_ptr<const std::string> bytes; // null: no picture
    const char* contentType = nullptr;        // "image/jpeg" or "image/png"
    std::string version;                      // changes whenever the bytes do

    bool Present() const { return bytes != nullptr; }
};

struct FileDetails {
    std::string album; // UTF-8; empty when unknown
    std::string albumArtist;
    unsigned year = 0;       // 0 when unknown
    unsigned albumTrack = 0; // 0 when unknown
    unsigned albumTrackCount = 0;
    CoverPicture cover;
    // The file's read has not ended yet (nor been given up): what is here is not the file's.
    bool pending = false;
};
