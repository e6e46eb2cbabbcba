/*
 * Joins the shared state to the listener: the state takes the feed's status before the first
 * connection is accepted, and listening ends before the state stops.
 */
#include "WebServer.h"

WebServer::WebServer(boost::asio::io_context& io, ServerIdentity identity, PlayerFeed& feed,
                     RefusalSink refusals)
    : state_(io, std::move(identity), feed, std::move(refusals)), listener_(io, state_) {}

bool WebServer::Start(const boost::asio::ip::tcp::endpoint& endpoint, std::string& error) {
    state_.StartReading();
    return listener_.Start(endpoint, error);
}

void WebServer::Stop() {
    listener_.Stop();
    state_.Stop();
}
