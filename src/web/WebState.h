// What every session of the web front shares: the server's identity, the latest status that the
// feed hands over, the jobs sent through the feed, the event clients and the refusal log. It
// knows no connection but those handed to its event clients. Everything here runs on the one
// network thread but the feed's handing over of each status: the latest status and the event
// clients are guarded for it.
#pragma once

#include "EventHub.h"
#include "HistoryReader.h"
#include "HttpTypes.h"
#include "PlayerJobs.h"
#include "RequestRules.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

// Told each line of the refusal log, its control characters already escaped.
using RefusalSink = std::function<void(const std::string& line)>;

class WebState {
public:
    // The feed outlives the state.
    WebState(boost::asio::io_context& io, ServerIdentity identity, PlayerFeed& feed,
             RefusalSink refusals);
    ~WebState();
    WebState(const WebState&) = delete;
    WebState& operator=(const WebState&) = delete;

    // Takes the feed's latest status at once and every one after.
    void StartReading();
    // Nothing the feed hands over or answers afterwards reaches the state.
    void Stop();

    const ServerIdentity& Identity() const { return identity_; }
    // Puts a new key in place of the old one, which stops working at once: the event clients
    // that showed it are let go. False with a one-line reason, the old key kept, when the new
    // one cannot be stored.
    bool ReplaceKey(std::string& error);
    std::string StatusJson() const;
    CoverPicture Cover() const;
    PlayerFeed& Feed() { return feed_; }

    // Runs the job on the feed's thread; the answer comes back on the network thread.
    void RunJob(PlayerJob job, std::function<void(const JobAnswer&)> answered, bool asksPlayer);
    // Reads the listening history on its own thread; the answer comes back on the network
    // thread.
    void ReadHistory(HistoryAsk ask, std::function<void(const JobAnswer&)> answered);
    void AddEventClient(boost::asio::ip::tcp::socket socket, const Request& request);
    void SweepEventClients(std::chrono::steady_clock::time_point now);
    // Told when an event client's write starts to wait, so that its bound is watched.
    void WhenEventWriteWaits(std::function<void()> sweepSoon) { sweepSoon_ = std::move(sweepSoon); }
    // Whether the event clients need the sweep before their next keep-alive.
    bool EventWritesWait() const { return events_.Writing(); }
    std::chrono::steady_clock::time_point NextKeepAlive() const { return events_.NextKeepAlive(); }

    // One line of the log per refused request.
    void NoteRefusal(const std::string& peer, const std::string& request, unsigned status,
                     const std::string& reason) const;

private:
    struct Outlet;
    void Publish(const PlayerReading& reading);

    boost::asio::io_context& io_;
    ServerIdentity identity_;
    RefusalSink refusals_;
    std::function<void()> sweepSoon_;
    EventHub events_;
    mutable std::mutex latestLock_;
    std::string statusJson_;
    CoverPicture cover_;
    PlayerFeed& feed_;
    int subscription_ = 0;
    // Where the answers of jobs still queued on the feed go; cut off when the state stops.
    std::shared_ptr<Outlet> outlet_;
    HistoryReader history_;
};
