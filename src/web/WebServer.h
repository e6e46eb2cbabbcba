// The server: takes connections within their bound, keeps the latest status that the reader
// thread hands over, serves every client from it, and hands jobs to the reader. Everything
// here runs on the one network thread.
#pragma once

#include "EventHub.h"
#include "PlayerReader.h"
#include "RequestRules.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <list>
#include <memory>
#include <string>

// Open request connections at once; a new one beyond this closes the oldest that is waiting.
constexpr size_t kMaxConnections = 64;

class HttpSession;

class WebServer {
public:
    WebServer(boost::asio::io_context& io, ServerIdentity identity, unsigned intervalMs,
              unsigned timeoutMs);

    // Reads the player once, then listens. False with a one-line reason when it cannot listen.
    bool Start(const boost::asio::ip::tcp::endpoint& endpoint, std::string& error);
    void Stop();

    const ServerIdentity& Identity() const { return identity_; }
    const std::string& StatusJson() const { return statusJson_; }
    PlayerReader& Reader() { return reader_; }

    // Runs the job on the reader's thread; the answer comes back on the network thread.
    void RunJob(PlayerReader::Job job, std::function<void(const JobAnswer&)> answered,
                bool asksPlayer);
    void AddEventClient(boost::asio::ip::tcp::socket socket, const Request& request);

    // One line on standard error per refused request.
    void NoteRefusal(const std::string& peer, const std::string& request, unsigned status,
                     const std::string& reason) const;

private:
    void Accept();
    void AcceptWaiting();
    void Admit(boost::asio::ip::tcp::socket socket);
    void SweepLater();
    bool DropOldestWaiting();
    void Publish(const std::string& statusJson);

    boost::asio::io_context& io_;
    ServerIdentity identity_;
    boost::asio::ip::tcp::acceptor acceptor_;
    boost::asio::steady_timer sweep_;
    std::list<std::weak_ptr<HttpSession>> sessions_; // oldest first
    EventHub events_;
    std::string statusJson_;
    PlayerReader reader_;
};
