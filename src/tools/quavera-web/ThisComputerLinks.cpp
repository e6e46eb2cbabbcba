#include "ThisComputerLinks.h"

#include <boost/asio/ip/address.hpp>

namespace {

// A server on every address is reached from this computer through loopback; one on a single
// address only through that address.
std::string HostForThisComputer(const std::string& listenAddress) {
    const boost::asio::ip::address address = boost::asio::ip::make_address(listenAddress);
    if (address.is_unspecified())
        return address.is_v6() ? "[::1]" : "127.0.0.1";
    return address.is_v6() ? "[" + listenAddress + "]" : listenAddress;
}

} // namespace

std::vector<ThisComputerLink> ThisComputerLinks(const std::string& listenAddress,
                                                unsigned short port, const std::string& token) {
    if (token.empty())
        return {};
    const std::string origin =
        "http://" + HostForThisComputer(listenAddress) + ":" + std::to_string(port);
    return {{"the pairing page", origin + "/pair?token=" + token},
            {"the overlay", origin + "/overlay?token=" + token}};
}
