/*
 * Fills in a ServerIdentity from the start settings and the names that Windows gives the computer,
 * with the host names lowered so that they can be compared in one case.
 */
#include "ServerNames.h"

#include "AnsiText.h"
#include "TextHelpers.h"

#include <windows.h>

namespace {

// Empty when Windows has no such name or when it does not fit in 256 characters with its end; the
// caller leaves it out.
std::string ComputerName(COMPUTER_NAME_FORMAT format) {
    wchar_t name[256];
    DWORD size = 256;
    return GetComputerNameExW(format, name, &size) ? Lowered(WideToUtf8(name)) : "";
}

} // namespace

ServerIdentity IdentityOf(const std::string& address, unsigned short port, const std::string& token,
                          const std::string& tokenFile) {
    ServerIdentity identity;
    identity.port = port;
    identity.token = token;
    identity.tokenFile = tokenFile;
    // A name may come twice, as when the DNS and NetBIOS names are the same once lowered.
    identity.hostNames = {Lowered(address), "localhost"};
    for (const COMPUTER_NAME_FORMAT format :
         {ComputerNameDnsHostname, ComputerNameDnsFullyQualified, ComputerNameNetBIOS}) {
        const std::string name = ComputerName(format);
        if (!name.empty())
            identity.hostNames.push_back(name);
    }
    return identity;
}
