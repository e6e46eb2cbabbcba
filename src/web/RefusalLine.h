// The refusal log: one line per refused request. What a client sent is written with its control
// characters as escapes, so that it can neither start a made-up line of its own nor reach a
// terminal as a control sequence.
#pragma once

#include <string>
#include <string_view>

// "refused STATUS REQUEST from PEER: REASON", without a line end.
std::string RefusalLine(const std::string& peer, const std::string& request, unsigned status,
                        const std::string& reason);

// The text with \n, \r, \t and the backslash as such escapes, the other C0 controls and DEL as
// \xNN and the C1 controls (in UTF-8) as \u00NN; everything else as it is.
std::string EscapedControls(std::string_view text);
