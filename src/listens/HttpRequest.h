// One HTTP request through WinHTTP, the system's client (TLS, the user's proxy settings), with
// a time bound on every step, so that a slow or silent server never holds the caller longer.
// Blocking: call it on a thread that may wait.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct HttpCall {
    std::string method = "GET";
    std::string url; // UTF-8, http:// or https://
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    unsigned timeoutMs = 15000; // each of resolving, connecting, sending and receiving
};

struct HttpAnswer {
    int status = 0;      // 0: no answer came (error says why)
    std::string error;   // one line, never the request's headers
    std::string body;    // at most kMaxAnswerBytes
    std::string resetIn; // X-RateLimit-Reset-In, empty when absent
};

constexpr std::size_t kMaxAnswerBytes = 1 << 20;

HttpAnswer SendHttp(const HttpCall& call);
