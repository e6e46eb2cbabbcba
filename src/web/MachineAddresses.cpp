// This computer's side of PairingAddresses.h: its adapters' IPv4 addresses and the interface
// of its default route, as the IP helper lists them.
#include "PairingAddresses.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <iphlpapi.h>

#include <memory>

namespace {

// The interface of the 0.0.0.0/0 route with the lowest metric; 0 when there is none.
unsigned long DefaultRouteInterface() {
    // The system allocates this table, so it is given back with FreeMibTable below; only the index
    // and metric are copied out of a row before that.
    PMIB_IPFORWARD_TABLE2 table = nullptr;
    if (GetIpForwardTable2(AF_INET, &table) != NO_ERROR)
        return 0;
    unsigned long best = 0;
    // Starting at the largest value lets a real metric beat it: with default routes of metric 25
    // and then 10 the second wins, and of two equal ones the first listed stays.
    ULONG bestMetric = ~0UL;
    for (ULONG i = 0; i < table->NumEntries; ++i) {
        const MIB_IPFORWARD_ROW2& row = table->Table[i];
        if (row.DestinationPrefix.PrefixLength == 0 && row.Metric < bestMetric) {
            best = row.InterfaceIndex;
            bestMetric = row.Metric;
        }
    }
    FreeMibTable(table);
    return best;
}

std::vector<AdapterAddress> AdapterAddresses() {
    std::vector<AdapterAddress> found;
    ULONG size = 16 * 1024;
    std::unique_ptr<char[]> buffer;
    // Set to the overflow code so that the loop is entered. A call that finds the buffer too small
    // writes the needed size into size, which the next attempt allocates; adapters can appear in
    // between, hence more than one retry.
    ULONG result = ERROR_BUFFER_OVERFLOW;
    for (int attempt = 0; attempt < 3 && result == ERROR_BUFFER_OVERFLOW; ++attempt) {
        buffer = std::make_unique<char[]>(size);
        result = GetAdaptersAddresses(
            AF_INET, GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER,
            nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.get()), &size);
    }
    if (result != NO_ERROR)
        return found;
    for (auto* adapter = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.get()); adapter;
         adapter = adapter->Next) {
        if (adapter->OperStatus != IfOperStatusUp)
            continue;
        for (auto* unicast = adapter->FirstUnicastAddress; unicast; unicast = unicast->Next) {
            const auto* ip = reinterpret_cast<const sockaddr_in*>(unicast->Address.lpSockaddr);
            char text[INET_ADDRSTRLEN] = "";
            // IfIndex is the adapter's IPv4 interface index, the same numbering as InterfaceIndex
            // in the route table, so the two can be compared.
            if (ip->sin_family == AF_INET && inet_ntop(AF_INET, &ip->sin_addr, text, sizeof text))
                found.push_back({text, adapter->IfIndex});
        }
    }
    return found;
}

} // namespace

// If either lookup fails there is still an answer: no adapters give an empty list, and interface 0
// matches no adapter, which leaves the system's order.
std::vector<std::string> MachinePairingAddresses() {
    return OrderPairingAddresses(AdapterAddresses(), DefaultRouteInterface());
}
