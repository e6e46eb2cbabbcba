#include "StatusFields.h"

#include "ActionTable.h"
#include "PlayerFacts.h"

#include <cstdio>

namespace {

using namespace PlayerFacts;

FieldValue Text(std::string text) {
    return FieldValue{false, false, 0, text, text};
}

FieldValue Number(long long number) {
    return FieldValue{false, true, number, std::to_string(number), ""};
}

FieldValue Unknown() {
    return FieldValue{true, false, 0, "", ""};
}

FieldValue TextOrUnknown(const std::string& text) {
    return text.empty() ? Unknown() : Text(text);
}

FieldValue NumberOrUnknown(unsigned number) {
    return number == 0 ? Unknown() : Number(number);
}

// A name from the shared table, or empty where the player answered something else.
std::string NameOrEmpty(const char* name) {
    return name ? name : "";
}

// A letter as the drive list shows it ("C:"); no drive (0) or a code that is no letter is empty.
std::string DriveText(int code) {
    // Checked on the int before the cast to char, so a code beyond the char range cannot turn into
    // a letter by truncation.
    if (!((code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z')))
        return "";
    return std::string(1, static_cast<char>(code)) + ":";
}

// The panel's list text for the text formats; for JSON the word its command takes, which
// answers the player's 0-based mode plus 1.
FieldValue ModeText(const char* const (&names)[kModeCount], const char* action, long index) {
    FieldValue value = Text(NameOrEmpty(ModeName(names, index)));
    // Index 0 asks for the word of argument 1, the last index for that of argument kModeCount.
    // Outside that range the JSON text must be cleared, as Text has already copied the panel text
    // into it.
    if (index >= 0 && index < kModeCount)
        value.jsonText = NameOrEmpty(ActionWordFor(action, static_cast<int>(index) + 1));
    else
        value.jsonText.clear();
    return value;
}

// clang-format off
const std::vector<StatusField> kFields = {
    {"file",        [](const PlayerStatus& s) { return Text(s.file); }},
    {"title",       [](const PlayerStatus& s) { return Text(s.title); }},
    {"artist",      [](const PlayerStatus& s) { return Text(s.artist); }},
    {"track",       [](const PlayerStatus& s) { return Number(s.track); }},
    {"tracks",      [](const PlayerStatus& s) { return Number(s.tracks); }},
    {"state",       [](const PlayerStatus& s) { return Text(NameOrEmpty(PlayStateName(s.playState))); }},
    {"position",    [](const PlayerStatus& s) { return Text(TimeText(s.positionMs)); }},
    {"length",      [](const PlayerStatus& s) { return Text(TimeText(s.lengthMs)); }},
    {"position_ms", [](const PlayerStatus& s) { return Number(s.positionMs); }},
    {"length_ms",   [](const PlayerStatus& s) { return Number(s.lengthMs); }},
    {"volume",      [](const PlayerStatus& s) { return Number(s.volume); }},
    {"mute",        [](const PlayerStatus& s) { return Text(s.muted ? "on" : "off"); }},
    {"repeat",      [](const PlayerStatus& s) { return ModeText(kRepeatModeNames, "repeat", s.repeat); }},
    {"random",      [](const PlayerStatus& s) { return ModeText(kRandomModeNames, "random", s.random); }},
    {"media",       [](const PlayerStatus& s) { return Text(NameOrEmpty(MediaName(s.media))); }},
    {"drive",       [](const PlayerStatus& s) { return Text(DriveText(s.drive)); }},
    {"version",     [](const PlayerStatus& s) { return Text(VersionText(s)); }},
    {"album",        [](const PlayerStatus& s) { return TextOrUnknown(s.details.album); }},
    {"album_artist", [](const PlayerStatus& s) { return TextOrUnknown(s.details.albumArtist); }},
    {"year",         [](const PlayerStatus& s) { return NumberOrUnknown(s.details.year); }},
    {"album_track",  [](const PlayerStatus& s) { return NumberOrUnknown(s.details.albumTrack); }},
    {"cover",        [](const PlayerStatus& s) { return TextOrUnknown(s.details.cover.version); }},
};
// clang-format on

} // namespace

const std::vector<StatusField>& StatusFields() {
    return kFields;
}

// The match is exact, including case. The pointer stays valid because the table is constant.
const StatusField* FindStatusField(const std::string& name) {
    for (const StatusField& field : kFields)
        if (name == field.name)
            return &field;
    return nullptr;
}

std::string StatusFieldNames() {
    std::string names;
    for (const StatusField& field : kFields)
        names += (names.empty() ? "" : ", ") + std::string(field.name);
    return names;
}

std::string TimeText(int milliseconds) {
    // Rounds down to whole seconds: 59999 ms prints as 0:59, and 3725000 ms becomes 3725 s,
    // printed as 1:02:05.
    const int seconds = milliseconds > 0 ? milliseconds / 1000 : 0;
    char text[32];
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                      seconds % 60);
    else
        std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    return text;
}

std::string VersionText(const PlayerStatus& s) {
    return std::to_string(s.versionMajor) + "." + std::to_string(s.versionMinor) + "." +
           std::to_string(s.versionBuild);
}
