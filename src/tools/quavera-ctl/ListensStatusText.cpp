/*
 * Builds the line shown for each scrobbling service from values the caller has gathered; nothing
 * is looked up here.
 */
#include "ListensStatusText.h"

namespace {

std::string State(const ServiceStatus& service) {
    // The first obstacle wins: a service switched off says "off" even if it is signed out too.
    if (!service.enabled)
        return "off";
    if (!service.unavailable.empty())
        return "unavailable (" + service.unavailable + ")";
    if (!service.signedIn)
        return "signed out (sign in again to send)";
    return service.where.empty() ? "on" : "on at " + service.where;
}

std::string Queue(const ServiceStatus& service) {
    // Below zero means there was no history to count, unlike 0, which prints "0 waiting".
    if (service.waiting < 0)
        return "no history yet";
    std::string text = std::to_string(service.waiting) + " waiting";
    if (service.rejected > 0)
        text += ", " + std::to_string(service.rejected) + " refused for good";
    return text;
}

} // namespace

std::string RenderListensStatus(const std::vector<ServiceStatus>& services) {
    std::string text;
    for (const ServiceStatus& service : services)
        text += service.name + ": " + State(service) + ", " + Queue(service) + "\n";
    return text;
}
