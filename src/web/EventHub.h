// The clients of the event stream: each gets the status whenever it changes. A client that
// does not take its events within a bound is dropped, and beyond the bound on their number the
// oldest is dropped, not the server.
//
// An event is handed over on the feed's thread and, to a few clients, written there while their
// sockets take it, so a reading wakes the network thread only for a crowd or a client that
// lags; the rest runs on the network thread. One lock guards the clients and every use of their
// sockets.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>

constexpr size_t kMaxEventClients = 256;

class EventClient;

class EventHub {
public:
    // writeWaits is called on the network thread whenever an event cannot be written at once:
    // from then on the client's write bound must be watched.
    EventHub(boost::asio::io_context& io, std::function<void()> writeWaits);

    // Network thread: takes over a connection whose request asked for the events and sends it
    // the head and the latest event at once.
    void Add(boost::asio::ip::tcp::socket socket, const std::string& head);
    // Any thread: every client gets the event, and each client that comes later gets it first.
    void Broadcast(const std::string& event);
    void CloseAll();
    // Drops the clients that have not taken an event within the bound, and now and then sends
    // all a comment that keeps idle connections open through proxies and finds dead clients.
    void Sweep(std::chrono::steady_clock::time_point now);
    // True while some client has an event that waits for its socket.
    bool Writing() const;
    std::chrono::steady_clock::time_point NextKeepAlive() const;

private:
    friend class EventClient;
    // These three expect the lock held.
    void SendToAll(const std::string& event);
    void Remove(const EventClient* client);
    void WriteWaits();

    boost::asio::io_context& io_;
    std::function<void()> writeWaits_;
    mutable std::mutex mutex_;
    std::list<std::shared_ptr<EventClient>> clients_; // oldest first
    std::string latest_;
    bool crowdWritePending_ = false;
    std::chrono::steady_clock::time_point lastKeepAlive_ = std::chrono::steady_clock::now();
};

// The status as one event of the stream.
std::string StatusEvent(const std::string& statusJson);
