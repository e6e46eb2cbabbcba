// Every action of the player once: its name, what the player receives for it, the value it
// takes and a line of help. quavera-ctl's commands and usage, the web front's command body and
// the tray's keys and menu all read it, so a name means the same everywhere. Portable: tested
// on the host too.
#pragma once

#include <string>
#include <vector>

// How an action reaches the player.
enum class ActionKind {
    Command,    // one player command with its argument
    SetMode,    // the file-or-disc switch; the argument is the PM_ value
    Mute,       // the player only toggles, so on and off read the state first
    VolumeStep, // the volume read, moved by the argument and kept within 0..kVolumeMaximum
};

// What the user gives after the name.
enum class ValueKind {
    None,        // nothing; the row's argument is sent
    Number,      // a whole number within the row's range, sent as the argument
    Word,        // one of the row's words, each with its argument
    DriveLetter, // A..Z, either case, with or without a colon
    OnOffToggle, // on, off or toggle; toggle when none is given
};

constexpr long kVolumeMaximum = 100;

struct ActionWord {
    const char* word;
    int argument;
};

struct ActionRow {
    const char* name = "";
    ActionKind kind = ActionKind::Command;
    int code = 0;     // the PC_ code of a Command or VolumeStep
    int argument = 0; // for ValueKind::None: what is sent (the step of a VolumeStep)
    ValueKind value = ValueKind::None;
    const char* valueName = ""; // the value's placeholder in the usage ("N", "SECONDS")
    long minimum = 0;           // the range of a Number
    long maximum = 0;
    std::vector<ActionWord> words; // the words of a Word
    const char* help = "";
};

// Every row, in the order the usage lists them.
const std::vector<ActionRow>& PlayerActions();

// The row of that name (lower case), or null.
const ActionRow* FindAction(const std::string& name);

// The word of the named action that sends `argument`, or null: how the status names a state in
// the words its command takes.
const char* ActionWordFor(const std::string& name, int argument);
