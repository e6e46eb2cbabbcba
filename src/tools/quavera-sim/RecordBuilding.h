// Byte forms of the copy-data records the player sends.
#pragma once

#include <string>
#include <vector>

// A text followed by its NUL.
std::string TextPayload(const std::string& text);

// Each text followed by a NUL, then one more NUL; an empty list is two NULs.
std::string DoubleZeroPayload(const std::vector<std::string>& texts);

// One byte per drive letter, no separator, no terminator.
std::string DrivesPayload(const std::string& driveLetters);
