// A listen as every JSON answer of the history shows it (quavera-ctl history --json, the web
// front's /api/history): its time in seconds and in UTC text, its texts, lengths and file.
#pragma once

#include "Listen.h"

#include <nlohmann/json.hpp>

nlohmann::ordered_json ListenObject(const Listen& listen);
