/*
 * Builds the web front's HTTP responses as values for the caller to send. Answers to a request go
 * through Answer, which takes the HTTP version and the keep-alive wish from that request; a
 * refusal is given both by its caller and goes straight to Made. Made puts the common headers on
 * first, so a function may replace one of them afterwards, as the cover's answer does with
 * Cache-Control. The event stream's head is turned into text here, because its body follows piece
 * by piece.
 */
#include "Responses.h"

#include "AccessToken.h"
#include "ApiJson.h"
#include "TextHelpers.h"

#include <sstream>

namespace {

// default-src also covers scripts, styles and connections, so inline script and style are refused
// and a page must load them as files from this server. The last three directives do not fall back
// to default-src, which is why each is named.
constexpr const char* kPolicy = "default-src 'self'; img-src 'self' data:; frame-ancestors 'none'; "
                                "base-uri 'none'; form-action 'none'";

// A template, because the event stream's head has an empty body and is thus another type than
// Response.
template <typename Message> void AddCommonHeaders(Message& response) {
    response.set(http::field::cache_control, "no-store");
    response.set("X-Content-Type-Options", "nosniff");
    response.set("Referrer-Policy", "no-referrer");
    response.set("X-Frame-Options", "DENY");
    response.set("Content-Security-Policy", kPolicy);
}

Response Made(unsigned version, http::status status, std::string_view contentType, std::string body,
              bool keepAlive) {
    Response response(status, version);
    AddCommonHeaders(response);
    response.set(http::field::content_type, contentType);
    response.body() = std::move(body);
    response.keep_alive(keepAlive);
    // Sets Content-Length from the body, so it must come after the body is in place.
    response.prepare_payload();
    return response;
}

} // namespace

Response Answer(const Request& request, http::status status, std::string_view contentType,
                std::string body) {
    return Made(request.version(), status, contentType, std::move(body), request.keep_alive());
}

Response JsonAnswer(const Request& request, http::status status, std::string body) {
    return Answer(request, status, "application/json; charset=utf-8", std::move(body));
}

Response PageAnswer(const Request& request, const PageFile& page) {
    return Answer(request, http::status::ok, page.contentType, std::string(page.body));
}

namespace {

// An If-None-Match list names the version, weakly or not, or is "*".
bool NamesVersion(std::string_view header, const std::string& etag) {
    // Walks the list from comma to comma. With W/"a", "b" and the etag "b", the first piece loses
    // its W/ and does not match, and the second matches once trimmed. The last piece ends at
    // header.size(), which puts start one past it and ends the loop.
    size_t start = 0;
    while (start <= header.size()) {
        size_t end = header.find(',', start);
        if (end == std::string_view::npos)
            end = header.size();
        std::string_view tag = Trimmed(header.substr(start, end - start));
        // If-None-Match compares weakly: a weak tag and a strong one with the same text count as
        // equal.
        if (tag.substr(0, 2) == "W/")
            tag.remove_prefix(2);
        if (tag == "*" || tag == etag)
            return true;
        start = end + 1;
    }
    return false;
}

} // namespace

Response CoverAnswer(const Request& request, const CoverPicture& cover) {
    if (!cover.Present())
        return JsonAnswer(request, http::status::not_found,
                          ErrorJson("the playing file has no picture"));
    // The quotes are part of an entity tag, so they are in the text that is compared as well as in
    // the header.
    const std::string etag = "\"" + cover.version + "\"";
    const auto asked = request.find(http::field::if_none_match);
    const bool unchanged = asked != request.end() && NamesVersion(asked->value(), etag);
    // A 304 must go out with an empty body: prepare_payload throws for one that has content.
    Response response = unchanged
                            ? Answer(request, http::status::not_modified, cover.contentType, "")
                            : Answer(request, http::status::ok, cover.contentType, *cover.bytes);
    response.set(http::field::etag, etag);
    // Replaces the common no-store, under which the browser would keep no picture and would have
    // no version to ask about.
    response.set(http::field::cache_control, "private, no-cache");
    return response;
}

// Without a page of its own the verdict becomes one line built from the status, such as "404 Not
// Found: " and then the reason.
Response RefusalAnswer(unsigned version, const Verdict& verdict, bool keepAlive) {
    const http::status status = verdict.status;
    Response response = verdict.page ? Made(version, status, verdict.page->contentType,
                                            std::string(verdict.page->body), keepAlive)
                                     : Made(version, status, "text/plain; charset=utf-8",
                                            std::to_string(static_cast<unsigned>(status)) + " " +
                                                std::string(http::obsolete_reason(status)) + ": " +
                                                verdict.reason + "\n",
                                            keepAlive);
    // HTTP wants a 405 to name the methods that would do: a GET on the Command route is told
    // "POST", and a POST on a route that is only read is told "GET".
    if (status == http::status::method_not_allowed)
        response.set(http::field::allow,
                     verdict.route == Route::Command || verdict.route == Route::NewKey ? "POST"
                                                                                       : "GET");
    // A 401 has to carry a challenge that names the scheme to use.
    if (status == http::status::unauthorized)
        response.set(http::field::www_authenticate, "Bearer");
    return response;
}

// Kept for a year: the remote opened from a phone's home screen has no address with the token.
void SetTokenCookie(Response& response, const std::string& token) {
    // The age is 365 days of 86400 seconds. HttpOnly keeps the token from the page's scripts, and
    // SameSite=Strict keeps the browser from sending it with requests that other sites start.
    response.set(http::field::set_cookie, std::string(kTokenCookie) + "=" + token +
                                              "; Path=/; Max-Age=31536000; HttpOnly; "
                                              "SameSite=Strict");
}

Response TokenCookieAnswer(const Request& request, const std::string& token) {
    // After a 303 the browser asks for the new address with GET. The cookie comes in the same
    // answer, so that the browser already holds it when it follows.
    Response response = Answer(request, http::status::see_other, "text/plain; charset=utf-8", "");
    response.set(http::field::location, TargetWithoutToken(request.target()));
    SetTokenCookie(response, token);
    return response;
}

std::string EventStreamHead(const Request& request) {
    // prepare_payload is left out on purpose: it would announce a Content-Length of 0, and the
    // browser would take the stream as ended.
    http::response<http::empty_body> response(http::status::ok, request.version());
    AddCommonHeaders(response);
    response.set(http::field::content_type, "text/event-stream");
    response.set(http::field::connection, "keep-alive");
    std::ostringstream head;
    // Writes the status line, the fields and the blank line after them, so that events can follow
    // directly.
    head << response.base();
    return head.str();
}
