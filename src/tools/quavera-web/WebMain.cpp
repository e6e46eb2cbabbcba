// quavera-web: the player from a browser — a JSON API, a live event stream, a remote for a
// phone and an overlay for streaming software, served by one console program.
#include "AnsiText.h"
#include "TextHelpers.h"
#include "PairingAddresses.h"
#include "PlayerFeed.h"
#include "PlayerLink.h"
#include "ServerNames.h"
#include "ThisComputerLinks.h"
#include "TokenStore.h"
#include "WebOptions.h"
#include "WebServer.h"

#include <boost/asio/ip/host_name.hpp>
#include <boost/asio/signal_set.hpp>

#include <windows.h>

#include <csignal>
#include <cstdio>

namespace asio = boost::asio;
using asio::ip::tcp;

namespace {

constexpr int kExitDone = 0;
constexpr int kExitCannotListen = 1;
constexpr int kExitUsage = 2;

// Where a browser reaches the server: the listening address, or for a listen on every
// address the machine's own IPv4 addresses, as the pairing page offers them.
std::vector<std::string> AddressesToOpen(const WebOptions& options) {
    const asio::ip::address listening = asio::ip::make_address(options.address);
    if (!listening.is_unspecified())
        return {listening.is_v6() ? "[" + options.address + "]" : options.address};
    std::vector<std::string> addresses = MachinePairingAddresses();
    if (addresses.empty())
        addresses.push_back(Lowered(asio::ip::host_name()));
    return addresses;
}

// The key is this computer's own (its file is the user's), so this computer's browser and
// streaming software are given the keyed addresses rather than let in without it.
void PrintThisComputerLinks(const WebOptions& options, const std::string& token) {
    for (const ThisComputerLink& link : ThisComputerLinks(options.address, options.port, token))
        std::printf("quavera-web: on this computer, %s: %s\n", link.page.c_str(),
                    link.address.c_str());
}

void PrintAddresses(const WebOptions& options, const std::string& token) {
    for (const std::string& address : AddressesToOpen(options))
        std::printf("quavera-web: open http://%s:%u/%s\n", address.c_str(), options.port,
                    token.empty() ? "" : ("?token=" + token).c_str());
    PrintThisComputerLinks(options, token);
    std::printf("quavera-web: the overlay is at /overlay; Ctrl+C ends the server\n");
    std::fflush(stdout);
}

// Hands the code back, so that a caller can report and return in one statement.
int Fail(int code, const std::string& message) {
    std::fprintf(stderr, "quavera-web: %s\n", message.c_str());
    return code;
}

void PrintRefusal(const std::string& line) {
    std::fprintf(stderr, "quavera-web: %s\n", line.c_str());
    std::fflush(stderr);
}

int Serve(const WebOptions& options, const std::string& token) {
    asio::io_context io(1);
    const unsigned timeoutMs = options.timeoutMs ? options.timeoutMs : PlayerLink::kSendTimeoutMs;
    PlayerFeed feed(options.intervalMs, timeoutMs);
    feed.Start();
    WebServer server(io, IdentityOf(options.address, options.port, token, options.tokenFile), feed,
                     PrintRefusal);
    std::string error;
    const tcp::endpoint endpoint(asio::ip::make_address(options.address), options.port);
    if (!server.Start(endpoint, error))
        return Fail(kExitCannotListen, "cannot listen on " + options.address + ":" +
                                           std::to_string(options.port) + ": " + error);
    PrintAddresses(options, token);
    asio::signal_set stop(io, SIGINT, SIGTERM);
    stop.async_wait([&server, &io](boost::system::error_code, int) {
        server.Stop();
        io.stop();
    });
    io.run();
    return kExitDone;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(WideToUtf8(argv[i]));
    WebOptions options;
    std::string error;
    if (!ParseWebOptions(args, options, error))
        return Fail(kExitUsage, error + "\n" + WebUsage(PlayerLink::kSendTimeoutMs));
    if (options.help) {
        std::printf("%s", WebUsage(PlayerLink::kSendTimeoutMs).c_str());
        return kExitDone;
    }
    // Anyone on the network could reach a server that listens beyond this machine.
    std::string token;
    const bool needsToken = !IsLoopbackAddress(options.address) || !options.tokenFile.empty();
    if (needsToken && !LoadOrCreateToken(options.tokenFile, token, error))
        return Fail(kExitUsage, error + "; not starting without a token");
    return Serve(options, token);
}
