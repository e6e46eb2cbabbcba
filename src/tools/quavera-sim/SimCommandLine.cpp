/*
 * Turns the process arguments into SimOptions. ProcessArguments gets them from Windows, and
 * ParseCommandLine walks through them with an ArgumentReader, from which ReadOption takes as many
 * values as an option needs. A bad option does not end the parsing: it leaves a message in
 * problems, and its setting keeps the earlier value.
 */
#include "SimCommandLine.h"

#include <windows.h>

#include <shellapi.h>

#include <cwchar>

namespace {

constexpr unsigned MAX_HANG_AT_START_MS = 600000;
constexpr int MAX_DRIVES = 26;

std::string Narrow(const std::wstring& text) {
    std::string narrow;
    for (wchar_t c : text)
        narrow += c < 0x80 ? static_cast<char>(c) : '?';
    return narrow;
}

bool ParseInt(const std::wstring& text, long low, long high, long& value) {
    if (text.empty())
        return false;
    wchar_t* end = nullptr;
    // wcstol stops at the first character it cannot use, so "12x" fails the test on end. An
    // overflowing number comes back as the limit of long, outside the ranges used here.
    long parsed = std::wcstol(text.c_str(), &end, 10);
    if (*end != L'\0' || parsed < low || parsed > high)
        return false;
    value = parsed;
    return true;
}

bool ParseVersion(const std::wstring& text, PlayerVersion& version) {
    int major = 0, minor = 0, build = 0;
    wchar_t rest = 0;
    // The %lc catches anything after the third number: "5.1.10" fills three fields and passes,
    // "5.1.10b" fills four and is refused.
    if (std::swscanf(text.c_str(), L"%d.%d.%d%lc", &major, &minor, &build, &rest) != 3)
        return false;
    version = PlayerVersion{major, minor, build};
    return true;
}

bool ParseDrives(const std::wstring& text, std::string& drives) {
    std::string letters;
    for (wchar_t c : text) {
        wchar_t upper = (c >= L'a' && c <= L'z') ? c - L'a' + L'A' : c;
        if (upper < L'A' || upper > L'Z')
            return false;
        // Repeats are dropped and the order is kept, so "dDe" gives "DE". An empty text is
        // accepted and means no drives.
        if (letters.find(static_cast<char>(upper)) == std::string::npos)
            letters += static_cast<char>(upper);
    }
    if (letters.size() > MAX_DRIVES)
        return false;
    drives = letters;
    return true;
}

class ArgumentReader {
public:
    explicit ArgumentReader(const std::vector<std::wstring>& args) : args_(args) {}
    bool AtEnd() const { return next_ >= args_.size(); }
    // Must not be called at the end; callers test AtEnd first.
    const std::wstring& Take() { return args_[next_++]; }
    bool TakeValue(std::wstring& value) {
        if (AtEnd())
            return false;
        value = Take();
        return true;
    }

private:
    const std::vector<std::wstring>& args_;
    size_t next_ = 0;
};

bool ReadOption(const std::wstring& name, ArgumentReader& reader, SimOptions& options) {
    std::wstring value, second;
    long number = 0, number2 = 0;
    if (name == L"--hidden") {
        options.hidden = true;
        return true;
    }
    if (name == L"--log")
        return reader.TakeValue(options.logPath);
    if (name == L"--playlist")
        return reader.TakeValue(options.playListPath);
    if (name == L"--version")
        return reader.TakeValue(value) && ParseVersion(value, options.version);
    if (name == L"--drives")
        return reader.TakeValue(value) && ParseDrives(value, options.drives);
    if (name == L"--hang-at-start") {
        if (!reader.TakeValue(value) || !ParseInt(value, 0, MAX_HANG_AT_START_MS, number))
            return false;
        options.hangAtStartMs = static_cast<unsigned>(number);
        return true;
    }
    if (name == L"--pos") {
        // Both numbers are checked before options is touched, so a bad second one does not leave
        // half a position. Values already taken stay used up and are not read again as a play-list
        // path.
        if (!reader.TakeValue(value) || !reader.TakeValue(second) ||
            !ParseInt(value, -32000, 32000, number) || !ParseInt(second, -32000, 32000, number2))
            return false;
        options.hasPosition = true;
        options.x = static_cast<int>(number);
        options.y = static_cast<int>(number2);
        return true;
    }
    return false;
}

} // namespace

SimOptions ParseCommandLine(const std::vector<std::wstring>& args) {
    SimOptions options;
    ArgumentReader reader(args);
    while (!reader.AtEnd()) {
        std::wstring argument = reader.Take();
        // Searching at position 0 only makes rfind a test for the prefix. An argument without it
        // is a play-list path, and a later path replaces an earlier one.
        if (argument.rfind(L"--", 0) != 0) {
            options.playListPath = argument;
            continue;
        }
        if (!ReadOption(argument, reader, options))
            options.problems.push_back("command line: ignored " + Narrow(argument) +
                                       " (unknown option or bad value)");
    }
    return options;
}

std::vector<std::wstring> ProcessArguments() {
    std::vector<std::wstring> args;
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (argv == nullptr)
        return args;
    for (int i = 1; i < count; ++i)
        args.push_back(argv[i]);
    // One LocalFree releases the array and its strings, so they are copied first.
    LocalFree(argv);
    return args;
}
