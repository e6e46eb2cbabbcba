// The three forms in which `status` prints: one `name: value` line per field, one JSON object,
// or the user's own template. Each text ends with a newline.
#pragma once

#include "PlayerStatus.h"
#include "StatusFields.h"

#include <string>
#include <vector>

// A piece of a --format template: literal text, then the field it names (or none at the end).
struct FormatPiece {
    std::string literal;
    const StatusField* field = nullptr;
};

// Splits a template of `{name}` fields and literal text, `{{` and `}}` standing for braces.
// False, with a message in `error`, for an unknown field or a brace that is not closed.
bool ParseFormat(const std::string& format, std::vector<FormatPiece>& pieces, std::string& error);

enum class StatusStyle { Lines, Json, Format };

struct StatusStyleChoice {
    StatusStyle style = StatusStyle::Lines;
    std::vector<FormatPiece> format; // for StatusStyle::Format
};

// The status in the chosen form. Without a status (no player answering) every field is empty,
// null in JSON.
std::string RenderStatus(const StatusStyleChoice& choice, const PlayerStatus* status);
