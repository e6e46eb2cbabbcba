// What every session of the web front shares: the server's identity, the latest status that the
// reader thread hands over, the reader and its jobs, the event clients and the refusal log. It
// knows no connection but those handed to its event clients. Everything here runs on the one
// network thread.
#pragma once

#include "EventHub.h"
#include "HttpTypes.h"
#include "PlayerReader.h"
#include "RequestRules.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <chrono>
#include <functional>
#include <string>

// Told each line of the refusal log, its control characters already escaped.
using RefusalSink = std::function<void(const std::string& line)>;

class WebState {
public:
    WebState(boost::asio::io_context& io, ServerIdentity identity, unsigned intervalMs,
             unsigned timeoutMs, RefusalSink refusals);

    // Starts the reader and returns after its first read of the player.
    void StartReading();
    void Stop();

    const ServerIdentity& Identity() const { return identity_; }
    // Puts a new key in place of the old one, which stops working at once: the event clients
    // that showed it are let go. False with a one-line reason, the old key kept, when the new
    // one cannot be stored.
    bool ReplaceKey(std::string& error);
    const std::string& StatusJson() const { return statusJson_; }
    const CoverPicture& Cover() const { return cover_; }
    PlayerReader& Reader() { return reader_; }

    // Runs the job on the reader's thread; the answer comes back on the network thread.
    void RunJob(PlayerReader::Job job, std::function<void(const JobAnswer&)> answered,
                bool asksPlayer);
    void AddEventClient(boost::asio::ip::tcp::socket socket, const Request& request);
    void SweepEventClients(std::chrono::steady_clock::time_point now);

    // One line of the log per refused request.
    void NoteRefusal(const std::string& peer, const std::string& request, unsigned status,
                     const std::string& reason) const;

private:
    void Publish(const std::string& statusJson, const CoverPicture& cover);

    boost::asio::io_context& io_;
    ServerIdentity identity_;
    RefusalSink refusals_;
    EventHub events_;
    std::string statusJson_;
    CoverPicture cover_;
    PlayerReader reader_;
};
