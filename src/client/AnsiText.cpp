/*
 * Converts text between code pages with UTF-16 as the middle step, so ANSI reaches UTF-8 through
 * ToWide and then WideToUtf8. Each conversion calls the Windows function twice, first for the size
 * and then to fill a string of that size.
 */
#include "AnsiText.h"

#include <windows.h>

namespace {

std::wstring ToWide(UINT codePage, const std::string& text) {
    // The Windows function fails on a length of 0, so empty text is answered here.
    if (text.empty())
        return std::wstring();
    // The explicit length means that no terminating null is counted in the size.
    const int size = MultiByteToWideChar(codePage, 0, text.data(), (int)text.size(), nullptr, 0);
    std::wstring wide(size, L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), (int)text.size(), &wide[0], size);
    return wide;
}

} // namespace

std::string AnsiToUtf8(const std::string& ansi) {
    return WideToUtf8(ToWide(CP_ACP, ansi));
}

std::wstring Utf8ToWide(const std::string& utf8) {
    return ToWide(CP_UTF8, utf8);
}

std::string WideToUtf8(const std::wstring& wide) {
    if (wide.empty())
        return std::string();
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), (int)wide.size(), nullptr, 0,
                                         nullptr, nullptr);
    std::string utf8(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), (int)wide.size(), &utf8[0], size, nullptr,
                        nullptr);
    return utf8;
}
