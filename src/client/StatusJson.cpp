/*
 * Walks StatusFields in its order, turns each value into a null, number or string, and passes the
 * object to JsonText; ordered_json keeps that order.
 */
#include "StatusJson.h"

#include "JsonText.h"
#include "StatusFields.h"

namespace {

using Json = nlohmann::ordered_json;

Json ValueJson(const FieldValue& value) {
    if (value.isNull)
        return Json(nullptr);
    return value.isNumber ? Json(value.number) : Json(value.jsonText);
}

} // namespace

std::string StatusJson(const PlayerStatus* status) {
    Json object = Json::object();
    for (const StatusField& field : StatusFields())
        object[field.name] = status ? ValueJson(field.read(*status)) : Json(nullptr);
    return JsonText(object);
}
