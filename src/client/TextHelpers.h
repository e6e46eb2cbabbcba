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
