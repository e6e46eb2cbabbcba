// Ending a connection the server gives up on.
#pragma once

#include <boost/asio/ip/tcp.hpp>

// Closes the connection at once and drops what is still unsent (the client is reset): a client
// that stopped reading would otherwise keep the connection, and everything queued for it,
// alive long after it was dropped. A write still under way is cancelled first: under Wine,
// closing the socket alone leaves that write pending for good, and with it the connection in
// the kernel and its session.
inline void ReleaseAtOnce(boost::asio::ip::tcp::socket& socket) {
    boost::system::error_code ignored;
    socket.set_option(boost::asio::socket_base::linger(true, 0), ignored);
    socket.cancel(ignored);
    socket.close(ignored);
}
