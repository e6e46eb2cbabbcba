/*
 * Has the reader take its first status before the listener opens, so sessions start with one at
 * hand, and stops the listener before the state its sessions share.
 */
#include "WebServer.h"

WebServer::WebServer(boost::asio::io_context& io, ServerIdentity identity, unsigned intervalMs,
                     unsigned timeoutMs, RefusalSink refusals)
    : state_(io, std::move(identity), intervalMs, timeoutMs, std::move(refusals)),
      listener_(io, state_) {}

bool WebServer::Start(const boost::asio::ip::tcp::endpoint& endpoint, std::string& error) {
    state_.StartReading();
    return listener_.Start(endpoint, error);
}

void WebServer::Stop() {
    listener_.Stop();
    state_.Stop();
}
