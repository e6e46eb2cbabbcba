/*
 * Builds the API's small JSON answers and reads a command body into a request. The answers keep
 * their members in the order written here, as ordered_json does, and JsonText turns them into
 * text. A command is checked in steps, its shape, its member names, then its value; launch is
 * settled here, and other names go to MakeNamedAction.
 */
#include "ApiJson.h"

#include "JsonBody.h"
#include "JsonText.h"
#include "Refuse.h"
#include "StatusFields.h"
#include "TextHelpers.h"

namespace {

using Json = nlohmann::ordered_json;

// A value as quavera-ctl would have it on its command line.
bool ValueText(const Json& value, std::string& text, std::string& error) {
    // 5 and "5" both give the text 5; 1.5, true and null are refused.
    if (value.is_string())
        text = value.get<std::string>();
    else if (value.is_number_integer())
        text = value.dump();
    else
        return Refuse("\"value\" must be a whole number or a text", error);
    return true;
}

} // namespace

std::string TracksJson(const std::vector<std::string>& tracks) {
    return JsonText(Json{{"tracks", tracks}});
}

std::string DrivesJson(const std::vector<DriveEntry>& drives) {
    // Made an array outright: with no drives a default Json would be null, not [].
    Json list = Json::array();
    for (const DriveEntry& drive : drives)
        list.push_back(Json{{"drive", drive.text}, {"current", drive.current}});
    return JsonText(Json{{"drives", list}});
}

std::string VersionJson(const PlayerStatus& status) {
    return JsonText(Json{{"version", VersionText(status)}});
}

std::string PairingJson(const std::vector<std::string>& addresses, unsigned port,
                        const std::string& key) {
    return JsonText(Json{{"addresses", addresses}, {"port", port}, {"key", key}});
}

std::string ErrorJson(const std::string& reason) {
    return JsonText(Json{{"error", reason}});
}

bool ReadCommandBody(const std::string& body, CommandRequest& request, std::string& error) {
    const Json json = ParsedJsonBody(body);
    if (json.is_discarded() || !json.is_object())
        return Refuse("the body must be a JSON object such as {\"command\": \"next\"}", error);
    // A misspelt "vlaue" is refused here rather than dropped and the command run without it.
    for (const auto& member : json.items())
        if (member.key() != "command" && member.key() != "value")
            return Refuse("unknown member \"" + member.key() + "\"", error);
    const auto command = json.find("command");
    if (command == json.end() || !command->is_string())
        return Refuse("\"command\" must name a command, e.g. \"next\"", error);
    const std::string name = Lowered(command->get<std::string>());
    const auto value = json.find("value");
    std::string valueText;
    if (value != json.end() && !ValueText(*value, valueText, error))
        return false;
    // Clears what an earlier call left, such as launch; the refusals above leave the request
    // untouched.
    request = CommandRequest{};
    if (name == "launch") {
        request.launch = true;
        return value == json.end() || Refuse("launch takes no value", error);
    }
    // A null pointer means no value was given, which differs from an empty text.
    return MakeNamedAction(name, value == json.end() ? nullptr : &valueText, request.action, error);
}
