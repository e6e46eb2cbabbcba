/*
 * Decides from a request's header section whether it is carried out or refused, and to what it
 * leads. JudgeRequest runs the checks in a fixed order and returns at the first that fails:
 * framing, Host, pairing paths, token, Origin, route, method and body type. The helpers before it
 * each answer one of these questions and keep no state, so the result depends only on the
 * arguments and the constant tables. A request that passes leaves with status ok, its route and,
 * for a page, the file to serve.
 */
#include "RequestRules.h"

#include "AccessToken.h"
#include "TextHelpers.h"

#include <algorithm>

namespace {

// Paths are matched whole, so "/api/history" and "/api/history/top" do not shadow each other and
// their order does not matter.
struct ApiRoute {
    std::string_view path;
    Route route;
};
constexpr ApiRoute kApiRoutes[] = {
    {"/api/status", Route::Status},          {"/api/cover", Route::Cover},
    {"/api/tracks", Route::Tracks},          {"/api/drives", Route::Drives},
    {"/api/version", Route::Version},        {"/api/command", Route::Command},
    {"/api/events", Route::Events},          {"/api/pairing", Route::Pairing},
    {"/api/new-key", Route::NewKey},         {"/api/history", Route::History},
    {"/api/history/top", Route::HistoryTop},
};

constexpr std::string_view kPairingPaths[] = {"/pair", "/pair.js", "/qrcode.js", "/api/pairing",
                                              "/api/new-key"};

constexpr std::string_view kPublicPaths[] = {"/manifest.webmanifest", "/icon-192.png",
                                             "/icon-512.png", "/apple-touch-icon.png",
                                             "/style.css"};

// What a browser shows when a page is opened with no key or an old one.
constexpr std::string_view kUnpairedPage = "/unpaired.html";

// The shared lowering, for the views the HTTP library gives.
std::string Lower(std::string_view text) {
    return Lowered(std::string(text));
}

// Route stays Page, page null and closes false unless the caller sets them afterwards.
Verdict Refused(http::status status, std::string reason) {
    Verdict verdict;
    verdict.status = status;
    verdict.reason = std::move(reason);
    return verdict;
}

// The only transfer coding taken is chunked, alone: with any other the request's end is
// uncertain (the parser would take a Content-Length beside it), and nothing here decodes one.
bool HasOtherTransferCoding(const Request& request) {
    // Header lines are counted, then the single value is compared whole: "Chunked" passes, while
    // "gzip, chunked" or two lines of "chunked" do not.
    const size_t codings = request.count(http::field::transfer_encoding);
    return codings > 1 ||
           (codings == 1 && Lower(Trimmed(request[http::field::transfer_encoding])) != "chunked");
}

// The port must match as well. A Host without one counts as port 80, so a server on 8080 takes
// "localhost:8080" and refuses "localhost".
bool NamesThisServer(const Request& request, const ServerIdentity& identity,
                     const std::string& arrivalAddress) {
    const auto host = request.find(http::field::host);
    std::string name;
    unsigned port = 0;
    if (host == request.end() || !SplitHost(host->value(), name, port) || port != identity.port)
        return false;
    return name == Lower(arrivalAddress) ||
           std::find(identity.hostNames.begin(), identity.hostNames.end(), name) !=
               identity.hostNames.end();
}

// A browser names the page's origin on every request a script makes across sites; this
// server's own pages have http://<Host>.
bool ComesFromThisServer(const Request& request) {
    // Programs other than browsers, and ordinary page navigation, usually send no Origin, so its
    // absence passes. An Origin of "null" matches no host and is refused.
    const auto origin = request.find(http::field::origin);
    if (origin == request.end())
        return true;
    return Lower(origin->value()) == "http://" + Lower(request[http::field::host]);
}

// True when the token came in the Authorization header, a cookie or the address. setsCookie
// becomes true only when the address alone held it, so a browser that already has the cookie is
// not sent through the redirect again. It is left untouched on the early return and must come in
// as false.
bool ShowsToken(const Request& request, const std::string& token, bool& setsCookie) {
    bool shown = SameToken(BearerToken(request[http::field::authorization]), token);
    const auto cookies = request.equal_range(http::field::cookie);
    // A request may carry several Cookie headers, and the token may be in any of them.
    for (auto cookie = cookies.first; cookie != cookies.second; ++cookie)
        shown = CookiesHoldToken(cookie->value(), token) || shown;
    if (shown)
        return true;
    setsCookie = SameToken(QueryToken(request.target()), token);
    return setsCookie;
}

// The API table comes first and anything else is looked up as a page. On false the verdict holds
// Route::Page with a null page.
bool FindRoute(std::string_view path, Verdict& verdict) {
    for (const ApiRoute& api : kApiRoutes)
        if (api.path == path) {
            verdict.route = api.route;
            return true;
        }
    verdict.route = Route::Page;
    verdict.page = FindPage(path);
    return verdict.page != nullptr;
}

// A new route that changes something belongs here: JudgeRequest takes both the allowed method and
// the JSON requirement from this answer.
bool IsPost(Route route) {
    return route == Route::Command || route == Route::NewKey;
}

// A page (not its script or style) that is refused for its key explains how to pair again.
Verdict Unauthorized(std::string_view path) {
    Verdict refused = Refused(http::status::unauthorized,
                              "no token or a wrong one: open the address quavera-web printed");
    // Only the start of the type is compared, so "text/html; charset=utf-8" counts as a page too.
    // The status stays 401 with the explaining page as its body.
    const PageFile* page = FindPage(path);
    if (page && page->contentType.substr(0, 9) == "text/html")
        refused.page = FindPage(kUnpairedPage);
    return refused;
}

// Parameters after the semicolon are cut off, so "Application/JSON; charset=utf-8" passes. A blank
// type is caught by the npos test before substr could throw.
bool IsJson(std::string_view contentType) {
    const std::string type = Lower(contentType.substr(0, contentType.find(';')));
    const size_t first = type.find_first_not_of(" \t");
    const size_t last = type.find_last_not_of(" \t");
    return first != std::string::npos && type.substr(first, last - first + 1) == "application/json";
}

} // namespace

bool IsPairingPath(std::string_view path) {
    return std::find(std::begin(kPairingPaths), std::end(kPairingPaths), path) !=
           std::end(kPairingPaths);
}

bool IsPublicPath(std::string_view path) {
    return std::find(std::begin(kPublicPaths), std::end(kPublicPaths), path) !=
           std::end(kPublicPaths);
}

// name and port may already be written when this returns false, so they mean something only on
// true.
bool SplitHost(std::string_view host, std::string& name, unsigned& port) {
    size_t nameEnd = host.size();
    if (!host.empty() && host.front() == '[') {
        nameEnd = host.find(']');
        if (nameEnd == std::string_view::npos)
            return false;
        // For "[::1]:8080" the bracket is at 4, the name becomes "::1" and nameEnd moves on to 5,
        // the colon before the port.
        name = Lower(host.substr(1, nameEnd - 1));
        ++nameEnd;
    } else {
        // With no colon, find gives npos and min turns it into the whole length. A bare "::1" ends
        // up with an empty name and ":1" as its port, and is refused.
        nameEnd = std::min(host.find(':'), host.size());
        name = Lower(host.substr(0, nameEnd));
    }
    port = 80;
    if (nameEnd == host.size())
        return !name.empty();
    const std::string_view digits = host.substr(nameEnd + 1);
    // Five digits at most keep stoul within range; "99999" still gets through here and fails the
    // 65535 limit below.
    if (host[nameEnd] != ':' || digits.empty() || digits.size() > 5 ||
        digits.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    port = static_cast<unsigned>(std::stoul(std::string(digits)));
    return !name.empty() && port <= 65535;
}

Verdict JudgeRequest(const Request& request, const ServerIdentity& identity,
                     const std::string& arrivalAddress, bool fromThisComputer) {
    // Checked before everything else because this refusal also has to end the connection: another
    // refusal returned first would leave closes false.
    if (HasOtherTransferCoding(request)) {
        Verdict refused =
            Refused(http::status::bad_request, "a transfer coding other than chunked");
        refused.closes = true;
        return refused;
    }
    // NamesThisServer looks at the first Host only, so a second one must be ruled out before it.
    if (request.count(http::field::host) > 1)
        return Refused(http::status::bad_request, "more than one Host header");
    if (!NamesThisServer(request, identity, arrivalAddress))
        return Refused(http::status::misdirected_request,
                       "the Host header does not name this server");
    const std::string_view path = TargetPath(request.target());
    // Placed before the token check, so another computer gets 404 here with or without the right
    // token.
    if (IsPairingPath(path) && (identity.token.empty() || !fromThisComputer))
        return Refused(http::status::not_found, "the pairing page is for this computer only");
    // Filled in steps by ShowsToken and FindRoute. Refusals return a Verdict of their own, so a
    // setsCookie found here does not travel with them.
    Verdict verdict;
    // Comes before the route lookup: without the token an unknown path is answered 401, not 404.
    if (!identity.token.empty() && !IsPublicPath(path) &&
        !ShowsToken(request, identity.token, verdict.setsCookie))
        return Unauthorized(path);
    if (!ComesFromThisServer(request))
        return Refused(http::status::forbidden, "requests from other sites are not taken");
    if (!FindRoute(path, verdict))
        return Refused(http::status::not_found, "no such page");
    // The token in an address is only for opening a page, which turns it into the cookie.
    if (verdict.setsCookie && verdict.route != Route::Page)
        return Refused(http::status::unauthorized, "the API takes the token as a header or cookie");
    // Each route takes exactly one method, so HEAD is refused even for pages.
    const http::verb allowed = IsPost(verdict.route) ? http::verb::post : http::verb::get;
    if (request.method() != allowed) {
        Verdict refused =
            Refused(http::status::method_not_allowed,
                    "only " + std::string(http::to_string(allowed)) + " is taken here");
        // Unlike the other refusals, this one keeps the route that was found.
        refused.route = verdict.route;
        return refused;
    }
    // An HTML form cannot send this type, and a script on another site can do so only after the
    // browser has asked this server for permission.
    if (IsPost(verdict.route) && !IsJson(request[http::field::content_type]))
        return Refused(http::status::unsupported_media_type,
                       "a command must be sent as application/json");
    return verdict;
}
