// One client connection: reads each request within its bounds, judges it as soon as its header
// section is in (so that nothing a body or its trailer carries can pass a check, and a client
// that waits for "100 Continue" sends its body only to be taken), and answers it from the
// shared status, the built-in pages or a job on the feed's thread. A connection that asks for
// the events is handed to the shared state's event clients.
#pragma once

#include "HistoryAsk.h"
#include "HttpTypes.h"
#include "PlayerJobs.h"
#include "RequestRules.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

class WebState;

class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    HttpSession(boost::asio::ip::tcp::socket socket, WebState& state);

    void Start() { ReadRequest(); }
    void Close();
    // True while it waits for a request: it may be closed to make room.
    bool Waiting() const { return waiting_; }
    // Closes the connection at once when the request it waits for, or the answer it sends, is
    // late.
    void CloseIfLate(std::chrono::steady_clock::time_point now);

private:
    void ReadRequest();
    void HeaderRead(boost::beast::error_code error);
    void ReadBody();
    void BodyRead(boost::beast::error_code error);
    void ReadFailed(boost::beast::error_code error);
    void LetBodyCome();
    void Handle();
    void Carry();
    void CarryCommand();
    void CarryNewKey();
    void CarryHistory(HistoryView view);
    bool FromThisComputer() const;
    void CarryJob(PlayerJob job, bool asksPlayer = true);
    void Refuse(const Verdict& verdict, unsigned version, const std::string& logged,
                bool keepAlive);
    void Reply(Response response);
    void Written(boost::beast::error_code error);
    void Linger();
    void Drain();

    std::string Peer() const;
    const std::string& ArrivalAddress();

    boost::asio::ip::tcp::socket socket_;
    boost::beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    Verdict verdict_; // of the request being read, from its header section
    Request request_;
    std::shared_ptr<Response> response_;
    http::response<http::empty_body> continue_;
    WebState& state_;
    std::string arrivalAddress_;
    std::array<char, 1024> drain_{};
    bool waiting_ = false;
    // When the request being read or the answer being sent is late; none while a job runs.
    std::optional<std::chrono::steady_clock::time_point> deadline_;
};
