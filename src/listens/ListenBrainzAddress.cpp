/*
 * Turns a pasted server address into a normal API root, or refuses it with a reason.
 * ListenBrainzApiRoot cuts the trimmed text into scheme, authority and path, checks these parts,
 * and asks IsLocalNetworkHost whether plain http may be used. That check goes by the text of the
 * host alone: IPv4 first, then bracketed IPv6, then names; no name is looked up.
 */
#include "ListenBrainzAddress.h"

#include "Refuse.h"
#include "TextHelpers.h"

#include <algorithm>
#include <cstdio>

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool ReadIpv4(const std::string& host, unsigned (&parts)[4]) {
    char rest = 0;
    if (std::sscanf(host.c_str(), "%3u.%3u.%3u.%3u%c", &parts[0], &parts[1], &parts[2], &parts[3],
                    &rest) != 4)
        return false;
    for (unsigned part : parts)
        if (part > 255)
            return false;
    // sscanf skips blanks and takes signs before a number, so the host may hold only digits and
    // dots.
    return host.find_first_not_of("0123456789.") == std::string::npos;
}

bool IsLocalIpv4(const unsigned (&p)[4]) {
    return p[0] == 127 || p[0] == 10 || (p[0] == 192 && p[1] == 168) ||
           (p[0] == 172 && p[1] >= 16 && p[1] <= 31) || (p[0] == 169 && p[1] == 254);
}

bool IsLocalIpv6(const std::string& host) {
    if (host == "[::1]")
        return true;
    // Unique local (fc00::/7) and link-local (fe80::/10) addresses.
    return host.size() > 3 && (host.compare(1, 2, "fc") == 0 || host.compare(1, 2, "fd") == 0 ||
                               host.compare(1, 3, "fe8") == 0 || host.compare(1, 3, "fe9") == 0 ||
                               host.compare(1, 3, "fea") == 0 || host.compare(1, 3, "feb") == 0);
}

bool HasForbiddenCharacter(const std::string& text) {
    // Where char is signed, UTF-8 bytes above 0x7f would be negative and count as control
    // characters.
    for (unsigned char c : text)
        if (c <= ' ' || c == 0x7f || c == '\\')
            return true;
    return false;
}

} // namespace

bool IsLocalNetworkHost(const std::string& host) {
    unsigned parts[4];
    if (ReadIpv4(host, parts))
        return IsLocalIpv4(parts);
    if (!host.empty() && host.front() == '[')
        return IsLocalIpv6(host);
    if (host == "localhost" || EndsWith(host, ".localhost"))
        return true;
    // A name of one label, or of the names kept for home networks, is resolved there.
    return (host.find('.') == std::string::npos && !host.empty()) || EndsWith(host, ".local") ||
           EndsWith(host, ".lan") || EndsWith(host, ".home.arpa") || EndsWith(host, ".internal");
}

bool ListenBrainzApiRoot(const std::string& pasted, std::string& root, std::string& error) {
    const std::string text(Trimmed(pasted));
    if (HasForbiddenCharacter(text))
        return Refuse("the address holds spaces or control characters", error);
    const size_t schemeEnd = text.find("://");
    const std::string scheme = Lowered(text.substr(0, schemeEnd));
    if (schemeEnd == std::string::npos || (scheme != "https" && scheme != "http"))
        return Refuse("the address must begin with https:// (or http:// on the local network)",
                      error);
    const size_t hostStart = schemeEnd + 3;
    const size_t pathStart = std::min(text.find('/', hostStart), text.size());
    const std::string authority = Lowered(text.substr(hostStart, pathStart - hostStart));
    std::string path = text.substr(pathStart);
    if (authority.find('@') != std::string::npos)
        return Refuse("the address must not carry a user name or password", error);
    if (path.find_first_of("?#") != std::string::npos)
        return Refuse("the address must not carry a query or a fragment", error);
    // The last colon begins a port only when no ']' follows it: "[::1]" has no port, "[::1]:8100"
    // has port 8100.
    const size_t portAt = authority.rfind(':');
    const bool hasPort =
        portAt != std::string::npos && authority.find(']', portAt) == std::string::npos;
    const std::string host = hasPort ? authority.substr(0, portAt) : authority;
    if (host.empty())
        return Refuse("the address names no server", error);
    if (hasPort) {
        long port = 0;
        if (!ReadInteger(authority.substr(portAt + 1), port) || port < 1 || port > 65535)
            return Refuse("the address's port is not a number 1..65535", error);
    }
    if (scheme == "http" && !IsLocalNetworkHost(host))
        return Refuse("plain http is only for a server on this computer or the local network "
                      "(the token would travel unencrypted); use https",
                      error);
    // Slashes go first, so "/1/" and "/1" both end as "/1", an empty path becomes "/1" and "/lb/"
    // becomes "/lb/1".
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    if (!EndsWith(path, "/1"))
        path += "/1";
    // root is written only here, so a refused address leaves the caller's value as it was.
    root = scheme + "://" + authority + path;
    return true;
}
