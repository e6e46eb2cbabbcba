/*
 * Holds the one table of player actions and the lookups over it. Small builder functions fill each
 * row, starting from Plain and adding what a kind of value needs, so fields they do not set keep
 * the defaults of ActionRow. The table is constant once built, and callers get references and
 * pointers into it rather than copies.
 */
#include "ActionTable.h"

#include "QuaveraProtocol.h"

namespace {

// The command's argument travels in 16 bits; a value the player cannot receive is refused.
constexpr long kArgumentMaximum = 65535;
// The help texts of volume-up and volume-down spell out this number, so change them together.
constexpr int kVolumeStep = 5;

// Leaves a Command without a value and with argument 0. So play-pause sends PC_PLAY with 0, while
// play sends the same code with an entry number from 1. The row keeps only the pointers, so pass
// string literals.
ActionRow Plain(const char* name, int code, const char* help) {
    ActionRow row;
    row.name = name;
    row.code = code;
    row.help = help;
    return row;
}

// Both ends of the range are allowed values. The kind stays Command, so the number is sent as the
// argument of the code.
ActionRow Number(const char* name, int code, const char* valueName, long minimum, long maximum,
                 const char* help) {
    ActionRow row = Plain(name, code, help);
    row.value = ValueKind::Number;
    row.valueName = valueName;
    row.minimum = minimum;
    row.maximum = maximum;
    return row;
}

// The kind is a parameter because the words of mode go out through SetMode, which does not use the
// code, while those of repeat and random are command arguments.
ActionRow Words(const char* name, ActionKind kind, int code, std::vector<ActionWord> words,
                const char* help) {
    ActionRow row = Plain(name, code, help);
    row.kind = kind;
    row.value = ValueKind::Word;
    row.words = std::move(words);
    return row;
}

// The step is signed and is added to the volume read from the player, so a negative one lowers it.
ActionRow VolumeStep(const char* name, int step, const char* help) {
    ActionRow row = Plain(name, PC_SET_VOLUME, help);
    row.kind = ActionKind::VolumeStep;
    row.argument = step;
    return row;
}

// No words are listed in the row; on, off and toggle are recognised where the action is made.
ActionRow OnOffToggle(const char* name, const char* help) {
    ActionRow row = Plain(name, PC_MUTE, help);
    row.kind = ActionKind::Mute;
    row.value = ValueKind::OnOffToggle;
    return row;
}

ActionRow DriveLetter(const char* name, const char* help) {
    ActionRow row = Plain(name, PC_SELECT_DRIVE, help);
    row.value = ValueKind::DriveLetter;
    row.valueName = "LETTER";
    return row;
}

// Repeat and random take the chosen position plus 1, as the status answers it plus 1.
const std::vector<ActionRow> kActions = {
    Plain("play-pause", PC_PLAY, "play, or pause what plays"),
    Plain("stop", PC_STOP, "stop playing"),
    Plain("next", PC_NEXT, "the next item of the track list"),
    Plain("previous", PC_PREVIOUS, "the previous item of the track list"),
    Plain("ff", PC_FAST_FORWARD, "fast forward"),
    Plain("rewind", PC_REWIND, "rewind"),
    Number("play", PC_PLAY, "N", 1, kArgumentMaximum, "play entry N of the track list (1 = first)"),
    Number("seek", PC_SEEK, "SECONDS", 0, kArgumentMaximum,
           "go to that second of the current item"),
    Number("volume", PC_SET_VOLUME, "N", 0, kVolumeMaximum, "set the volume"),
    VolumeStep("volume-up", kVolumeStep, "the volume 5 higher, at most 100"),
    VolumeStep("volume-down", -kVolumeStep, "the volume 5 lower, at least 0"),
    OnOffToggle("mute", "default toggle"),
    Words("repeat", ActionKind::Command, PC_SET_REPEAT, {{"off", 1}, {"this", 2}, {"all", 3}},
          "the repeat mode"),
    Words("random", ActionKind::Command, PC_SET_RANDOM, {{"off", 1}, {"on", 2}, {"program", 3}},
          "the random mode"),
    Words("mode", ActionKind::SetMode, 0, {{"file", PM_FILE}, {"disc", PM_DISC}},
          "file or disc mode"),
    DriveLetter("drive", "A..Z, either case"),
    Plain("open", PC_OPEN, "the player's Open command"),
    Plain("eject", PC_EJECT, "eject the disc"),
    Plain("close", PC_CLOSE_PLAYER, "end the player"),
    Plain("minimize-restore", PC_MINIMIZE_RESTORE, "minimize the player's window, or restore it"),
    Plain("tray-restore", PC_TRAY_RESTORE, "hide the player in the tray, or restore it"),
};

} // namespace

// The table is built during static initialisation, so do not call this from the initialiser of a
// global in another source file.
const std::vector<ActionRow>& PlayerActions() {
    return kActions;
}

// The comparison is exact, so a name in upper case is not found. The pointer refers to the table's
// own row and must not be deleted.
const ActionRow* FindAction(const std::string& name) {
    for (const ActionRow& row : kActions)
        if (name == row.name)
            return &row;
    return nullptr;
}

// Reverses a row's word list: "repeat" with 2 gives "this". An unknown name, an action without
// words and an argument no word has all give null.
const char* ActionWordFor(const std::string& name, int argument) {
    const ActionRow* row = FindAction(name);
    if (!row)
        return nullptr;
    for (const ActionWord& word : row->words)
        if (word.argument == argument)
            return word.word;
    return nullptr;
}
