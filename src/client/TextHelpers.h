// Small text helpers the clients share for reading words and numbers a user typed.
// Portable: tested on the host too.
#pragma once

#include <string>
#include <string_view>

// Decimal digits with an optional minus sign; false for anything else or more than 9 digits.
bool ReadInteger(const std::string& text, long& value);

// The text in lower case (ASCII letters only).
std::string Lowered(std::string text);

// The text without the spaces, tabs and carriage returns at either end.
std::string_view Trimmed(std::string_view text);

// The UTF-8 text fit for one line of a line-per-field form: every control character (C0, DEL,
// C1) and the Unicode line and paragraph separators become a space, so that a text read from
// a tag can never start a line of its own.
std::string OneLine(std::string_view text);
