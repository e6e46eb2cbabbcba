// Whole files read and written by the end-to-end suites.
#pragma once

#include <string>

// The whole content of a file, or empty when it cannot be read.
std::string ReadWholeFile(const std::wstring& path);
// The same, false when the file could not be opened.
bool TryReadWholeFile(const std::wstring& path, std::string& text);

// Writes the bytes to the file, replacing it.
bool WriteWholeFile(const std::wstring& path, const std::string& bytes);
