/*
 * Carries out one blocking request: SendHttp splits the URL, opens session, connection and request
 * in turn, sends, then reads status and body. A step that fails ends the call through Failed,
 * whose answer keeps status 0. The handles are owned by unique_ptr and close in reverse order on
 * each way out, the request before its connection and the session last.
 */
#include "HttpRequest.h"

#include "AnsiText.h"

#include <windows.h>

#include <winhttp.h>

#include <memory>

namespace {

struct InternetCloser {
    void operator()(void* handle) const { WinHttpCloseHandle(handle); }
};
using Internet = std::unique_ptr<void, InternetCloser>;

// Reads the thread's last error, so call it right after the failing step, with no other system
// call between. In a return statement it runs before the handles close, which could overwrite that
// error.
HttpAnswer Failed(const char* step) {
    HttpAnswer answer;
    answer.error =
        std::string(step) + " failed (system error " + std::to_string(GetLastError()) + ")";
    return answer;
}

std::wstring HeaderLines(const HttpCall& call) {
    std::wstring lines;
    for (const auto& [name, value] : call.headers)
        lines += Utf8ToWide(name) + L": " + Utf8ToWide(value) + L"\r\n";
    return lines;
}

// Answers an empty string for a missing header and also for one too long for the buffer, which
// holds 63 characters and the terminator.
std::string CustomHeader(HINTERNET request, const wchar_t* name) {
    wchar_t value[64];
    DWORD size = sizeof value;
    if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_CUSTOM, name, value, &size,
                             WINHTTP_NO_HEADER_INDEX))
        return "";
    // WinHTTP gives the size in bytes without the terminator: 42 comes as 4 bytes, hence 2
    // characters.
    return WideToUtf8(std::wstring(value, size / sizeof(wchar_t)));
}

bool ReadBody(HINTERNET request, std::string& body) {
    for (;;) {
        char chunk[8192];
        DWORD read = 0;
        if (!WinHttpReadData(request, chunk, sizeof chunk, &read))
            return false;
        // A successful read of 0 bytes is WinHTTP's sign that the body has ended.
        if (read == 0)
            return true;
        // Checked before the append, so the body never grows past the limit; one of exactly
        // 1,048,576 bytes still passes.
        if (body.size() + read > kMaxAnswerBytes)
            return false;
        body.append(chunk, read);
    }
}

// The user's own proxy settings (Windows 8.1 and later); before, WinHTTP's machine-wide ones.
HINTERNET OpenSession() {
    // The last argument, 0, asks for a synchronous session: each later call returns when its step
    // is done, which SendHttp relies on.
    HINTERNET session = WinHttpOpen(L"QuaveraControl", WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY,
                                    WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
    if (session)
        return session;
    return WinHttpOpen(L"QuaveraControl", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                       WINHTTP_NO_PROXY_BYPASS, 0);
}

} // namespace

HttpAnswer SendHttp(const HttpCall& call) {
    std::wstring url = Utf8ToWide(call.url);
    URL_COMPONENTS parts = {};
    parts.dwStructSize = sizeof parts;
    // A length of -1 with a null pointer asks WinHttpCrackUrl to point into url instead of
    // copying. Those parts are not null-terminated, so they are copied below by their lengths, and
    // url must live until then.
    parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = DWORD(-1);
    if (!WinHttpCrackUrl(url.c_str(), 0, 0, &parts))
        return Failed("reading the address");
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    // The query comes apart from the path and has to be joined on again: /a/b?x=1 arrives as /a/b
    // and ?x=1.
    const std::wstring path = std::wstring(parts.lpszUrlPath, parts.dwUrlPathLength) +
                              std::wstring(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    const bool secure = parts.nScheme == INTERNET_SCHEME_HTTPS;

    const Internet session(OpenSession());
    if (!session)
        return Failed("opening WinHTTP");
    // The bound holds for each step, not for their sum, so a call can take several times
    // timeoutMs. WinHTTP takes 0 as no bound at all.
    const int bound = static_cast<int>(call.timeoutMs);
    WinHttpSetTimeouts(session.get(), bound, bound, bound, bound);
    const Internet connection(WinHttpConnect(session.get(), host.c_str(), parts.nPort, 0));
    if (!connection)
        return Failed("connecting");
    const Internet request(WinHttpOpenRequest(
        connection.get(), Utf8ToWide(call.method).c_str(), path.c_str(), nullptr,
        WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, secure ? WINHTTP_FLAG_SECURE : 0));
    if (!request)
        return Failed("opening the request");
    // Set on the request too, the wait for the answer's headers by name: not every WinHTTP
    // (Wine's among them) hands the session's bounds on to it.
    WinHttpSetTimeouts(request.get(), bound, bound, bound, bound);
    DWORD answerBound = call.timeoutMs;
    WinHttpSetOption(request.get(), WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &answerBound,
                     sizeof answerBound);
    const std::wstring headers = HeaderLines(call);
    // WinHTTP's parameter is not const, though it only reads the data; the caller's body must stay
    // unchanged until the call returns.
    void* body = call.body.empty() ? WINHTTP_NO_REQUEST_DATA : const_cast<char*>(call.body.data());
    const DWORD length = static_cast<DWORD>(call.body.size());
    // The length is given twice, as the part sent along with the headers and as the total, because
    // the whole body goes at once and no write follows.
    if (!WinHttpSendRequest(request.get(), headers.c_str(), static_cast<DWORD>(headers.size()),
                            body, length, length, 0))
        return Failed("sending the request");
    if (!WinHttpReceiveResponse(request.get(), nullptr))
        return Failed("receiving the answer");
    DWORD status = 0;
    DWORD size = sizeof status;
    if (!WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX))
        return Failed("reading the answer's status");
    HttpAnswer answer;
    if (!ReadBody(request.get(), answer.body))
        return Failed("reading the answer");
    // Set only after the whole body is read, so a nonzero status means a complete answer. A status
    // such as 404 or 500 is an answer too, left to the caller to judge.
    answer.status = static_cast<int>(status);
    answer.resetIn = CustomHeader(request.get(), L"X-RateLimit-Reset-In");
    return answer;
}
