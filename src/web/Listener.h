// Takes the connections within their bound and hands each to a session: beyond the bound a new
// connection closes the oldest one that waits for a request. One timer closes the connections
// that are late and sweeps the event clients. Everything here runs on the one network thread.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <list>
#include <memory>
#include <string>

// Open request connections at once; a new one beyond this closes the oldest that is waiting.
constexpr size_t kMaxConnections = 64;
// What the kernel keeps unsent for a connection. A client that stops reading holds its
// connection only as long as the write bound: with the kernel's own growing buffer, answers to
// the requests it goes on sending would keep fitting (megabytes of them under Wine), no write
// would ever wait, and the slot would stay taken for good.
constexpr int kSendBufferBytes = 32 * 1024;

class HttpSession;
class WebState;

class Listener {
public:
    Listener(boost::asio::io_context& io, WebState& state);

    // False with a one-line reason when it cannot listen there.
    bool Start(const boost::asio::ip::tcp::endpoint& endpoint, std::string& error);
    // Stops taking connections and closes those it has.
    void Stop();

private:
    void Accept();
    void AcceptWaiting();
    void Admit(boost::asio::ip::tcp::socket socket);
    bool DropOldestWaiting();
    void SweepLater();
    void SweepSoon();
    void SweepAt(std::chrono::steady_clock::time_point when);
    bool AnySessionOpen() const;

    boost::asio::io_context& io_;
    WebState& state_;
    boost::asio::ip::tcp::acceptor acceptor_;
    boost::asio::steady_timer sweep_;
    std::list<std::weak_ptr<HttpSession>> sessions_; // oldest first
};
