// A request's JSON body, read strictly: one JSON value and nothing after it but white space,
// and no object that names a member twice. The JSON library alone would take a NUL as the end
// of its input (carrying out what comes before it) and the last of two members of one name.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

// The value, or a discarded one (is_discarded()) for a body that is not exactly one.
nlohmann::ordered_json ParsedJsonBody(const std::string& body);
