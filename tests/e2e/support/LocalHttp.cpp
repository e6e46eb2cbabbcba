/*
 * Performs one blocking WinHTTP GET through a session, a connection and a request handle, each
 * made from the one before. When a handle cannot be made, or sending or receiving fails, the call
 * returns false, and the owning pointers close what was opened in reverse order. ReadBody then
 * checks the status and collects the body.
 */
#include "LocalHttp.h"

#include <windows.h>

#include <winhttp.h>

#include <memory>

namespace {

struct CloseInternet {
    void operator()(HINTERNET handle) const { WinHttpCloseHandle(handle); }
};
using Internet = std::unique_ptr<void, CloseInternet>;

bool ReadBody(HINTERNET request, std::string& body) {
    DWORD status = 0;
    DWORD size = sizeof status;
    // The number flag makes WinHTTP write the status as a DWORD instead of text.
    if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &size,
                             WINHTTP_NO_HEADER_INDEX) ||
        status != 200)
        return false;
    char chunk[8192];
    DWORD got = 0;
    // A read of zero bytes marks the end; 20000 bytes need at least three reads.
    while (WinHttpReadData(request, chunk, sizeof chunk, &got) && got > 0)
        body.append(chunk, got);
    return true;
}

} // namespace

bool GetLocal(unsigned short port, const std::wstring& path, std::string& body) {
    // ReadBody appends, so text from an earlier call must go first.
    body.clear();
    const Internet session(WinHttpOpen(L"qc-tests", WINHTTP_ACCESS_TYPE_NO_PROXY,
                                       WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session)
        return false;
    const Internet connection(WinHttpConnect(session.get(), L"127.0.0.1", port, 0));
    if (!connection)
        return false;
    const Internet request(WinHttpOpenRequest(connection.get(), L"GET", path.c_str(), nullptr,
                                              WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, 0));
    return request &&
           WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0,
                              WINHTTP_NO_REQUEST_DATA, 0, 0, 0) &&
           WinHttpReceiveResponse(request.get(), nullptr) && ReadBody(request.get(), body);
}
