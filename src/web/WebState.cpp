#include "WebState.h"

#include "RefusalLine.h"
#include "Responses.h"
#include "StatusJson.h"
#include "TokenStore.h"

#include <boost/asio/post.hpp>

namespace asio = boost::asio;
using asio::ip::tcp;

WebState::WebState(asio::io_context& io, ServerIdentity identity, unsigned intervalMs,
                   unsigned timeoutMs, RefusalSink refusals)
    : io_(io), identity_(std::move(identity)), refusals_(std::move(refusals)),
      statusJson_(::StatusJson(nullptr)),
      reader_(intervalMs, timeoutMs, [this](const std::optional<PlayerStatus>& status) {
          asio::post(io_, [this, json = ::StatusJson(status ? &*status : nullptr),
                           cover = status ? status->details.cover : CoverPicture()] {
              Publish(json, cover);
          });
      }) {}

void WebState::StartReading() {
    reader_.Start();
}

void WebState::Stop() {
    events_.CloseAll();
    reader_.Stop();
}

bool WebState::ReplaceKey(std::string& error) {
    std::string key;
    if (!ReplaceToken(identity_.tokenFile, key, error))
        return false;
    identity_.token = key;
    events_.CloseAll();
    return true;
}

void WebState::RunJob(PlayerReader::Job job, std::function<void(const JobAnswer&)> answered,
                      bool asksPlayer) {
    reader_.Submit(
        std::move(job),
        [this, answered = std::move(answered)](JobAnswer answer) {
            asio::post(io_, [answered, answer = std::move(answer)] { answered(answer); });
        },
        asksPlayer);
}

void WebState::AddEventClient(tcp::socket socket, const Request& request) {
    events_.Add(std::move(socket), EventStreamHead(request), StatusEvent(statusJson_));
}

void WebState::SweepEventClients(std::chrono::steady_clock::time_point now) {
    events_.Sweep(now);
}

void WebState::NoteRefusal(const std::string& peer, const std::string& request, unsigned status,
                           const std::string& reason) const {
    if (refusals_)
        refusals_(RefusalLine(peer, request, status, reason));
}

void WebState::Publish(const std::string& statusJson, const CoverPicture& cover) {
    cover_ = cover;
    if (statusJson == statusJson_)
        return;
    statusJson_ = statusJson;
    events_.Broadcast(StatusEvent(statusJson_));
}
