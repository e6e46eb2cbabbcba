// Raw bytes as a network client sends them, through quavera-web's parser limits, request
// checks, routing and command bodies. Whatever arrives, a refusal must carry a reason, a
// request without the token must not pass (but for the home-screen files), the pairing page
// must not pass for a peer elsewhere, a body must be taken or refused with a reason, and a
// query of the history must be refused with a reason or be within its bounds.
#include "AccessToken.h"
#include "ApiJson.h"
#include "FuzzInput.h"
#include "HistoryAsk.h"
#include "RequestRules.h"

#include <boost/asio/buffer.hpp>

namespace {

const std::string kToken = "0123456789abcdef0123456789abcdef";

ServerIdentity Identity(const std::string& token) {
    ServerIdentity identity;
    identity.hostNames = {"127.0.0.1", "localhost", "studio-pc"};
    identity.port = 8975;
    identity.token = token;
    return identity;
}

void CheckHistoryAsk(HistoryView view, std::string_view target) {
    HistoryAsk ask;
    std::string error;
    const bool taken = ReadHistoryAsk(view, target, ask, error);
    Require(taken == error.empty());
    if (!taken)
        return;
    const int bound = view == HistoryView::Listens ? kMaxHistoryListens : kMaxHistoryTop;
    Require(ask.limit >= 1 && ask.limit <= bound);
    Require(ask.offset >= 0 && ask.offset <= kMaxHistoryOffset);
    Require(ask.period.since < ask.period.until);
    Require(ask.search.size() <= kMaxHistorySearchBytes);
    Require(view == HistoryView::Listens ? ask.tallies.empty() : !ask.tallies.empty());
}

void Judge(const Request& request, const std::string& token, bool fromThisComputer) {
    const Verdict verdict = JudgeRequest(request, Identity(token), "10.0.0.7", fromThisComputer);
    Require((verdict.status == http::status::ok) == verdict.reason.empty());
    if (verdict.status != http::status::ok)
        return;
    Require(verdict.route != Route::Page || verdict.page != nullptr);
    const std::string_view path = TargetPath(request.target());
    // The pairing page shows the key: only to this computer, and only where there is one.
    Require(!IsPairingPath(path) || (fromThisComputer && !token.empty()));
    if (!token.empty() && !IsPublicPath(path)) {
        // It passed, so it showed the token somewhere.
        bool shown = SameToken(BearerToken(request[http::field::authorization]), token) ||
                     SameToken(QueryToken(request.target()), token);
        const auto cookies = request.equal_range(http::field::cookie);
        for (auto cookie = cookies.first; cookie != cookies.second; ++cookie)
            shown = shown || CookiesHoldToken(cookie->value(), token);
        Require(shown);
    }
    if (verdict.route == Route::Command) {
        CommandRequest command;
        std::string error;
        Require(ReadCommandBody(request.body(), command, error) == error.empty());
    }
    if (verdict.route == Route::History || verdict.route == Route::HistoryTop)
        CheckHistoryAsk(verdict.route == Route::History ? HistoryView::Listens : HistoryView::Top,
                        request.target());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzInput input(data, size);
    http::request_parser<http::string_body> parser;
    parser.header_limit(kHeaderLimit);
    parser.body_limit(kBodyLimit);
    parser.eager(true);
    boost::system::error_code error;
    parser.put(boost::asio::buffer(input.Data(), input.Size()), error);
    if (error || !parser.is_done())
        return 0;
    const Request request = parser.release();
    for (const bool fromThisComputer : {false, true}) {
        Judge(request, "", fromThisComputer);
        Judge(request, kToken, fromThisComputer);
    }
    return 0;
}
