#include "TextOutput.h"

#include "AnsiText.h"

#include <algorithm>

namespace {

bool WriteAll(HANDLE file, const std::string& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        DWORD chunk = 0;
        const DWORD wanted = (DWORD)std::min<size_t>(bytes.size() - written, 1 << 20);
        if (!WriteFile(file, bytes.data() + written, wanted, &chunk, nullptr) || chunk == 0)
            return false;
        written += chunk;
    }
    return true;
}

// The text as the bytes of a file in that encoding.
std::string Encoded(const std::string& utf8, TextEncoding encoding) {
    if (encoding == TextEncoding::Utf8)
        return utf8;
    const std::wstring wide = Utf8ToWide(utf8);
    std::string bytes = "\xff\xfe";
    for (const wchar_t unit : wide) {
        bytes += static_cast<char>(unit & 0xff);
        bytes += static_cast<char>((unit >> 8) & 0xff);
    }
    return bytes;
}

bool IsConsole(HANDLE target) {
    DWORD mode = 0;
    return GetConsoleMode(target, &mode) != FALSE;
}

// A reader that has the file open without delete sharing blocks the rename for a moment; the
// tool waits that out rather than leave the old text in place.
constexpr int kRenameAttempts = 50;
constexpr DWORD kRenamePauseMs = 20;

bool RenameOver(const std::wstring& from, const std::wstring& to) {
    for (int attempt = 0; attempt < kRenameAttempts; ++attempt) {
        if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING))
            return true;
        Sleep(kRenamePauseMs);
    }
    return false;
}

} // namespace

bool WriteText(HANDLE target, const std::string& utf8, TextEncoding encoding) {
    if (target == nullptr || target == INVALID_HANDLE_VALUE)
        return false;
    if (!IsConsole(target))
        return WriteAll(target, Encoded(utf8, encoding));
    const std::wstring wide = Utf8ToWide(utf8);
    DWORD written = 0;
    return wide.empty() ||
           WriteConsoleW(target, wide.data(), (DWORD)wide.size(), &written, nullptr) != FALSE;
}

bool ReplaceFileText(const std::wstring& path, const std::string& utf8, TextEncoding encoding) {
    const std::wstring temporary = path + L"." + std::to_wstring(GetCurrentProcessId()) + L".tmp";
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool written = WriteAll(file, Encoded(utf8, encoding));
    CloseHandle(file);
    if (written && RenameOver(temporary, path))
        return true;
    DeleteFileW(temporary.c_str());
    return false;
}
