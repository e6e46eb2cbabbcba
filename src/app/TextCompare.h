// The panel's one text comparison: case-insensitive, character by character in the ANSI code
// page (a double-byte character is one unit), as the run-time's multibyte functions do it.
#pragma once
#include <mbstring.h>

inline bool SameTextIgnoringCase(const char* a, const char* b) {
    return _mbsicmp(reinterpret_cast<const unsigned char*>(a),
                    reinterpret_cast<const unsigned char*>(b)) == 0;
}
