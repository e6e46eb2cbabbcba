// A strict reader for one JSON object whose values are strings, numbers or null, the shape of
// `quavera-ctl status --json`. Anything that is not valid JSON is refused.
#pragma once

#include <map>
#include <string>

struct JsonValue {
    enum Kind { String, Number, Null } kind = Null;
    std::string text; // the decoded string (UTF-8), or the number as written
};

// False, with the place of the fault in `error`, for anything but such an object followed by
// nothing but white space. Repeated names are refused too.
bool ParseFlatJsonObject(const std::string& json, std::map<std::string, JsonValue>& fields,
                         std::string& error);
