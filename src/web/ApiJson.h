// The JSON bodies of the API other than the status (which is StatusJson, as quavera-ctl prints
// it) and the command body it takes.
#pragma once

#include "NamedActions.h"
#include "PlayerStatus.h"

#include <string>
#include <vector>

// {"tracks":["…", …]}: entry N of the list plays with {"command":"play","value":N}.
std::string TracksJson(const std::vector<std::string>& tracks);

// {"drives":[{"drive":"C:","current":false}, …]}
std::string DrivesJson(const std::vector<DriveEntry>& drives);

// {"version":"5.1.10"}
std::string VersionJson(const PlayerStatus& status);

// {"addresses":["192.168.1.5", …],"port":8975,"key":"…"}: what the pairing page shows, the
// address a phone should use first.
std::string PairingJson(const std::vector<std::string>& addresses, unsigned port,
                        const std::string& key);

// {"error":"…"}
std::string ErrorJson(const std::string& reason);

// What a command body asks for: starting the player's program, or one of its actions.
struct CommandRequest {
    bool launch = false;
    PlayerAction action;
};

// Reads {"command": NAME} or {"command": NAME, "value": V}, V a whole number or a text, with
// the names, values and ranges of quavera-ctl. False with a one-line reason for anything else,
// so that nothing is sent for it.
bool ReadCommandBody(const std::string& body, CommandRequest& request, std::string& error);
