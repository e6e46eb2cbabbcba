// How every JSON answer of the tools is written: compact, member order kept, and a byte that is
// no UTF-8 (a player's text in another code page) replaced by U+FFFD rather than ending the
// answer. Needs the JSON library on the include path.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

// The text of the value and a newline.
std::string JsonText(const nlohmann::ordered_json& json);
