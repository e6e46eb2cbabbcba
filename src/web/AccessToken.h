// The secret a client on the network must show: 128 random bits written as 32 lowercase hex
// digits, carried as `Authorization: Bearer …` or as the cookie that a page sets after being
// opened with `?token=…`.
#pragma once

#include <string>
#include <string_view>

constexpr size_t kTokenBytes = 16;
constexpr const char* kTokenCookie = "quavera_token";

std::string TokenText(const unsigned char (&bytes)[kTokenBytes]);

// Whether the text is a token as TokenText writes it.
bool IsTokenText(std::string_view text);

// Compares in a time that depends only on the lengths, so that a client cannot learn the token
// a digit at a time from how long a refusal takes.
bool SameToken(std::string_view given, std::string_view expected);

// The token of an `Authorization` header ("Bearer T"), or empty.
std::string_view BearerToken(std::string_view authorization);

// Whether any of our cookies in a `Cookie` header holds the token: another page on the same
// host may have set a cookie of the same name, which the browser can send first. Each is
// compared as SameToken does.
bool CookiesHoldToken(std::string_view cookie, std::string_view token);

// The value of the `token` parameter of a request target's query, or empty.
std::string_view QueryToken(std::string_view target);

// The target's path, without its query.
std::string_view TargetPath(std::string_view target);

// The target without its `token` parameter, the rest of its query kept (a page's own
// parameters), so that the address a browser is sent on to carries no secret.
std::string TargetWithoutToken(std::string_view target);
