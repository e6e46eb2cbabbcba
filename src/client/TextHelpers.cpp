/*
 * Parses and cleans short texts without changing the caller's copy. OneLine walks its text from
 * the front, asking LineBreakingAt at each step how many bytes to replace.
 */
#include "TextHelpers.h"

#include <cctype>

bool ReadInteger(const std::string& text, long& value) {
    // For "-12" this gives 2, so the search below starts at index 1, past the sign; a lone "-"
    // gives 0 and is refused.
    const size_t digits = text.size() - (text.rfind('-', 0) == 0 ? 1 : 0);
    if (digits == 0 || digits > 9 ||
        text.find_first_not_of("0123456789", text.size() - digits) != std::string::npos)
        return false;
    // Nine digits reach at most 999999999, which fits a 32-bit long, so stol cannot throw here.
    value = std::stol(text);
    return true;
}

std::string Lowered(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string_view Trimmed(std::string_view text) {
    const char* blanks = " \t\r";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

namespace {

// The byte count of the line-breaking character that starts the text, 0 when there is none.
size_t LineBreakingAt(std::string_view text) {
    const unsigned char first = static_cast<unsigned char>(text[0]);
    if (first < 0x20 || first == 0x7f)
        return 1;
    const auto byte = [&](size_t at) {
        // A sequence cut off by the end reads as 0 and so matches no range.
        return at < text.size() ? static_cast<unsigned char>(text[at]) : 0;
    };
    if (first == 0xc2 && byte(1) >= 0x80 && byte(1) <= 0x9f)
        return 2; // U+0080..U+009F, NEL among them
    if (first == 0xe2 && byte(1) == 0x80 && (byte(2) == 0xa8 || byte(2) == 0xa9))
        return 3; // U+2028, U+2029
    return 0;
}

} // namespace

std::string OneLine(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    while (!text.empty()) {
        const size_t breaking = LineBreakingAt(text);
        line += breaking ? std::string_view(" ") : text.substr(0, 1);
        text.remove_prefix(breaking ? breaking : 1);
    }
    return line;
}
