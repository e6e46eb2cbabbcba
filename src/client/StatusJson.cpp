#include "StatusJson.h"

#include "StatusFields.h"

#include <cstdio>

std::string StatusJson(const PlayerStatus* status) {
    std::string text = "{";
    for (const StatusField& field : StatusFields()) {
        if (text.size() > 1)
            text += ",";
        text += JsonString(field.name) + ":";
        if (!status) {
            text += "null";
            continue;
        }
        const FieldValue value = field.read(*status);
        text += value.isNumber ? value.text : JsonString(value.text);
    }
    return text + "}\n";
}

std::string JsonString(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        switch (c) {
        case '"':
            quoted += "\\\"";
            break;
        case '\\':
            quoted += "\\\\";
            break;
        case '\n':
            quoted += "\\n";
            break;
        case '\r':
            quoted += "\\r";
            break;
        case '\t':
            quoted += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
                quoted += escaped;
            } else {
                quoted += c;
            }
        }
    }
    return quoted + "\"";
}
