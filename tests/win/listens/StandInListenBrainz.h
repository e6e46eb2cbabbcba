// A stand-in ListenBrainz server of the tests' own on loopback, after the service's published
// API: it checks each submit-listens body as the service does (listen types, the members a
// listen may have, the required names, at most 1000 listens) and answers 400 when it fails,
// and otherwise answers as scripted: a status, a rate-limit wait, slowly, or not at all. The
// listens it took are kept as the service keeps them: one per time, artist and title.
#pragma once

#include <boost/asio/ip/tcp.hpp>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class StandInListenBrainz {
public:
    struct Reply {
        Reply() = default;
        Reply(int status, std::string body, std::string resetIn = "", unsigned delayMs = 0,
              bool drop = false)
            : status(status), body(std::move(body)), resetIn(std::move(resetIn)), delayMs(delayMs),
              drop(drop) {}

        int status = 200;
        std::string body = R"({"status": "ok"})";
        std::string resetIn; // X-RateLimit-Reset-In; empty: none
        unsigned delayMs = 0;
        bool drop = false; // close the connection without an answer
    };
    struct Request {
        std::string method;
        std::string target;
        std::string authorization;
        std::string body;
        std::chrono::steady_clock::time_point at;
    };

    StandInListenBrainz();
    ~StandInListenBrainz();

    // "http://127.0.0.1:PORT/1"
    std::string Root() const;
    // The answers to the next requests, in order; after them every request is answered 200.
    void Script(std::vector<Reply> replies);
    std::vector<Request> Requests() const;
    // A listen with this title makes the whole body refused with 400, as a listen the
    // service will never take does.
    void RefuseTitle(std::string title);
    // Each listen taken ("listened_at|artist|title") and how many times it was sent and taken.
    std::map<std::string, int> Kept() const;

private:
    void Serve();
    Reply Answer(const Request& request);
    void Keep(const std::string& body);

    boost::asio::io_context io_;
    boost::asio::ip::tcp::acceptor acceptor_;
    mutable std::mutex mutex_;
    std::vector<Reply> script_;
    std::vector<Request> requests_;
    std::string refusedTitle_;
    std::map<std::string, int> kept_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};
