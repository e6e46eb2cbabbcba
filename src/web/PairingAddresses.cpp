/*
 * Filters the listed addresses down to those another device could use and splits them by interface
 * into two lists, joined at the end with the default route's in front.
 */
#include "PairingAddresses.h"

#include <boost/asio/ip/address_v4.hpp>

#include <algorithm>

namespace {

bool PhoneCanUse(const std::string& text) {
    boost::system::error_code error;
    const boost::asio::ip::address_v4 address = boost::asio::ip::make_address_v4(text, error);
    if (error || address.is_loopback() || address.is_unspecified() || address.is_multicast())
        return false;
    return (address.to_uint() >> 16) != ((169u << 8) | 254u);
}

} // namespace

std::vector<std::string> OrderPairingAddresses(const std::vector<AdapterAddress>& found,
                                               unsigned long defaultRouteInterface) {
    std::vector<std::string> first;
    std::vector<std::string> rest;
    for (const AdapterAddress& each : found) {
        // Both lists are searched because a repeat may come under another interface; the first
        // listing decides where the address goes.
        if (!PhoneCanUse(each.address) ||
            std::find(first.begin(), first.end(), each.address) != first.end() ||
            std::find(rest.begin(), rest.end(), each.address) != rest.end())
            continue;
        (each.interfaceIndex == defaultRouteInterface ? first : rest).push_back(each.address);
    }
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}
