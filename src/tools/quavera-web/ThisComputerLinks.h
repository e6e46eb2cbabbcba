// What a browser on this computer opens while the server listens with a key: the pairing page
// and the overlay (for streaming software on this computer), each with the key in its address,
// through the address this computer reaches the server by.
#pragma once

#include <string>
#include <vector>

struct ThisComputerLink {
    std::string page; // what the address opens, e.g. "the pairing page"
    std::string address;
};

// listenAddress as given on the command line (without brackets). None without a key: then the
// server listens on loopback alone and its printed address needs nothing more.
std::vector<ThisComputerLink> ThisComputerLinks(const std::string& listenAddress,
                                                unsigned short port, const std::string& token);
