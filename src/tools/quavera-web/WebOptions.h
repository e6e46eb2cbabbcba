// quavera-web's command line:
//   quavera-web [--listen ADDR:PORT] [--token-file FILE] [--interval MS] [--timeout MS]
#pragma once

#include "PlayerFacts.h"

#include <string>
#include <vector>

struct WebOptions {
    std::string address = "127.0.0.1"; // an IP address as written, without brackets
    unsigned short port = 8975;
    std::string tokenFile; // UTF-8; empty: the user's application-data folder
    unsigned intervalMs = PlayerFacts::kRefreshPeriodMs; // how often the player is read
    unsigned timeoutMs = 0; // the bound of each send; 0: the player link's own
    bool help = false;
};

// args excludes the program's name. False with a one-line reason for anything it cannot take.
bool ParseWebOptions(const std::vector<std::string>& args, WebOptions& options, std::string& error);

// Splits "ADDR:PORT" ("[v6]:PORT" for IPv6). False for a missing part, a port outside 1..65535
// or an address that is no IP address.
bool ParseListenAddress(const std::string& text, std::string& address, unsigned short& port);

// Whether connections to that address can come only from this machine.
bool IsLoopbackAddress(const std::string& address);

std::string WebUsage(unsigned defaultTimeoutMs);
