/*
 * An indent of -1 keeps the value on one line, which the newline ends.
 */
#include "JsonText.h"

std::string JsonText(const nlohmann::ordered_json& json) {
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}
