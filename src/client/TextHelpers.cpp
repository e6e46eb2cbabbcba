/*
 * Parses short integers, lowers case and trims blanks, for input that may be malformed or empty.
 */
#include "TextHelpers.h"

#include <cctype>

bool ReadInteger(const std::string& text, long& value) {
    // The minus is not counted: "-12" has 2 digits, while "-" has 0 and is refused.
    const size_t digits = text.size() - (text.rfind('-', 0) == 0 ? 1 : 0);
    if (digits == 0 || digits > 9 ||
        text.find_first_not_of("0123456789", text.size() - digits) != std::string::npos)
        return false;
    // Cannot throw: at most nine digits, up to 999999999, fit a 32-bit long.
    value = std::stol(text);
    return true;
}

std::string Lowered(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The result points into the caller's text, which must outlive it.
std::string_view Trimmed(std::string_view text) {
    const char* blanks = " \t\r";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}
