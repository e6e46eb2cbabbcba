// The status as one JSON object, the field names and values of StatusFields, numbers as
// numbers: what `quavera-ctl status --json` prints and what the web front serves, written by
// the JSON library as every other answer of the web front is.
#pragma once

#include "PlayerStatus.h"

#include <string>

// The object and a newline; without a status (no player answering) every field is null. A
// byte that is no UTF-8 is replaced (U+FFFD) rather than ending the answer.
std::string StatusJson(const PlayerStatus* status);
