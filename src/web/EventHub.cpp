#include "EventHub.h"

#include "SocketRelease.h"

#include <boost/asio/post.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include <array>
#include <chrono>

namespace asio = boost::asio;
using boost::system::error_code;

namespace {

// A client that has not taken an event within this long is gone or stuck.
constexpr std::chrono::seconds kWriteBound{10};
constexpr std::chrono::seconds kKeepAlivePeriod{15};
const std::string kKeepAlive = ": keep-alive\n\n";
constexpr size_t kClientsWrittenInPlace = 4;

} // namespace

// One client's connection. While an event is being written only the newest that follows is
// kept: a slow client skips statuses rather than piling them up. Everything here runs with the
// hub's lock held; the completion handlers take it first.
class EventClient : public std::enable_shared_from_this<EventClient> {
public:
    EventClient(asio::ip::tcp::socket socket, EventHub& hub)
        : socket_(std::move(socket)), hub_(hub) {}

    void Start(std::string first) {
        error_code ignored;
        socket_.non_blocking(true, ignored);
        Write(std::move(first));
        WatchForClose();
    }

    void Send(const std::string& event) {
        if (closed_)
            return;
        // If B and C arrive while A is being written, C replaces B and follows A. A keep-alive
        // never displaces a waiting status, since the status keeps the connection busy just as
        // well.
        if (!writing_)
            Write(event);
        else if (event != kKeepAlive || next_.empty())
            next_ = event;
    }

    void Close() {
        if (closed_)
            return;
        // Set before the release: reads and writes that then end with an error call Close again,
        // and must find nothing left to do.
        closed_ = true;
        const auto keepAlive = shared_from_this(); // the hub lets go of it below
        ReleaseAtOnce(socket_);
        hub_.Remove(this);
    }

    bool Late(std::chrono::steady_clock::time_point now) const {
        return writing_ && now - writeStarted_ >= kWriteBound;
    }

    bool Writing() const { return writing_; }

private:
    // An event is written at once while the kernel takes it, which is nearly always; only the
    // rest waits for the socket. Under Wine each overlapped write costs the network thread
    // another wake and several round trips to the server process.
    void Write(std::string text) {
        current_ = std::move(text);
        error_code error;
        const size_t written = socket_.write_some(asio::buffer(current_), error);
        if (error && error != asio::error::would_block) {
            Close();
            return;
        }
        if (written == current_.size())
            return;
        writing_ = true;
        writeStarted_ = std::chrono::steady_clock::now();
        hub_.WriteWaits();
        asio::async_write(socket_, asio::buffer(current_) + written,
                          [self = shared_from_this()](error_code error, size_t) {
                              const std::lock_guard<std::mutex> lock(self->hub_.mutex_);
                              self->Written(error);
                          });
    }

    void Written(error_code error) {
        writing_ = false;
        if (error) {
            Close();
            return;
        }
        if (!next_.empty() && !closed_)
            Write(std::exchange(next_, std::string()));
    }

    // The client sends nothing more; its end of the connection is what the read sees.
    void WatchForClose() {
        socket_.async_read_some(asio::buffer(sink_),
                                [self = shared_from_this()](error_code error, size_t) {
                                    const std::lock_guard<std::mutex> lock(self->hub_.mutex_);
                                    if (error)
                                        self->Close();
                                    else if (!self->closed_)
                                        self->WatchForClose();
                                });
    }

    asio::ip::tcp::socket socket_;
    EventHub& hub_;
    std::chrono::steady_clock::time_point writeStarted_;
    std::string current_;
    std::string next_;
    bool writing_ = false;
    bool closed_ = false;
    std::array<char, 256> sink_{};
};

EventHub::EventHub(asio::io_context& io, std::function<void()> writeWaits)
    : io_(io), writeWaits_(std::move(writeWaits)) {}

void EventHub::Add(asio::ip::tcp::socket socket, const std::string& head) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (clients_.size() >= kMaxEventClients)
        clients_.front()->Close();
    auto client = std::make_shared<EventClient>(std::move(socket), *this);
    clients_.push_back(client);
    // EventSource tries again a second after a connection ends.
    client->Start(head + "retry: 1000\n\n" + latest_);
}

// A phone or two are written to in place. A crowd is written to by the network thread, so that
// the caller (the feed, with a hotkey's command behind it) never waits on a hundred sockets;
// while that is pending, what comes meanwhile only replaces the event it will send.
void EventHub::Broadcast(const std::string& event) {
    const std::lock_guard<std::mutex> lock(mutex_);
    latest_ = event;
    if (crowdWritePending_)
        return;
    if (clients_.size() <= kClientsWrittenInPlace) {
        SendToAll(event);
        return;
    }
    crowdWritePending_ = true;
    asio::post(io_, [this] {
        const std::lock_guard<std::mutex> lock(mutex_);
        crowdWritePending_ = false;
        SendToAll(latest_);
    });
}

void EventHub::SendToAll(const std::string& event) {
    for (const std::shared_ptr<EventClient>& client :
         std::list<std::shared_ptr<EventClient>>(clients_))
        client->Send(event);
}

void EventHub::CloseAll() {
    const std::lock_guard<std::mutex> lock(mutex_);
    while (!clients_.empty())
        clients_.front()->Close();
}

void EventHub::Remove(const EventClient* client) {
    clients_.remove_if(
        [client](const std::shared_ptr<EventClient>& c) { return c.get() == client; });
}

// The listener's timer belongs to the network thread, and this may run on the feed's.
void EventHub::WriteWaits() {
    if (writeWaits_)
        asio::post(io_, writeWaits_);
}

bool EventHub::Writing() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    for (const std::shared_ptr<EventClient>& client : clients_)
        if (client->Writing())
            return true;
    return false;
}

std::chrono::steady_clock::time_point EventHub::NextKeepAlive() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return lastKeepAlive_ + kKeepAlivePeriod;
}

void EventHub::Sweep(std::chrono::steady_clock::time_point now) {
    const std::lock_guard<std::mutex> lock(mutex_);
    for (const std::shared_ptr<EventClient>& client :
         std::list<std::shared_ptr<EventClient>>(clients_))
        if (client->Late(now))
            client->Close();
    if (now - lastKeepAlive_ >= kKeepAlivePeriod) {
        lastKeepAlive_ = now;
        SendToAll(kKeepAlive);
    }
}

std::string StatusEvent(const std::string& statusJson) {
    std::string data = statusJson;
    // A blank line ends an event, so the text's own final newlines go first: "{}\n" becomes "data:
    // {}" and one blank line.
    while (!data.empty() && data.back() == '\n')
        data.pop_back();
    return "data: " + data + "\n\n";
}
