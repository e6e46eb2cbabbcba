#include "Listener.h"

#include "HttpSession.h"
#include "WebState.h"

#include <boost/asio/post.hpp>

#include <algorithm>

namespace asio = boost::asio;
using asio::ip::tcp;

namespace {

constexpr std::chrono::milliseconds kSweepPeriod{1000};

} // namespace

Listener::Listener(asio::io_context& io, WebState& state)
    : io_(io), state_(state), acceptor_(io), sweep_(io) {}

bool Listener::Start(const tcp::endpoint& endpoint, std::string& error) {
    boost::system::error_code code;
    acceptor_.open(endpoint.protocol(), code);
    // Taken over by every connection it accepts.
    if (!code)
        acceptor_.set_option(asio::socket_base::send_buffer_size(kSendBufferBytes), code);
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
    state_.WhenEventWriteWaits([this] { SweepSoon(); });
    Accept();
    SweepLater();
    return true;
}

void Listener::Stop() {
    boost::system::error_code ignored;
    acceptor_.close(ignored);
    sweep_.cancel();
    for (const std::weak_ptr<HttpSession>& session : sessions_)
        if (const auto open = session.lock())
            open->Close();
}

// After an overlapped accept, the connections that wait behind it are taken without one,
// each after what is already queued: under Wine an overlapped accept costs a millisecond or
// more, and a crowd of idle connections ahead of a real client must be taken (and most of them
// closed) quickly, while the requests of those already taken are read before they could be
// mistaken for idle.
void Listener::Accept() {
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

void Listener::AcceptWaiting() {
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

void Listener::Admit(tcp::socket socket) {
    sessions_.remove_if([](const std::weak_ptr<HttpSession>& s) { return s.expired(); });
    if (sessions_.size() >= kMaxConnections && !DropOldestWaiting())
        return; // every connection is busy with a request: this one is closed unanswered
    auto session = std::make_shared<HttpSession>(std::move(socket), state_);
    sessions_.push_back(session);
    session->Start();
    SweepSoon();
}

bool Listener::DropOldestWaiting() {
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

// One timer for every bound in time, rather than one per connection. Its period is the
// bounds' grain (each is seconds long); under Wine every wake costs a round trip to the
// server process, and the companion that hosts the front pays for it while it idles. With no
// bound to watch (no request connection, every event taken) it sleeps until the keep-alive.
void Listener::SweepLater() {
    const auto now = std::chrono::steady_clock::now();
    if (AnySessionOpen() || state_.EventWritesWait())
        SweepAt(now + kSweepPeriod);
    else
        SweepAt(std::max(now + kSweepPeriod, state_.NextKeepAlive()));
}

void Listener::SweepSoon() {
    if (!acceptor_.is_open())
        return;
    const auto soon = std::chrono::steady_clock::now() + kSweepPeriod;
    if (sweep_.expiry() > soon)
        SweepAt(soon);
}

void Listener::SweepAt(std::chrono::steady_clock::time_point when) {
    sweep_.expires_at(when);
    sweep_.async_wait([this](boost::system::error_code error) {
        if (error)
            return;
        const auto now = std::chrono::steady_clock::now();
        for (const std::weak_ptr<HttpSession>& session : sessions_)
            if (const auto open = session.lock())
                open->CloseIfLate(now);
        state_.SweepEventClients(now);
        SweepLater();
    });
}

bool Listener::AnySessionOpen() const {
    for (const std::weak_ptr<HttpSession>& session : sessions_)
        if (!session.expired())
            return true;
    return false;
}
