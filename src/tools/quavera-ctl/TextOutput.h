// Where the tool's texts go. Texts are UTF-8 inside the tool; a console receives them as
// Unicode, anything else (a pipe, a redirected file) as UTF-8 bytes.
#pragma once

#include "TextEncoding.h"

#include <windows.h>

#include <string>

// False when the text could not be written (a closed pipe, a full disk).
bool WriteText(HANDLE target, const std::string& utf8, TextEncoding encoding = TextEncoding::Utf8);

inline bool WriteOut(const std::string& utf8, TextEncoding encoding = TextEncoding::Utf8) {
    return WriteText(GetStdHandle(STD_OUTPUT_HANDLE), utf8, encoding);
}
inline bool WriteError(const std::string& utf8) {
    return WriteText(GetStdHandle(STD_ERROR_HANDLE), utf8);
}

// Replaces the file's whole content at once (ReplaceFileBytes), in the encoding.
bool ReplaceFileText(const std::wstring& path, const std::string& utf8,
                     TextEncoding encoding = TextEncoding::Utf8);
