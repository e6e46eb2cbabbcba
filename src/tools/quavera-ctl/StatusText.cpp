/*
 * Turns a player's status, or a null pointer for no status, into the text that is printed.
 * ParseFormat resolves the names in a template to field pointers once, so rendering only walks the
 * pieces and looks nothing up. Lines and templates read their values through TextOf, which gives
 * an empty text without a status; JSON is left to StatusJson.
 */
#include "StatusText.h"

#include "StatusJson.h"
#include "TextHelpers.h"

namespace {

// A field's text on one line, whatever the player or a tag put in it.
std::string TextOf(const StatusField& field, const PlayerStatus* status) {
    return status ? OneLine(field.read(*status).text) : std::string();
}

std::string Lines(const PlayerStatus* status) {
    std::string text;
    for (const StatusField& field : StatusFields())
        text += std::string(field.name) + ": " + TextOf(field, status) + "\n";
    return text;
}

std::string Formatted(const std::vector<FormatPiece>& pieces, const PlayerStatus* status) {
    std::string text;
    for (const FormatPiece& piece : pieces) {
        text += piece.literal;
        if (piece.field)
            text += TextOf(*piece.field, status);
    }
    return text + "\n";
}

} // namespace

// Scans left to right, testing doubled braces first: `{{{name}}}` gives the literal `{` with the
// field, then a last piece with the literal `}` and no field. After a failure, pieces holds what
// was parsed so far.
bool ParseFormat(const std::string& format, std::vector<FormatPiece>& pieces, std::string& error) {
    // One piece always exists, so back() is valid from the start; an empty format renders as a
    // bare newline.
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
            // The loop's own increment then steps past the closing brace.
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
        return StatusJson(status);
    case StatusStyle::Format:
        return Formatted(choice.format, status);
    case StatusStyle::Lines:
        break;
    }
    return Lines(status);
}
