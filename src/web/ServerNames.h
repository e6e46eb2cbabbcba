// Who this server is to a browser: the names a Host header may give (the listening address,
// "localhost" and the computer's own names), its port and its key.
#pragma once

#include "RequestRules.h"

#include <string>

ServerIdentity IdentityOf(const std::string& address, unsigned short port, const std::string& token,
                          const std::string& tokenFile);
