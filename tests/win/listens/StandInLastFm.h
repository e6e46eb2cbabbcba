// A stand-in Last.fm API of the tests' own on loopback, after the service's published API:
// every request must be a form-encoded POST whose api_key is the test key and whose api_sig
// (computed here from the fields as the service does, with the test secret) matches, else it
// answers error 10 or 13. It hands out request tokens, gives a session once the test allowed
// a token (as the user does in the browser), takes scrobbles of the test session only (else
// error 9), at most 50 a request with each index's artist, track and timestamp (else error 6),
// and keeps each as the service does, one per time, artist and track. Answers can be scripted:
// an error code with a status, a bare status, slowly, or no answer at all.
#pragma once

#include <boost/asio/ip/tcp.hpp>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

class StandInLastFm {
public:
    static constexpr char kKey[] = "0123456789abcdef0123456789abcdef";
    static constexpr char kSecret[] = "fedcba9876543210fedcba9876543210";
    static constexpr char kSessionKey[] = "5e55105e55105e55105e55105e551050";
    static constexpr char kUserName[] = "stand-in-listener";

    struct Reply {
        Reply() = default;
        Reply(int status, int error = 0, std::string body = "", unsigned delayMs = 0,
              bool drop = false)
            : status(status), error(error), body(std::move(body)), delayMs(delayMs), drop(drop) {}

        int status = 200;
        int error = 0;    // a Last.fm error code answered instead of the request's own answer
        std::string body; // instead of the request's own answer, when not empty
        unsigned delayMs = 0;
        bool drop = false; // close the connection without an answer
    };
    struct Request {
        std::map<std::string, std::string> fields; // decoded
        std::chrono::steady_clock::time_point at;
    };

    StandInLastFm();
    ~StandInLastFm();

    // "http://127.0.0.1:PORT/2.0/"
    std::string Root() const;
    // The answers to the next requests, in order; after them each is answered as it asks.
    void Script(std::vector<Reply> replies);
    // The user allowed that token in the browser.
    void Allow(const std::string& token);
    // Every token is allowed once the session was asked for it that many times before.
    void AllowEveryTokenAfter(int polls);
    // A scrobble of this track is ignored with that ignoredMessage code (0: taken again).
    void IgnoreTrack(std::string track, int code);
    std::vector<Request> Requests() const;
    // Each scrobble taken ("timestamp|artist|track") and how many times it was taken.
    std::map<std::string, int> Kept() const;
    // The "now playing" notices taken ("artist|track"), in order.
    std::vector<std::string> NowPlaying() const;
    // How many requests asked for that method.
    std::size_t Calls(const std::string& method) const;

private:
    void Serve();
    Reply Answer(const Request& request);
    Reply Respond(const std::map<std::string, std::string>& fields);
    Reply Scrobble(const std::map<std::string, std::string>& fields);
    Reply Session(const std::map<std::string, std::string>& fields);

    boost::asio::io_context io_;
    boost::asio::ip::tcp::acceptor acceptor_;
    mutable std::mutex mutex_;
    std::vector<Reply> script_;
    std::vector<Request> requests_;
    std::set<std::string> tokens_;
    std::set<std::string> allowed_;
    int allowAfter_ = -1; // -1: only the tokens allowed one by one
    std::map<std::string, int> polls_;
    std::map<std::string, int> ignored_;
    std::map<std::string, int> kept_;
    std::vector<std::string> nowPlaying_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};
