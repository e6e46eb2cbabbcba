/*
 * Turns the argument list into a ParsedCommandLine in one pass from left to right. Parser holds
 * the arguments, a read position and the result; the reader of each command takes its words from
 * that position and writes into result_.invocation. A reader that meets an error returns false
 * through Fail, and its callers stop there. Global options must come before the command, and
 * arguments left over after it are an error.
 */
#include "CtlCommandLine.h"

#include "ListenBrainzAddress.h"
#include "QuaveraProtocol.h"
#include "TextHelpers.h"
#include "UtcTime.h"

#include <cctype>

namespace {

// Commands that take no value: finding the name is all the parsing they need, and an argument
// after one is refused in Parse.
struct QueryCommand {
    const char* name;
    CtlAction action;
};
// clang-format off
const QueryCommand kQueryCommands[] = {
    {"tracks", CtlAction::Tracks}, {"drives", CtlAction::Drives},
    {"version", CtlAction::Version}, {"launch", CtlAction::Launch},
};
// clang-format on

struct HistoryStyleOption {
    const char* option;
    HistoryStyle style;
};
const HistoryStyleOption kHistoryStyles[] = {
    {"--json", HistoryStyle::Json},
    {"--csv", HistoryStyle::Csv},
    {"--listenbrainz-json", HistoryStyle::ListenBrainz},
};

// The result points into the static table, so it stays valid. Null means that the option is not a
// style, and the caller goes on to its other options.
const HistoryStyle* FindHistoryStyle(const std::string& option) {
    for (const HistoryStyleOption& style : kHistoryStyles)
        if (option == style.option)
            return &style.style;
    return nullptr;
}

class Parser {
public:
    explicit Parser(const std::vector<std::string>& args) : args_(args) {}

    ParsedCommandLine Parse() {
        // Help is looked for in every argument before anything is parsed, so it wins over errors
        // and even over a value: "cover --output -h" gives help, not a file named -h.
        for (const std::string& arg : args_)
            if (arg == "--help" || arg == "-h" || arg == "/?") {
                result_.outcome = ParsedCommandLine::Help;
                return result_;
            }
        // A reader can succeed with words left over. For "listens status now" at_ ends at 2 of 3
        // arguments, and 'now' is reported.
        if (ReadGlobalOptions() && ReadCommand() && at_ < args_.size())
            Fail("unexpected '" + args_[at_] + "'");
        return result_;
    }

private:
    // Keeps the first error if called again. It returns false so that a reader can report and stop
    // in one return statement.
    bool Fail(const std::string& error) {
        if (result_.outcome != ParsedCommandLine::UsageError) {
            result_.outcome = ParsedCommandLine::UsageError;
            result_.error = error;
        }
        return false;
    }

    bool HasNext() const { return at_ < args_.size(); }

    // Takes the next argument whatever it looks like: "status --output --json" names a file
    // --json. An empty argument counts as a value too, so callers that need text test for it
    // themselves.
    bool TakeValue(const std::string& option, std::string& value) {
        if (!HasNext())
            return Fail(option + " needs a value");
        value = args_[at_++];
        return true;
    }

    // Both bounds are allowed values. After a range error value already holds the refused number,
    // so callers use it only when this returns true.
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

    // Runs once, before the command, so a --timeout after the command is not read as this option.
    // When it is repeated, the last one wins.
    bool ReadGlobalOptions() {
        while (HasNext() && args_[at_] == "--timeout") {
            ++at_;
            long timeout = 0;
            if (!TakeNumber("--timeout", 1, kMaxTimeoutMs, timeout))
                return false;
            // The lower bound of 1 keeps a negative number from turning into a huge unsigned one
            // here.
            result_.invocation.timeoutMs = static_cast<unsigned>(timeout);
        }
        return true;
    }

    bool ReadCommand() {
        if (!HasNext())
            return Fail("no command given");
        // Commands match in any letter case. at_ now stands past the name, so the unknown-command
        // error steps back one to quote it as typed.
        const std::string name = Lowered(args_[at_++]);
        if (name == "status")
            return ReadStatusOptions();
        if (name == "cover")
            return ReadCoverOptions();
        if (name == "history")
            return ReadHistoryOptions();
        if (name == "listenbrainz")
            return ReadListenBrainzCommand();
        if (name == "lastfm")
            return ReadLastFmCommand();
        if (name == "listens")
            return ReadListensCommand();
        ValueUse use = ValueUse::None;
        // Named actions are tried before the query table, so a name present in both would be read
        // as an action.
        if (FindNamedAction(name, use))
            return ReadAction(name, use);
        for (const QueryCommand& c : kQueryCommands)
            if (name == c.name) {
                result_.invocation.action = c.action;
                return true;
            }
        return Fail("unknown command '" + args_[at_ - 1] + "'");
    }

    bool ReadAction(const std::string& name, ValueUse use) {
        std::string value;
        // A required value is taken even when none is left, so that TakeValue reports it missing.
        // With ValueUse::None a following argument stays where it is, for Parse to refuse.
        const bool given = use == ValueUse::Required || (use == ValueUse::Optional && HasNext());
        if (given && !TakeValue(name, value))
            return false;
        Invocation& run = result_.invocation;
        std::string error;
        // Null tells the callee that no value was given, which an empty string could not.
        if (!MakeNamedAction(name, given ? &value : nullptr, run.command, error))
            return Fail(error);
        // Mute and the mode switch get actions of their own; the other kinds run as a plain
        // command.
        run.action = run.command.kind == ActionKind::Mute      ? CtlAction::Mute
                     : run.command.kind == ActionKind::SetMode ? CtlAction::SetMode
                                                               : CtlAction::Command;
        return true;
    }

    // Reads to the end of the arguments, in any order. A repeated --output or --encoding replaces
    // the earlier one, while a second style is refused.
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
            } else if (option == "--encoding") {
                if (!ReadEncoding(option, status.encoding))
                    return false;
            } else if (option == "--json" || option == "--format") {
                // Both options set the same field, so a second one is an error even when it
                // repeats the first.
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

    bool ReadCoverOptions() {
        result_.invocation.action = CtlAction::Cover;
        if (!HasNext() || args_[at_] != "--output")
            return Fail("cover needs --output FILE");
        ++at_;
        std::string& path = result_.invocation.coverPath;
        if (!TakeValue("--output", path))
            return false;
        // Fail returns false, so the right side both records the error and gives the result.
        return !path.empty() || Fail("--output needs a file name");
    }

    bool ReadHistoryOptions() {
        HistoryRequest& history = result_.invocation.history;
        result_.invocation.action = CtlAction::History;
        bool styled = false, limited = false;
        while (HasNext()) {
            const std::string option = args_[at_++];
            const HistoryStyle* style = FindHistoryStyle(option);
            if (style) {
                if (styled)
                    return Fail("give only one of --json, --csv and --listenbrainz-json");
                styled = true;
                history.style = *style;
            } else if (option == "--since" || option == "--until") {
                if (!TakeTime(option, option == "--since" ? history.since : history.until))
                    return false;
            } else if (option == "--limit") {
                // Noted apart from the number, so that "--limit 10" holds whether it comes before
                // or after --listenbrainz-json; the export's own limit is set after the loop.
                limited = true;
                if (!TakeNumber(option, 1, kMaxHistoryLimit, history.limit))
                    return false;
            } else {
                return Fail("history: unknown option '" + option + "'");
            }
        }
        // An export moves the whole history unless told otherwise.
        if (history.style == HistoryStyle::ListenBrainz && !limited)
            history.limit = kMaxHistoryLimit;
        // Equal times are refused too. The test also runs when neither option was given, so the
        // defaults must keep since below until.
        return history.since < history.until || Fail("--since must come before --until");
    }

    bool ReadListenBrainzCommand() {
        // A missing word becomes empty text and ends in the same error as a wrong one.
        const std::string what = HasNext() ? Lowered(args_[at_++]) : "";
        if (what == "sign-out") {
            result_.invocation.action = CtlAction::ListenBrainzSignOut;
            return true;
        }
        if (what != "sign-in")
            return Fail("listenbrainz: give sign-in or sign-out");
        result_.invocation.action = CtlAction::ListenBrainzSignIn;
        std::string& base = result_.invocation.listenBrainzBase;
        // --base is recognised only directly after sign-in.
        if (HasNext() && args_[at_] == "--base") {
            ++at_;
            std::string root, error;
            if (!TakeValue("--base", base))
                return false;
            // Called as a check: root is dropped, and the base is kept as it was typed.
            if (!ListenBrainzApiRoot(base, root, error))
                return Fail("--base: " + error);
        }
        // Whatever else was given may be the token: never echoed, and refused.
        if (HasNext())
            return Fail("sign-in reads the token from standard input, never from the command "
                        "line (the extra argument was not kept)");
        return true;
    }

    bool ReadLastFmCommand() {
        const std::string what = HasNext() ? Lowered(args_[at_++]) : "";
        if (what == "sign-out") {
            result_.invocation.action = CtlAction::LastFmSignOut;
            return true;
        }
        if (what != "sign-in")
            return Fail("lastfm: give sign-in or sign-out");
        result_.invocation.action = CtlAction::LastFmSignIn;
        // Unlike the options of status and history, this one matches in any letter case. Another
        // word here is left for Parse to refuse.
        if (HasNext() && Lowered(args_[at_]) == "--no-browser") {
            ++at_;
            result_.invocation.openBrowser = false;
        }
        return true;
    }

    bool ReadListensCommand() {
        // HasNext() must come first, as it keeps the read of args_[at_++] inside the list.
        if (!HasNext() || Lowered(args_[at_++]) != "status")
            return Fail("listens: give status");
        result_.invocation.action = CtlAction::ListensStatus;
        return true;
    }

    bool TakeTime(const std::string& option, std::int64_t& seconds) {
        std::string text;
        if (!TakeValue(option, text))
            return false;
        return ReadUtcTime(text, seconds) ||
               Fail(option + ": '" + text +
                    "' is no time (YYYY-MM-DD, YYYY-MM-DDTHH:MM[:SS] in UTC, or seconds since "
                    "1970)");
    }

    bool ReadEncoding(const std::string& option, TextEncoding& encoding) {
        std::string name;
        if (!TakeValue(option, name))
            return false;
        // Lowered before the comparison, so UTF-8 is accepted too; the error then quotes the
        // lowered name.
        name = Lowered(name);
        if (name == "utf-8")
            encoding = TextEncoding::Utf8;
        else if (name == "utf-16")
            encoding = TextEncoding::Utf16;
        else
            return Fail("--encoding: '" + name + "' is neither utf-8 nor utf-16");
        return true;
    }

    // --json stands alone, while --format takes the next argument as its format text.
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

    // A reference, not a copy: the list must outlive the parser.
    const std::vector<std::string>& args_;
    size_t at_ = 0;
    ParsedCommandLine result_;
};

} // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    // The parser is a temporary that lives until the result has been returned by value, within the
    // life of args.
    return Parser(args).Parse();
}
