// The addresses a phone is given to reach this computer: its own IPv4 addresses that another
// device on the network can use, the adapter with the default route first. The order is a
// plain function of what the system lists, so that it is tested on its own.
#pragma once

#include <string>
#include <vector>

struct AdapterAddress {
    std::string address; // as the system gives it, e.g. "192.168.1.5"
    unsigned long interfaceIndex = 0;
};

// Leaves out what a phone cannot use (loopback, link-local 169.254.x.x, unspecified, multicast,
// anything that is not IPv4) and repeats; the addresses of the default route's interface come
// first, the others keep the system's order.
std::vector<std::string> OrderPairingAddresses(const std::vector<AdapterAddress>& found,
                                               unsigned long defaultRouteInterface);

// This computer's addresses in that order (Windows: the adapters and the routing table).
std::vector<std::string> MachinePairingAddresses();
