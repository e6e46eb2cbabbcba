// The web front as one object for the program that hosts it: made on the host's network
// thread's io_context, started on an address, stopped. It prints nothing and handles no signal
// of its own: each refused request comes to the host as one line, for it to show or keep.
#pragma once

#include "Listener.h"
#include "WebState.h"

class WebServer {
public:
    // The feed outlives the server.
    WebServer(boost::asio::io_context& io, ServerIdentity identity, PlayerFeed& feed,
              RefusalSink refusals);

    // Takes the feed's latest status, then listens. False with a one-line reason when it cannot
    // listen.
    bool Start(const boost::asio::ip::tcp::endpoint& endpoint, std::string& error);
    // Closes every connection and lets go of the feed; call it on the network thread. What is
    // still under way on the io_context ends when the host stops it.
    void Stop();

private:
    WebState state_;
    Listener listener_;
};
