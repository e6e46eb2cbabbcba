#include "WebServer.h"

#include "HttpSession.h"
#include "Responses.h"
#include "StatusJson.h"

#include <boost/asio/post.hpp>

#include <cstdio>

namespace asio = boost::asio;
using asio::ip::tcp;

WebServer::WebServer(asio::io_context& io, ServerIdentity identity, unsigned intervalMs,
                     unsigned timeoutMs)
    : io_(io), identity_(std::move(identity)), acceptor_(io), sweep_(io),
      statusJson_(::StatusJson(nullptr)),
      reader_(intervalMs, timeoutMs, [this](const std::optional<PlayerStatus>& status) {
          asio::post(io_,
                     [this, json = ::StatusJson(status ? &*status : nullptr)] { Publish(json); });
      }) {}

bool WebServer::Start(const tcp::endpoint& endpoint, std::string& error) {
    reader_.Start();
    boost::system::error_code code;
    acceptor_.open(endpoint.protocol(), code);
    if (!code)
        acceptor_.bind(endpoint, code);
    if (!code)
        acceptor_.listen(asio::socket_base::max_listen_connections, code);
    if (!code)
        acceptor_.non_blocking(true, code);
    if (code) {
        error = code == asio::error::address_in_use ? "another program listens there already"
                                                    : code.message();
        return false;
    }
    Accept();
    SweepLater();
    return true;
}

void WebServer::Stop() {
    boost::system::error_code ignored;
    acceptor_.close(ignored);
    sweep_.cancel();
    events_.CloseAll();
    for (const std::weak_ptr<HttpSession>& session : sessions_)
        if (const auto open = session.lock())
            open->Close();
    reader_.Stop();
    io_.stop();
}

void WebServer::RunJob(PlayerReader::Job job, std::function<void(const JobAnswer&)> answered,
                       bool asksPlayer) {
    reader_.Submit(
        std::move(job),
        [this, answered = std::move(answered)](JobAnswer answer) {
            asio::post(io_, [answered, answer = std::move(answer)] { answered(answer); });
        },
        asksPlayer);
}

void WebServer::AddEventClient(tcp::socket socket, const Request& request) {
    events_.Add(std::move(socket), EventStreamHead(request), StatusEvent(statusJson_));
}

void WebServer::NoteRefusal(const std::string& peer, const std::string& request, unsigned status,
                            const std::string& reason) const {
    std::fprintf(stderr, "quavera-web: refused %u %s from %s: %s\n", status, request.c_str(),
                 peer.c_str(), reason.c_str());
    std::fflush(stderr);
}

// After an overlapped accept, the connections that wait behind it are taken without one,
// each after what is already queued: under Wine an overlapped accept costs a millisecond or
// more, and a crowd of idle connections ahead of a real client must be taken (and most of them
// closed) quickly, while the requests of those already taken are read before they could be
// mistaken for idle.
void WebServer::Accept() {
    acceptor_.async_accept([this](boost::system::error_code error, tcp::socket socket) {
        if (!acceptor_.is_open())
            return;
        if (error) {
            Accept();
            return;
        }
        Admit(std::move(socket));
        AcceptWaiting();
    });
}

void WebServer::AcceptWaiting() {
    asio::post(io_, [this] {
        if (!acceptor_.is_open())
            return;
        boost::system::error_code error;
        tcp::socket socket = acceptor_.accept(error);
        if (error) {
            Accept();
            return;
        }
        Admit(std::move(socket));
        AcceptWaiting();
    });
}

void WebServer::Admit(tcp::socket socket) {
    sessions_.remove_if([](const std::weak_ptr<HttpSession>& s) { return s.expired(); });
    if (sessions_.size() >= kMaxConnections && !DropOldestWaiting())
        return; // every connection is busy with a request: this one is closed unanswered
    auto session = std::make_shared<HttpSession>(std::move(socket), *this);
    sessions_.push_back(session);
    session->Start();
}

bool WebServer::DropOldestWaiting() {
    for (auto it = sessions_.begin(); it != sessions_.end(); ++it) {
        const auto session = it->lock();
        if (session && session->Waiting()) {
            session->Close();
            sessions_.erase(it);
            return true;
        }
    }
    return false;
}

// One timer for every bound in time, rather than one per connection.
void WebServer::SweepLater() {
    sweep_.expires_after(std::chrono::milliseconds(250));
    sweep_.async_wait([this](boost::system::error_code error) {
        if (error)
            return;
        const auto now = std::chrono::steady_clock::now();
        for (const std::weak_ptr<HttpSession>& session : sessions_)
            if (const auto open = session.lock())
                open->CloseIfLate(now);
        events_.Sweep(now);
        SweepLater();
    });
}

void WebServer::Publish(const std::string& statusJson) {
    if (statusJson == statusJson_)
        return;
    statusJson_ = statusJson;
    events_.Broadcast(StatusEvent(statusJson_));
}
