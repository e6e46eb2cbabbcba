// Texts between the ANSI code page and UTF-16, converted as the A functions of Windows convert
// them, for paths and command lines handed to the W functions.
#pragma once
#include <string>

std::wstring Widened(const std::string& text);
std::string Narrowed(const std::wstring& text);
