// The addresses a phone is offered: only those another device can reach, the default route's
// adapter first.
#include "PairingAddresses.h"

#include <gtest/gtest.h>

namespace {

TEST(PairingAddresses, OnlyReachableIpv4AddressesWithTheDefaultRouteFirst) {
    const struct {
        const char* what;
        // Each entry pairs an address with its adapter's number, which is matched against
        // defaultRoute; 0 there stands for no default route.
        std::vector<AdapterAddress> found;
        unsigned long defaultRoute;
        std::vector<std::string> expected;
    } cases[] = {
        {"nothing", {}, 0, {}},
        {"only loopback and link-local",
         {{"127.0.0.1", 1}, {"169.254.10.2", 2}, {"0.0.0.0", 3}},
         1,
         {}},
        {"the default route's adapter listed last comes first",
         {{"10.8.0.6", 7}, {"172.17.0.1", 4}, {"192.168.1.5", 12}},
         12,
         {"192.168.1.5", "10.8.0.6", "172.17.0.1"}},
        {"two addresses on the default adapter keep their order",
         {{"10.0.0.2", 3}, {"192.168.1.5", 5}, {"192.168.1.6", 5}},
         5,
         {"192.168.1.5", "192.168.1.6", "10.0.0.2"}},
        {"no default route: the system's order",
         {{"10.0.0.2", 3}, {"192.168.1.5", 5}},
         0,
         {"10.0.0.2", "192.168.1.5"}},
        {"repeats, names, IPv6 and multicast left out",
         {{"192.168.1.5", 5},
          {"192.168.1.5", 6},
          {"localhost", 5},
          {"fe80::1", 5},
          {"224.0.0.1", 5},
          {"", 5}},
         5,
         {"192.168.1.5"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OrderPairingAddresses(c.found, c.defaultRoute), c.expected) << c.what;
}

} // namespace
