/*
 * Builds track lists from three sources: a fixed sample, text with one track per line, and a
 * made-up disc. Parsed text is cleaned, split and checked line by line, and a bad or missing field
 * falls back to a default instead of rejecting the line. Lengths are given in seconds and stored
 * in milliseconds. The display text is worked out on demand by TrackListText, so sample and parsed
 * tracks leave listText empty.
 */
#include "PlayList.h"

#include <cstdio>
#include <sstream>

namespace {

Track MakeTrack(const char* file, const char* title, const char* artist, int seconds) {
    return Track{file, title, artist, seconds * 1000, {}};
}

// An empty field between two bars is kept, so later fields hold their index: "a||c" gives three
// fields. getline yields nothing after a final bar, so "a|" gives one, and FieldOrEmpty covers the
// gap.
std::vector<std::string> SplitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '|'))
        fields.push_back(field);
    return fields;
}

// The six-digit limit is checked before std::stoi, which would throw on a number too big for int;
// 999999 still fits. "214" gives 214, while "0", "-5", "3:34" and "86401" give the default.
int ParseSeconds(const std::string& text) {
    if (text.empty() || text.size() > 6 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return DEFAULT_TRACK_SECONDS;
    int seconds = std::stoi(text);
    return seconds >= 1 && seconds <= MAX_TRACK_SECONDS ? seconds : DEFAULT_TRACK_SECONDS;
}

std::string WithoutNulAndCr(std::string line) {
    std::string clean;
    for (char c : line)
        if (c != '\0' && c != '\r')
            clean += c;
    return clean;
}

std::string FieldOrEmpty(const std::vector<std::string>& fields, size_t index) {
    return index < fields.size() ? fields[index] : std::string();
}

} // namespace

PlayList SamplePlayList() {
    return {
        MakeTrack("C:\\Music\\Harbour Lights\\01 Morning Ferry.mp3", "Morning Ferry",
                  "Harbour Lights", 214),
        MakeTrack("C:\\Music\\Harbour Lights\\02 Salt Road.mp3", "Salt Road", "Harbour Lights",
                  187),
        MakeTrack("C:\\Music\\Harbour Lights\\03 Lantern Row.mp3", "Lantern Row", "Harbour Lights",
                  242),
        MakeTrack("C:\\Music\\Mira Okafor\\Paper Kites.mp3", "Paper Kites", "Mira Okafor", 198),
        MakeTrack("C:\\Music\\Mira Okafor\\Slow Weather.mp3", "Slow Weather", "Mira Okafor", 263),
        MakeTrack("C:\\Music\\The Quiet Engines\\Signal Box.mp3", "Signal Box", "The Quiet Engines",
                  176),
        MakeTrack("C:\\Music\\The Quiet Engines\\Night Freight.mp3", "Night Freight",
                  "The Quiet Engines", 301),
        MakeTrack("C:\\Music\\Tomas Lind\\Birch and Granite.mp3", "Birch and Granite", "Tomas Lind",
                  225),
        MakeTrack("C:\\Music\\Tomas Lind\\Long Division.mp3", "Long Division", "Tomas Lind", 192),
        MakeTrack("C:\\Music\\Velvet Static\\Open Circuit.mp3", "Open Circuit", "Velvet Static",
                  208),
        MakeTrack("C:\\Music\\Velvet Static\\Copper Sky.mp3", "Copper Sky", "Velvet Static", 236),
        MakeTrack("C:\\Music\\Ada Brennan\\Last Tram Home.mp3", "Last Tram Home", "Ada Brennan",
                  254),
    };
}

PlayList ParsePlayList(const std::string& text) {
    PlayList list;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Cleaning comes before the test for an empty line, so a blank line that ends in CR LF is
        // skipped too.
        line = WithoutNulAndCr(line);
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields = SplitFields(line);
        list.push_back(Track{FieldOrEmpty(fields, 0),
                             FieldOrEmpty(fields, 1),
                             FieldOrEmpty(fields, 2),
                             ParseSeconds(FieldOrEmpty(fields, 3)) * 1000,
                             {}});
    }
    return list;
}

PlayList DiscTracks(char driveLetter, int driveIndex) {
    PlayList list;
    // Drive index 0 gives 8 tracks and index 2 gives 12. Track 1 lasts 150 + 13 = 163 seconds.
    int count = 8 + 2 * driveIndex;
    for (int number = 1; number <= count; ++number) {
        char name[16];
        char file[32];
        char artist[32];
        std::snprintf(name, sizeof name, "Track %02d", number);
        std::snprintf(file, sizeof file, "%c:\\Track%02d.cda", driveLetter, number);
        std::snprintf(artist, sizeof artist, "Audio CD (%c:)", driveLetter);
        // The last field sets listText, so the list shows "Track 01" and not "Audio CD (D:) -
        // Track 01".
        list.push_back(Track{file, name, artist, (150 + 13 * number) * 1000, name});
    }
    return list;
}

std::string TrackListText(const Track& track) {
    if (!track.listText.empty())
        return track.listText;
    if (!track.artist.empty() && !track.title.empty())
        return track.artist + " - " + track.title;
    if (!track.title.empty())
        return track.title;
    if (!track.file.empty())
        return track.file;
    return "(untitled)";
}
