// What a request may reach: its route, and the checks every request passes first (its framing,
// the Host it names, the token, its Origin, the method and the body's type). Plain functions of
// the request's header section and the server's identity, so that they are tested and fuzzed
// on their own.
#pragma once

#include "HttpTypes.h"
#include "Pages.h"

#include <string>
#include <vector>

enum class Route {
    Status,
    Cover,
    Tracks,
    Drives,
    Version,
    Command,
    Events,
    Pairing,
    NewKey,
    History,
    HistoryTop,
    Page
};

struct ServerIdentity {
    // The names a Host header may give (lower case): the listening address, "localhost" and
    // the machine's own names. The address a connection arrived at is accepted as well.
    std::vector<std::string> hostNames;
    unsigned short port = 0;
    std::string token;     // empty: none is needed (loopback)
    std::string tokenFile; // UTF-8, where a new key is kept; empty: the usual file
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

// The pairing page and its API show and change the key, so they exist only on a server that
// needs one (it listens on the network), and only for a browser on this computer (a peer on a
// loopback address or on the address the connection arrived at): any other peer gets 404,
// whatever it shows.
Verdict JudgeRequest(const Request& request, const ServerIdentity& identity,
                     const std::string& arrivalAddress, bool fromThisComputer = false);

// Whether the path is one of the pairing page's, which only this computer may have.
bool IsPairingPath(std::string_view path);

// Whether the path is served without the token: what a phone's home screen fetches without the
// cookie (the manifest and icons) and the style sheet, none of which tells about the player.
bool IsPublicPath(std::string_view path);

// The host name of a Host header in lower case, brackets of an IPv6 address removed, and its
// port (80 when none is given). False when it is malformed.
bool SplitHost(std::string_view host, std::string& name, unsigned& port);
