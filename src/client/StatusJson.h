// The status as one JSON object, the field names and values of StatusFields, numbers as
// numbers: what `quavera-ctl status --json` prints and what the web front serves.
#pragma once

#include "PlayerStatus.h"

#include <string>

// The object and a newline; without a status (no player answering) every field is null.
std::string StatusJson(const PlayerStatus* status);

// The text as a JSON string, quotes included.
std::string JsonString(const std::string& text);
