// The clients of the event stream: each gets the status whenever it changes. A client that
// does not take its events within a bound is dropped, and beyond the bound on their number the
// oldest is dropped, not the server.
#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <list>
#include <memory>
#include <string>

constexpr size_t kMaxEventClients = 256;

class EventClient;

class EventHub {
public:
    explicit EventHub(boost::asio::io_context& io);

    // Takes over a connection whose request asked for the events: sends the head and the
    // current status at once.
    void Add(boost::asio::ip::tcp::socket socket, const std::string& head,
             const std::string& firstEvent);
    void Broadcast(const std::string& event);
    void CloseAll();
    void Remove(const EventClient* client);
    size_t Count() const { return clients_.size(); }

private:
    void KeepAliveLater();

    std::list<std::shared_ptr<EventClient>> clients_; // oldest first
    boost::asio::steady_timer keepAlive_;
};

// The status as one event of the stream.
std::string StatusEvent(const std::string& statusJson);
