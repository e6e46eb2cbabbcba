/*
 * Reads one line from standard input into a working string, trims it into the caller's string and
 * zeroes the working one. Whether GetConsoleMode accepts the handle picks the path: a prompted
 * console line, or bytes from a pipe or file without a prompt.
 */
#include "TokenInput.h"

#include "AnsiText.h"
#include "TextHelpers.h"
#include "TextOutput.h"

#include <windows.h>

namespace {

// Longer than any token; what goes beyond is not read.
constexpr DWORD kMaxLineChars = 4096;

bool ReadConsoleLine(HANDLE input, DWORD mode, const std::string& prompt, std::string& line) {
    // The prompt goes to the error stream, so it stays out of redirected standard output.
    WriteError(prompt);
    SetConsoleMode(input, (mode | ENABLE_LINE_INPUT) & ~ENABLE_ECHO_INPUT);
    std::wstring wide(kMaxLineChars, L'\0');
    DWORD got = 0;
    const bool read = ReadConsoleW(input, &wide[0], kMaxLineChars, &got, nullptr);
    // Restored whether or not the read succeeded; otherwise the console would stay without echo
    // after the program ends.
    SetConsoleMode(input, mode);
    // The user's Enter was not echoed either, so the cursor is moved on here.
    WriteError("\n");
    wide.resize(read ? got : 0);
    line = WideToUtf8(wide);
    SecureZeroMemory(&wide[0], wide.size() * sizeof(wchar_t));
    return read;
}

bool ReadPipedLine(HANDLE input, std::string& line) {
    char byte = 0;
    DWORD got = 0;
    // One byte per call, so nothing after the newline is consumed.
    while (line.size() < kMaxLineChars && ReadFile(input, &byte, 1, &got, nullptr) && got == 1) {
        if (byte == '\n')
            return true;
        line += byte;
    }
    return !line.empty() || GetLastError() == ERROR_BROKEN_PIPE || got == 0;
}

} // namespace

bool ReadSecretLine(const std::string& prompt, std::string& secret, std::string& error) {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    std::string line;
    DWORD mode = 0;
    const bool read = input != nullptr && input != INVALID_HANDLE_VALUE &&
                      (GetConsoleMode(input, &mode) ? ReadConsoleLine(input, mode, prompt, line)
                                                    : ReadPipedLine(input, line));
    if (!read) {
        error = "standard input could not be read";
        return false;
    }
    secret = std::string(Trimmed(line));
    SecureZeroMemory(&line[0], line.size());
    if (secret.empty()) {
        error = "no token on standard input (paste it, or pipe it in)";
        return false;
    }
    return true;
}
