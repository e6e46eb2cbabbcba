#include "NamedActions.h"

#include "QuaveraProtocol.h"
#include "TextHelpers.h"

#include <cctype>

namespace {

struct PlainCommand {
    const char* name;
    int code;
};

// clang-format off
const PlainCommand kPlainCommands[] = {
    {"play-pause", PC_PLAY},   {"stop", PC_STOP},   {"next", PC_NEXT},
    {"previous", PC_PREVIOUS}, {"ff", PC_FAST_FORWARD}, {"rewind", PC_REWIND},
    {"open", PC_OPEN},         {"eject", PC_EJECT},  {"close", PC_CLOSE_PLAYER},
    {"minimize-restore", PC_MINIMIZE_RESTORE},       {"tray-restore", PC_TRAY_RESTORE},
};

// The command's argument travels in 16 bits; a value the player cannot receive is refused.
struct NumberCommand {
    const char* name;
    int code;
    long minimum;
    long maximum;
};
const NumberCommand kNumberCommands[] = {
    {"play", PC_PLAY, 1, 65535},
    {"seek", PC_SEEK, 0, 65535},
    {"volume", PC_SET_VOLUME, 0, 100},
};

// The player takes the chosen word's position plus 1.
struct ChoiceCommand {
    const char* name;
    int code;
    const char* words[3];
};
const ChoiceCommand kChoiceCommands[] = {
    {"repeat", PC_SET_REPEAT, {"off", "this", "all"}},
    {"random", PC_SET_RANDOM, {"off", "on", "program"}},
};
// clang-format on

template <typename Row, size_t N>
const Row* FindRow(const Row (&rows)[N], const std::string& name) {
    for (const Row& row : rows)
        if (name == row.name)
            return &row;
    return nullptr;
}

bool Refuse(const std::string& reason, std::string& error) {
    error = reason;
    return false;
}

bool MakeNumber(const NumberCommand& command, const std::string& text, PlayerAction& action,
                std::string& error) {
    long value = 0;
    const std::string name = command.name;
    if (!ReadInteger(text, value))
        return Refuse(name + ": '" + text + "' is not a whole number", error);
    if (value < command.minimum || value > command.maximum)
        return Refuse(name + ": " + text + " is outside " + std::to_string(command.minimum) + ".." +
                          std::to_string(command.maximum),
                      error);
    action.code = command.code;
    action.argument = static_cast<int>(value);
    return true;
}

bool MakeChoice(const ChoiceCommand& command, const std::string& word, PlayerAction& action,
                std::string& error) {
    for (int i = 0; i < 3; ++i)
        if (Lowered(word) == command.words[i]) {
            action.code = command.code;
            action.argument = i + 1;
            return true;
        }
    return Refuse(std::string(command.name) + ": '" + word + "' is not one of " + command.words[0] +
                      ", " + command.words[1] + ", " + command.words[2],
                  error);
}

bool MakeMute(const std::string* word, PlayerAction& action, std::string& error) {
    action.kind = ActionKind::Mute;
    const std::string lowered = word ? Lowered(*word) : "toggle";
    if (lowered == "on")
        action.mute = MuteChange::On;
    else if (lowered == "off")
        action.mute = MuteChange::Off;
    else if (lowered != "toggle")
        return Refuse("mute: '" + *word + "' is not one of on, off, toggle", error);
    return true;
}

bool MakeMode(const std::string& word, PlayerAction& action, std::string& error) {
    action.kind = ActionKind::SetMode;
    if (Lowered(word) == "file")
        action.argument = PM_FILE;
    else if (Lowered(word) == "disc")
        action.argument = PM_DISC;
    else
        return Refuse("mode: '" + word + "' is not one of file, disc", error);
    return true;
}

// One letter, either case, with or without the colon the drive list shows.
bool MakeDrive(const std::string& word, PlayerAction& action, std::string& error) {
    const char letter = word.empty() ? '\0' : static_cast<char>(std::toupper(word[0]));
    const bool withColon = word.size() == 2 && word[1] == ':';
    if (letter < 'A' || letter > 'Z' || (word.size() != 1 && !withColon))
        return Refuse("drive: '" + word + "' is not a drive letter A..Z", error);
    action.code = PC_SELECT_DRIVE;
    action.argument = letter;
    return true;
}

} // namespace

bool FindNamedAction(const std::string& name, ValueUse& use) {
    if (FindRow(kPlainCommands, name)) {
        use = ValueUse::None;
        return true;
    }
    if (name == "mute") {
        use = ValueUse::Optional;
        return true;
    }
    use = ValueUse::Required;
    return FindRow(kNumberCommands, name) || FindRow(kChoiceCommands, name) || name == "mode" ||
           name == "drive";
}

bool MakeNamedAction(const std::string& name, const std::string* value, PlayerAction& action,
                     std::string& error) {
    ValueUse use = ValueUse::None;
    if (!FindNamedAction(name, use))
        return Refuse("unknown command '" + name + "'", error);
    if (use == ValueUse::None && value)
        return Refuse(name + " takes no value", error);
    if (use == ValueUse::Required && !value)
        return Refuse(name + " needs a value", error);
    action = PlayerAction{};
    if (const PlainCommand* plain = FindRow(kPlainCommands, name)) {
        action.code = plain->code;
        return true;
    }
    if (name == "mute")
        return MakeMute(value, action, error);
    if (name == "mode")
        return MakeMode(*value, action, error);
    if (name == "drive")
        return MakeDrive(*value, action, error);
    if (const NumberCommand* number = FindRow(kNumberCommands, name))
        return MakeNumber(*number, *value, action, error);
    return MakeChoice(*FindRow(kChoiceCommands, name), *value, action, error);
}
