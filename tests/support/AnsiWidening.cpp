/*
 * Converts in two calls, one that measures the result and one that fills it.
 */
#include "AnsiWidening.h"

#include <windows.h>

std::wstring Widened(const std::string& text) {
    if (text.empty())
        return std::wstring();
    // The length is passed explicitly, so size counts no terminator. A length of 0 is an error to
    // this function, hence the early return above.
    const int size = MultiByteToWideChar(CP_ACP, 0, text.data(), (int)text.size(), nullptr, 0);
    std::wstring wide(size, L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), (int)text.size(), &wide[0], size);
    return wide;
}

std::string Narrowed(const std::wstring& text) {
    if (text.empty())
        return std::string();
    const int size =
        WideCharToMultiByte(CP_ACP, 0, text.data(), (int)text.size(), nullptr, 0, nullptr, nullptr);
    std::string narrow(size, '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), (int)text.size(), &narrow[0], size, nullptr,
                        nullptr);
    return narrow;
}
