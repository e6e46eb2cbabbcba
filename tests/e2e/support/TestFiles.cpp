/*
 * Files are opened in binary mode, so line ends and other bytes pass unchanged and can be compared
 * exactly.
 */
#include "TestFiles.h"

#include <cstdio>

std::string ReadWholeFile(const std::wstring& path) {
    std::string text;
    TryReadWholeFile(path, text);
    return text;
}

bool TryReadWholeFile(const std::wstring& path, std::string& text) {
    // Cleared first, so a failed open leaves no earlier text behind.
    text.clear();
    std::FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file)
        return false;
    char chunk[4096];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        text.append(chunk, got);
    std::fclose(file);
    return true;
}

bool WriteWholeFile(const std::wstring& path, const std::string& bytes) {
    std::FILE* file = _wfopen(path.c_str(), L"wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first so that the file is closed after a short write too, and a failed flush
    // counts as a failure.
    return std::fclose(file) == 0 && written;
}
