/*
 * Formats in two passes: the first only measures, the second writes into a buffer of that size
 * plus the terminator; a formatting error gives an empty string.
 */
#include "TextFormat.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    // Measuring uses up the first argument list, so the second pass needs its own copy.
    va_copy(again, args);
    int size = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::vector<char> text(size > 0 ? size + 1 : 1, '\0');
    if (size > 0)
        std::vsnprintf(text.data(), text.size(), format, again);
    va_end(again);
    return text.data();
}
