/*
 * Carries data between the network thread, the feed's thread and the history's. A reading arrives
 * in Publish, becomes JSON and, when it differs from the last, is stored under latestLock_ and
 * broadcast to the event clients. Jobs go out through RunJob and ReadHistory, and their answers
 * are posted back through the shared Outlet. StartReading begins the flow; Stop ends it and cuts
 * the outlet off, so that later answers are dropped.
 */
#include "WebState.h"

#include "ApiJson.h"
#include "HistoryAnswers.h"
#include "HistoryPlace.h"
#include "RefusalLine.h"
#include "Responses.h"
#include "StatusJson.h"
#include "TokenStore.h"

#include <boost/asio/post.hpp>

#include <mutex>

namespace asio = boost::asio;
using asio::ip::tcp;

// Queued jobs share ownership of it, so one that ends after Stop still finds a mutex to lock and a
// null io, and its answer is dropped. Posting happens under the lock, so once Stop has cleared io
// no post is still under way. asio::post does not run the handler inside the call, so a handler
// may itself use the outlet without a deadlock.
struct WebState::Outlet {
    std::mutex mutex;
    asio::io_context* io;

    template <typename Handler> void Post(Handler handler) {
        const std::lock_guard<std::mutex> lock(mutex);
        if (io)
            asio::post(*io, std::move(handler));
    }
};

namespace {

// The history's reads, from its one place under the user's application data, its file let go
// while they rest.
HistoryReader HistoryReaderAtItsPlace() {
    std::string path, error;
    // With no place for the history, each ask is answered with a 500 and the reason found here,
    // and the rest of the web front works without it.
    if (!HistoryPath(false, path, error))
        return HistoryReader(
            [error](const HistoryAsk&) {
                return JobAnswer{500, ErrorJson(error)};
            },
            [] {});
    // Both functions share the one connection, so the second closes the very one that the first
    // reads from.
    auto history = std::make_shared<HistoryConnection>(path);
    return HistoryReader([history](const HistoryAsk& ask) { return AnswerHistory(*history, ask); },
                         [history] { history->Close(); });
}

} // namespace

WebState::WebState(asio::io_context& io, ServerIdentity identity, PlayerFeed& feed,
                   RefusalSink refusals)
    : io_(io), identity_(std::move(identity)), refusals_(std::move(refusals)),
      events_(io,
              [this] {
                  // Empty until WhenEventWriteWaits sets it, and again after Stop.
                  if (sweepSoon_)
                      sweepSoon_();
              }),
      statusJson_(::StatusJson(nullptr)), feed_(feed), outlet_(std::make_shared<Outlet>()),
      history_(HistoryReaderAtItsPlace()) {
    outlet_->io = &io_;
    // Publish skips a reading whose JSON equals statusJson_, so a player that is away from the
    // start would otherwise not be broadcast at all.
    events_.Broadcast(StatusEvent(statusJson_));
}

// A state never stopped (its server could not listen) is let go by the feed all the same.
WebState::~WebState() {
    // 0 stands for no subscription, which is also what Stop leaves behind, so nothing is
    // unsubscribed twice.
    if (subscription_ != 0)
        feed_.Unsubscribe(subscription_);
}

void WebState::StartReading() {
    subscription_ = feed_.Subscribe([this](const PlayerReading& reading) { Publish(reading); });
}

void WebState::Stop() {
    // Comes before the clients are closed, so that no new reading is broadcast to a hub that is
    // being emptied.
    if (subscription_ != 0)
        feed_.Unsubscribe(subscription_);
    subscription_ = 0;
    events_.CloseAll();
    sweepSoon_ = nullptr;
    const std::lock_guard<std::mutex> lock(outlet_->mutex);
    outlet_->io = nullptr;
}

bool WebState::ReplaceKey(std::string& error) {
    std::string key;
    // Storing comes first: when it fails, the identity and the connected clients are untouched.
    if (!ReplaceToken(identity_.tokenFile, key, error))
        return false;
    identity_.token = key;
    events_.CloseAll();
    return true;
}

void WebState::RunJob(PlayerJob job, std::function<void(const JobAnswer&)> answered,
                      bool asksPlayer) {
    // Captures the outlet and not `this`, since the job may still be queued when the state has
    // stopped.
    auto deliver = [outlet = outlet_, answered = std::move(answered)](JobAnswer answer) {
        outlet->Post([answered, answer = std::move(answer)] { answered(answer); });
    };
    // Stays empty for a job that asks nothing of the player. Otherwise it has its own copy of
    // deliver, so the hung player's answer takes the same way back as the job's.
    PlayerFeed::Job whenHung;
    if (asksPlayer)
        whenHung = [deliver](PlayerSession& session) {
            deliver(HungPlayerAnswer(session.SendTimeout()));
        };
    feed_.Submit([deliver, job = std::move(job)](PlayerSession& session) { deliver(job(session)); },
                 whenHung);
}

void WebState::ReadHistory(HistoryAsk ask, std::function<void(const JobAnswer&)> answered) {
    // The answer comes back as in RunJob, through the outlet and without holding `this`.
    history_.Ask(std::move(ask),
                 [outlet = outlet_, answered = std::move(answered)](JobAnswer answer) {
                     outlet->Post([answered, answer = std::move(answer)] { answered(answer); });
                 });
}

void WebState::AddEventClient(tcp::socket socket, const Request& request) {
    events_.Add(std::move(socket), EventStreamHead(request));
}

void WebState::SweepEventClients(std::chrono::steady_clock::time_point now) {
    events_.Sweep(now);
}

void WebState::NoteRefusal(const std::string& peer, const std::string& request, unsigned status,
                           const std::string& reason) const {
    // The host may have given no sink.
    if (refusals_)
        refusals_(RefusalLine(peer, request, status, reason));
}

std::string WebState::StatusJson() const {
    // The copy is made under the lock, because the feed's thread may replace the text at the same
    // time.
    const std::lock_guard<std::mutex> lock(latestLock_);
    return statusJson_;
}

CoverPicture WebState::Cover() const {
    const std::lock_guard<std::mutex> lock(latestLock_);
    return cover_;
}

// On the feed's thread. A status like the last one changes nothing (the JSON names the cover's
// version too); the feed never hands over two readings at once.
void WebState::Publish(const PlayerReading& reading) {
    const std::optional<PlayerStatus>& status = reading.status;
    // The leading :: is needed: the member of the same name would hide the free function.
    std::string json = ::StatusJson(status ? &*status : nullptr);
    {
        const std::lock_guard<std::mutex> lock(latestLock_);
        if (json == statusJson_)
            return;
        statusJson_ = json;
        cover_ = status ? status->details.cover : CoverPicture();
    }
    // Broadcast after the status is stored and the lock let go: a browser that asks for the cover
    // on hearing the event gets one at least as new.
    events_.Broadcast(StatusEvent(json));
}
