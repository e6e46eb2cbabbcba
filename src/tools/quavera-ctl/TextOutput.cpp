/*
 * Delivers UTF-8 text to a console as wide characters, and to a pipe or file as bytes in the
 * requested encoding.
 */
#include "TextOutput.h"

#include "AnsiText.h"
#include "FileWriting.h"

namespace {

// The text as the bytes of a file in that encoding.
std::string Encoded(const std::string& utf8, TextEncoding encoding) {
    if (encoding == TextEncoding::Utf8)
        return utf8;
    const std::wstring wide = Utf8ToWide(utf8);
    // The byte-order mark comes first, even for an empty text; each unit follows with its low byte
    // first, so "A" (0x0041) becomes 41 00.
    std::string bytes = "\xff\xfe";
    for (const wchar_t unit : wide) {
        bytes += static_cast<char>(unit & 0xff);
        bytes += static_cast<char>((unit >> 8) & 0xff);
    }
    return bytes;
}

bool IsConsole(HANDLE target) {
    DWORD mode = 0;
    // GetConsoleMode fails for a handle that is not a console.
    return GetConsoleMode(target, &mode) != FALSE;
}

} // namespace

bool WriteText(HANDLE target, const std::string& utf8, TextEncoding encoding) {
    // GetStdHandle gives null when the process has no such stream.
    if (target == nullptr || target == INVALID_HANDLE_VALUE)
        return false;
    if (!IsConsole(target))
        return WriteAll(target, Encoded(utf8, encoding));
    const std::wstring wide = Utf8ToWide(utf8);
    DWORD written = 0;
    // An empty text counts as written.
    return wide.empty() ||
           WriteConsoleW(target, wide.data(), (DWORD)wide.size(), &written, nullptr) != FALSE;
}

bool ReplaceFileText(const std::wstring& path, const std::string& utf8, TextEncoding encoding) {
    return ReplaceFileBytes(path, Encoded(utf8, encoding));
}
