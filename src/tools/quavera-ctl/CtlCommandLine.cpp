#include "CtlCommandLine.h"

#include "QuaveraProtocol.h"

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

struct QueryCommand {
    const char* name;
    CtlAction action;
};
const QueryCommand kQueryCommands[] = {
    {"tracks", CtlAction::Tracks}, {"drives", CtlAction::Drives},
    {"version", CtlAction::Version}, {"launch", CtlAction::Launch},
};
// clang-format on

std::string Lowered(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Decimal digits with an optional minus sign; false for anything else or more than 9 digits.
bool ReadInteger(const std::string& text, long& value) {
    const size_t digits = text.size() - (text.rfind('-', 0) == 0 ? 1 : 0);
    if (digits == 0 || digits > 9 ||
        text.find_first_not_of("0123456789", text.size() - digits) != std::string::npos)
        return false;
    value = std::stol(text);
    return true;
}

class Parser {
public:
    explicit Parser(const std::vector<std::string>& args) : args_(args) {}

    ParsedCommandLine Parse() {
        for (const std::string& arg : args_)
            if (arg == "--help" || arg == "-h" || arg == "/?") {
                result_.outcome = ParsedCommandLine::Help;
                return result_;
            }
        if (ReadGlobalOptions() && ReadCommand() && at_ < args_.size())
            Fail("unexpected '" + args_[at_] + "'");
        return result_;
    }

private:
    bool Fail(const std::string& error) {
        if (result_.outcome != ParsedCommandLine::UsageError) {
            result_.outcome = ParsedCommandLine::UsageError;
            result_.error = error;
        }
        return false;
    }

    bool HasNext() const { return at_ < args_.size(); }

    bool TakeValue(const std::string& option, std::string& value) {
        if (!HasNext())
            return Fail(option + " needs a value");
        value = args_[at_++];
        return true;
    }

    bool TakeNumber(const std::string& what, long minimum, long maximum, long& value) {
        std::string text;
        if (!TakeValue(what, text))
            return false;
        if (!ReadInteger(text, value))
            return Fail(what + ": '" + text + "' is not a whole number");
        if (value < minimum || value > maximum)
            return Fail(what + ": " + text + " is outside " + std::to_string(minimum) + ".." +
                        std::to_string(maximum));
        return true;
    }

    bool ReadGlobalOptions() {
        while (HasNext() && args_[at_] == "--timeout") {
            ++at_;
            long timeout = 0;
            if (!TakeNumber("--timeout", 1, kMaxTimeoutMs, timeout))
                return false;
            result_.invocation.timeoutMs = static_cast<unsigned>(timeout);
        }
        return true;
    }

    bool ReadCommand() {
        if (!HasNext())
            return Fail("no command given");
        const std::string name = Lowered(args_[at_++]);
        Invocation& run = result_.invocation;
        if (name == "status")
            return ReadStatusOptions();
        if (name == "mute")
            return ReadMute();
        if (name == "mode")
            return ReadMode();
        if (name == "drive")
            return ReadDrive();
        for (const PlainCommand& c : kPlainCommands)
            if (name == c.name) {
                run.action = CtlAction::Command;
                run.code = c.code;
                return true;
            }
        for (const NumberCommand& c : kNumberCommands)
            if (name == c.name) {
                long value = 0;
                run.action = CtlAction::Command;
                run.code = c.code;
                if (!TakeNumber(name, c.minimum, c.maximum, value))
                    return false;
                run.argument = static_cast<int>(value);
                return true;
            }
        for (const ChoiceCommand& c : kChoiceCommands)
            if (name == c.name)
                return ReadChoice(c);
        for (const QueryCommand& c : kQueryCommands)
            if (name == c.name) {
                run.action = c.action;
                return true;
            }
        return Fail("unknown command '" + args_[at_ - 1] + "'");
    }

    bool ReadChoice(const ChoiceCommand& command) {
        std::string word;
        if (!TakeValue(command.name, word))
            return false;
        for (int i = 0; i < 3; ++i)
            if (Lowered(word) == command.words[i]) {
                result_.invocation.action = CtlAction::Command;
                result_.invocation.code = command.code;
                result_.invocation.argument = i + 1;
                return true;
            }
        return Fail(std::string(command.name) + ": '" + word + "' is not one of " +
                    command.words[0] + ", " + command.words[1] + ", " + command.words[2]);
    }

    bool ReadMute() {
        result_.invocation.action = CtlAction::Mute;
        if (!HasNext())
            return true;
        const std::string word = Lowered(args_[at_++]);
        if (word == "on")
            result_.invocation.mute = MuteChange::On;
        else if (word == "off")
            result_.invocation.mute = MuteChange::Off;
        else if (word != "toggle")
            return Fail("mute: '" + args_[at_ - 1] + "' is not one of on, off, toggle");
        return true;
    }

    bool ReadMode() {
        std::string word;
        if (!TakeValue("mode", word))
            return false;
        result_.invocation.action = CtlAction::SetMode;
        if (Lowered(word) == "file")
            result_.invocation.argument = PM_FILE;
        else if (Lowered(word) == "disc")
            result_.invocation.argument = PM_DISC;
        else
            return Fail("mode: '" + word + "' is not one of file, disc");
        return true;
    }

    // One letter, either case, with or without the colon the drive list shows.
    bool ReadDrive() {
        std::string word;
        if (!TakeValue("drive", word))
            return false;
        const char letter = word.empty() ? '\0' : static_cast<char>(std::toupper(word[0]));
        const bool withColon = word.size() == 2 && word[1] == ':';
        if (letter < 'A' || letter > 'Z' || (word.size() != 1 && !withColon))
            return Fail("drive: '" + word + "' is not a drive letter A..Z");
        result_.invocation.action = CtlAction::Command;
        result_.invocation.code = PC_SELECT_DRIVE;
        result_.invocation.argument = letter;
        return true;
    }

    bool ReadStatusOptions() {
        StatusRequest& status = result_.invocation.status;
        result_.invocation.action = CtlAction::Status;
        bool styled = false;
        while (HasNext()) {
            const std::string option = args_[at_++];
            if (option == "--follow") {
                status.follow = true;
            } else if (option == "--output") {
                if (!TakeValue(option, status.outputPath))
                    return false;
                if (status.outputPath.empty())
                    return Fail("--output needs a file name");
            } else if (option == "--json" || option == "--format") {
                if (styled)
                    return Fail("give only one of --format and --json");
                styled = true;
                if (!ReadStyle(option, status.style))
                    return false;
            } else {
                return Fail("status: unknown option '" + option + "'");
            }
        }
        return true;
    }

    bool ReadStyle(const std::string& option, StatusStyleChoice& style) {
        if (option == "--json") {
            style.style = StatusStyle::Json;
            return true;
        }
        std::string format;
        std::string error;
        if (!TakeValue(option, format))
            return false;
        style.style = StatusStyle::Format;
        return ParseFormat(format, style.format, error) || Fail("--format: " + error);
    }

    const std::vector<std::string>& args_;
    size_t at_ = 0;
    ParsedCommandLine result_;
};

} // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    return Parser(args).Parse();
}
