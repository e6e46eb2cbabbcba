#include "JsonBody.h"

#include <set>
#include <vector>

using Json = nlohmann::ordered_json;

nlohmann::ordered_json ParsedJsonBody(const std::string& body) {
    // A NUL can stand nowhere in a JSON text, not even inside a string.
    if (body.find('\0') != std::string::npos)
        return Json(Json::value_t::discarded);
    std::vector<std::set<std::string>> names; // of each object being read, innermost last
    bool repeated = false;
    Json json = Json::parse(
        body,
        [&names, &repeated](int, Json::parse_event_t event, Json& parsed) {
            if (event == Json::parse_event_t::object_start)
                names.emplace_back();
            else if (event == Json::parse_event_t::object_end)
                names.pop_back();
            else if (event == Json::parse_event_t::key)
                repeated = !names.back().insert(parsed.get<std::string>()).second || repeated;
            return true;
        },
        false);
    return repeated ? Json(Json::value_t::discarded) : json;
}
