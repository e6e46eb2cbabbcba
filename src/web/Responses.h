// Every answer the server gives, with the headers that every answer carries: no caching, no
// content sniffing, no referrer, no framing and nothing loaded from other hosts. No CORS
// headers: only the server's own pages may use the API from a browser.
#pragma once

#include "FileDetails.h"
#include "HttpTypes.h"
#include "Pages.h"
#include "RequestRules.h"

#include <string>

// The answer to a request, kept alive as the request asks.
Response Answer(const Request& request, http::status status, std::string_view contentType,
                std::string body);

Response JsonAnswer(const Request& request, http::status status, std::string body);

Response PageAnswer(const Request& request, const PageFile& page);

// The playing file's picture: its bytes with an ETag of its version, kept by the browser but
// asked again each time (304 when its If-None-Match names the version); 404 when there is none.
Response CoverAnswer(const Request& request, const CoverPicture& cover);

// A refusal: the status and a one-line reason as text. After a request that could not be read
// whole, the connection is closed.
Response RefusalAnswer(unsigned version, const Verdict& verdict, bool keepAlive);

// The cookie that carries the token from now on.
void SetTokenCookie(Response& response, const std::string& token);

// The page's own address without the token, and the cookie that now carries the token.
Response TokenCookieAnswer(const Request& request, const std::string& token);

// The head of an event stream, as sent (its body follows as events).
std::string EventStreamHead(const Request& request);
