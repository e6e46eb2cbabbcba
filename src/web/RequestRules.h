// What a request may reach: its route, and the checks every request passes first (its framing,
// the Host it names, the token, its Origin, the method and the body's type). Plain functions of
// the request's header section and the server's identity, so that they are tested and fuzzed
// on their own.
#pragma once

#include "HttpTypes.h"
#include "Pages.h"

#include <string>
#include <vector>

enum class Route { Status, Cover, Tracks, Drives, Version, Command, Events, Page };

struct ServerIdentity {
    // The names a Host header may give (lower case): the listening address, "localhost" and
    // the machine's own names. The address a connection arrived at is accepted as well.
    std::vector<std::string> hostNames;
    unsigned short port = 0;
    std::string token; // empty: none is needed (loopback)
};

struct Verdict {
    http::status status = http::status::ok; // ok: carry the request out
    std::string reason;                     // one line, for a refusal
    Route route = Route::Page;
    const PageFile* page = nullptr;
    // A page opened with the right ?token=: set the cookie and send the browser on to the
    // address without the token.
    bool setsCookie = false;
    // Where the request ends cannot be trusted: what follows is not read as another request.
    bool closes = false;
};

Verdict JudgeRequest(const Request& request, const ServerIdentity& identity,
                     const std::string& arrivalAddress);

// The host name of a Host header in lower case, brackets of an IPv6 address removed, and its
// port (80 when none is given). False when it is malformed.
bool SplitHost(std::string_view host, std::string& name, unsigned& port);
