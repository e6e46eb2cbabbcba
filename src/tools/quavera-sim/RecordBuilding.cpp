/*
 * Turns texts and drive letters into the byte strings that records carry, with any closing NULs
 * counted in the string's own size.
 */
#include "RecordBuilding.h"

std::string TextPayload(const std::string& text) {
    return std::string(text.c_str(), text.size() + 1);
}

std::string DoubleZeroPayload(const std::vector<std::string>& texts) {
    std::string payload;
    for (const std::string& text : texts)
        payload += TextPayload(text);
    if (texts.empty())
        payload += '\0';
    payload += '\0';
    return payload;
}

std::string DrivesPayload(const std::string& driveLetters) {
    return driveLetters;
}
