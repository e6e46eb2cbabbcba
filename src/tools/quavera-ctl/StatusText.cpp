#include "StatusText.h"

#include <cstdio>

namespace {

FieldValue ValueOf(const StatusField& field, const PlayerStatus* status) {
    return status ? field.read(*status) : FieldValue{};
}

std::string Lines(const PlayerStatus* status) {
    std::string text;
    for (const StatusField& field : StatusFields())
        text += std::string(field.name) + ": " + ValueOf(field, status).text + "\n";
    return text;
}

std::string Json(const PlayerStatus* status) {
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

std::string Formatted(const std::vector<FormatPiece>& pieces, const PlayerStatus* status) {
    std::string text;
    for (const FormatPiece& piece : pieces) {
        text += piece.literal;
        if (piece.field)
            text += ValueOf(*piece.field, status).text;
    }
    return text + "\n";
}

} // namespace

bool ParseFormat(const std::string& format, std::vector<FormatPiece>& pieces, std::string& error) {
    pieces.assign(1, FormatPiece{});
    for (size_t at = 0; at < format.size(); ++at) {
        const char c = format[at];
        const bool doubled = at + 1 < format.size() && format[at + 1] == c;
        if ((c == '{' || c == '}') && doubled) {
            pieces.back().literal += c;
            ++at;
        } else if (c == '}') {
            error = "a '}' in the format must be written '}}'";
            return false;
        } else if (c == '{') {
            const size_t close = format.find('}', at + 1);
            if (close == std::string::npos) {
                error = "a '{' in the format is not closed (write '{{' for a brace)";
                return false;
            }
            const std::string name = format.substr(at + 1, close - at - 1);
            const StatusField* field = FindStatusField(name);
            if (!field) {
                error = "unknown field '{" + name + "}'; the fields are " + StatusFieldNames();
                return false;
            }
            pieces.back().field = field;
            pieces.push_back(FormatPiece{});
            at = close;
        } else {
            pieces.back().literal += c;
        }
    }
    return true;
}

std::string RenderStatus(const StatusStyleChoice& choice, const PlayerStatus* status) {
    switch (choice.style) {
    case StatusStyle::Json:
        return Json(status);
    case StatusStyle::Format:
        return Formatted(choice.format, status);
    case StatusStyle::Lines:
        break;
    }
    return Lines(status);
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
