// Conversions between the player's texts (the system's ANSI code page), UTF-8 and UTF-16.
#pragma once

#include <string>

std::string AnsiToUtf8(const std::string& ansi);
std::wstring Utf8ToWide(const std::string& utf8);
std::string WideToUtf8(const std::wstring& wide);
