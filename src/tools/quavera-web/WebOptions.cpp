/*
 * Turns the command line into options and words the usage text. The parse loop checks each name
 * and that a value follows, then hands the pair to TakeOption, which fills one field or words the
 * error. The first problem ends the parse, and options taken before it stay written, so the result
 * counts only when true comes back. Addresses must be IP literals; no host name is looked up.
 */
#include "WebOptions.h"

#include "TextHelpers.h"

#include <boost/asio/ip/address.hpp>

namespace {

constexpr long kShortestIntervalMs = 50;
constexpr long kLongestMs = 60000;

bool IsIpAddress(const std::string& text) {
    boost::system::error_code error;
    boost::asio::ip::make_address(text, error);
    return !error;
}

// The value is written only when it is in range, so a refused one leaves the option as it was.
// Both ends are allowed: --interval takes 50 and 60000 but not 49.
bool ReadMilliseconds(const std::string& name, const std::string& text, long shortest,
                      unsigned& value, std::string& error) {
    long number = 0;
    if (!ReadInteger(text, number) || number < shortest || number > kLongestMs) {
        error = name + " takes milliseconds from " + std::to_string(shortest) + " to " +
                std::to_string(kLongestMs) + ", not '" + text + "'";
        return false;
    }
    value = static_cast<unsigned>(number);
    return true;
}

bool TakeOption(const std::string& name, const std::string& value, WebOptions& options,
                std::string& error) {
    if (name == "--listen") {
        if (ParseListenAddress(value, options.address, options.port))
            return true;
        error = "--listen takes ADDR:PORT with an IP address, e.g. 127.0.0.1:8975 or "
                "0.0.0.0:8975, not '" +
                value + "'";
        return false;
    }
    if (name == "--token-file") {
        options.tokenFile = value;
        if (!value.empty())
            return true;
        error = "--token-file needs a file name";
        return false;
    }
    if (name == "--interval")
        return ReadMilliseconds(name, value, kShortestIntervalMs, options.intervalMs, error);
    // Only --timeout is left here, since the parse loop lets no other name through. A new option
    // needs a branch above this line as well as a place in that check.
    return ReadMilliseconds(name, value, 1, options.timeoutMs, error);
}

} // namespace

bool ParseWebOptions(const std::vector<std::string>& args, WebOptions& options,
                     std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        // Help ends the parse at once: what follows is not checked, but a bad argument before it
        // still fails.
        if (name == "--help" || name == "-h" || name == "/?") {
            options.help = true;
            return true;
        }
        if (name != "--listen" && name != "--token-file" && name != "--interval" &&
            name != "--timeout") {
            error = "unknown argument '" + name + "'";
            return false;
        }
        if (i + 1 == args.size()) {
            error = name + " needs a value";
            return false;
        }
        // Stepping over the value keeps it from being read as a name: --token-file --help names a
        // file called --help. An option given twice keeps the later value.
        if (!TakeOption(name, args[++i], options, error))
            return false;
    }
    return true;
}

bool ParseListenAddress(const std::string& text, std::string& address, unsigned short& port) {
    // The last colon comes before the port: [::1]:8975 splits into [::1] and 8975, and the host
    // then loses its brackets.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos)
        return false;
    std::string host = text.substr(0, colon);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    else if (host.find(':') != std::string::npos)
        return false; // an IPv6 address needs its brackets before the port
    long number = 0;
    // The range is checked before the number is narrowed, as 65536 would turn into port 0.
    if (!ReadInteger(text.substr(colon + 1), number) || number < 1 || number > 65535 ||
        !IsIpAddress(host))
        return false;
    // Both results are written after all the checks, so a refused text changes neither.
    address = host;
    port = static_cast<unsigned short>(number);
    return true;
}

bool IsLoopbackAddress(const std::string& address) {
    boost::system::error_code error;
    const boost::asio::ip::address ip = boost::asio::ip::make_address(address, error);
    return !error && ip.is_loopback();
}

// The two time defaults are filled in from values, but the default address is plain text and has
// to be kept in step by hand.
std::string WebUsage(unsigned defaultTimeoutMs) {
    return std::string(
               "usage: quavera-web [--listen ADDR:PORT] [--token-file FILE] [--interval MS] "
               "[--timeout MS]\n") +
           "  --listen ADDR:PORT  where to listen (default 127.0.0.1:8975); any address other\n"
           "                      than the loopback needs the token printed at start\n"
           "  --token-file FILE   where the token is kept (default %APPDATA%\\QuaveraControl\\"
           "web-token);\n"
           "                      created with a new token when it does not exist\n"
           "  --interval MS       how often the player is read (default " +
           std::to_string(PlayerFacts::kRefreshPeriodMs) +
           ")\n"
           "  --timeout MS        how long each message may wait for the player (default " +
           std::to_string(defaultTimeoutMs) + ")\n";
}
