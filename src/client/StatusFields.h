// The named fields of a player's status, as the tools print them (`quavera-ctl status`, the web
// front). The text formats show the panel's texts; JSON gives the words the commands take, so a
// value read can be sent back as it is.
#pragma once

#include "PlayerStatus.h"

#include <string>
#include <vector>

struct FieldValue {
    bool isNull = false; // unknown: null in JSON, empty in the text formats
    bool isNumber = false;
    long long number = 0;
    std::string text;     // the value as the text formats print it; digits for a number
    std::string jsonText; // the text in JSON: for a mode the word its command takes ("off"),
                          // where the text formats show the panel's ("No Repeat")
};

struct StatusField {
    const char* name;
    FieldValue (*read)(const PlayerStatus&);
};

// Every field, in the order `status` prints them.
const std::vector<StatusField>& StatusFields();

// The field of that name, or null.
const StatusField* FindStatusField(const std::string& name);

// The field names separated by ", ", for messages and the usage.
std::string StatusFieldNames();

// The version as major.minor.build.
std::string VersionText(const PlayerStatus& s);

// Milliseconds as m:ss, or h:mm:ss from an hour on; a negative time reads as 0:00.
std::string TimeText(int milliseconds);
