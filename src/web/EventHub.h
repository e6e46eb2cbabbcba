// The clients of the event stream: each gets the status whenever it changes. A client that
// does not take its events within a bound is dropped, and beyond the bound on their number the
// oldest is dropped, not the server.
#pragma once

#include <boost/asio/ip/tcp.hpp>

#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <string>

constexpr size_t kMaxEventClients = 256;

class EventClient;

class EventHub {
public:
    // writeWaits is called whenever an event cannot be written at once: from then on the
    // client's write bound must be watched.
    explicit EventHub(std::function<void()> writeWaits);

    // Takes over a connection whose request asked for the events: sends the head and the
    // current status at once.
    void Add(boost::asio::ip::tcp::socket socket, const std::string& head,
             const std::string& firstEvent);
    void Broadcast(const std::string& event);
    void CloseAll();
    void Remove(const EventClient* client);
    // Drops the clients that have not taken an event within the bound, and now and then sends
    // all a comment that keeps idle connections open through proxies and finds dead clients.
    void Sweep(std::chrono::steady_clock::time_point now);
    // True while some client has an event that waits for its socket.
    bool Writing() const;
    std::chrono::steady_clock::time_point NextKeepAlive() const;
    void WriteWaits() const;

private:
    std::function<void()> writeWaits_;
    std::list<std::shared_ptr<EventClient>> clients_; // oldest first
    std::chrono::steady_clock::time_point lastKeepAlive_ = std::chrono::steady_clock::now();
};

// The status as one event of the stream.
std::string StatusEvent(const std::string& statusJson);
