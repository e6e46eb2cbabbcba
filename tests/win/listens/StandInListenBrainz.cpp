/*
 * Runs a loopback HTTP server on one thread that answers listen submissions, one connection at a
 * time. Serve passes each request it could read to Answer, which records it, takes the next
 * scripted reply or the default one, and lets BodyFault turn a would-be success into a 400. Keep
 * then counts the listens of an accepted body. The script, the requests, the refused title and the
 * counts are shared with the test's thread under one mutex.
 */
#include "StandInListenBrainz.h"

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <nlohmann/json.hpp>

#include <chrono>

namespace http = boost::beast::http;
using boost::asio::ip::tcp;

namespace {

// Why the service would refuse the body with 400; empty when it would not.
std::string BodyFault(const std::string& text, const std::string& refusedTitle) {
    // Parsing without exceptions gives a discarded value for bad JSON, which is no object and so
    // fails the next check.
    const auto body = nlohmann::json::parse(text, nullptr, false);
    if (!body.is_object() || !body.contains("listen_type") || !body.contains("payload") ||
        !body["payload"].is_array())
        return "Invalid JSON document submitted.";
    // A listen_type that is not a string becomes empty and is refused below as invalid.
    const std::string type =
        body["listen_type"].is_string() ? body["listen_type"].get<std::string>() : "";
    const auto& payload = body["payload"];
    if (type != "single" && type != "playing_now" && type != "import")
        return "JSON document requires a valid listen_type key.";
    // An import may hold 1 to 1000 listens, the other two types exactly one.
    if (payload.empty() || payload.size() > 1000 || (type != "import" && payload.size() != 1))
        return "JSON document has the wrong number of listens.";
    for (const auto& listen : payload) {
        for (const auto& [key, value] : listen.items())
            if (key != "listened_at" && key != "track_metadata")
                return "JSON document may only contain listened_at and track_metadata top level "
                       "keys";
        // Both sides true is a playing_now with a time; both false is a single or import without
        // one. Either is a fault.
        if ((type == "playing_now") == listen.contains("listened_at"))
            return "JSON document has listened_at where it must not, or lacks it.";
        // Missing metadata becomes an empty object, so it is reported as a missing artist_name.
        const auto& metadata = listen.value("track_metadata", nlohmann::json::object());
        for (const char* name : {"artist_name", "track_name"})
            if (!metadata.contains(name) || !metadata[name].is_string() ||
                metadata[name].get<std::string>().empty())
                return std::string("JSON document does not contain required track_metadata.") +
                       name;
        // One refused title fails the whole body, so the other listens of an import are not kept
        // either.
        if (!refusedTitle.empty() && metadata["track_name"] == refusedTitle)
            return "Value for key track_name is refused.";
    }
    return "";
}

} // namespace

StandInListenBrainz::StandInListenBrainz()
    : acceptor_(io_, tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0)),
      thread_([this] { Serve(); }) {}

StandInListenBrainz::~StandInListenBrainz() {
    // Must come before the connect, or Serve could read from the waking socket, which sends
    // nothing, while the join waits for Serve.
    stopping_ = true;
    boost::system::error_code ignored;
    tcp::socket wake(io_);
    wake.connect(acceptor_.local_endpoint(), ignored); // the accept returns
    thread_.join();
}

std::string StandInListenBrainz::Root() const {
    return "http://127.0.0.1:" + std::to_string(acceptor_.local_endpoint().port()) + "/1";
}

void StandInListenBrainz::Script(std::vector<Reply> replies) {
    std::lock_guard<std::mutex> lock(mutex_);
    script_ = std::move(replies);
}

std::vector<StandInListenBrainz::Request> StandInListenBrainz::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

void StandInListenBrainz::RefuseTitle(std::string title) {
    std::lock_guard<std::mutex> lock(mutex_);
    refusedTitle_ = std::move(title);
}

std::map<std::string, int> StandInListenBrainz::Kept() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return kept_;
}

// Answer calls this with mutex_ held and after BodyFault found nothing, so the payload and both
// names are known to be there.
void StandInListenBrainz::Keep(const std::string& text) {
    const auto body = nlohmann::json::parse(text);
    // These carry no listened_at to build a key from.
    if (body["listen_type"] == "playing_now")
        return;
    for (const auto& listen : body["payload"]) {
        const auto& metadata = listen["track_metadata"];
        // The key is time, artist and title, as in "1700000000|A|B"; a listen sent twice counts 2
        // under one key.
        ++kept_[std::to_string(listen["listened_at"].get<std::int64_t>()) + "|" +
                metadata["artist_name"].get<std::string>() + "|" +
                metadata["track_name"].get<std::string>()];
    }
}

StandInListenBrainz::Reply StandInListenBrainz::Answer(const Request& request) {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back(request);
    Reply reply;
    if (!script_.empty()) {
        reply = script_.front();
        script_.erase(script_.begin());
    }
    // A scripted failure or drop goes out without a look at the body, and nothing is kept. Other
    // targets get the reply unchanged.
    if (request.target == "/1/submit-listens" && reply.status == 200 && !reply.drop) {
        const std::string fault = BodyFault(request.body, refusedTitle_);
        // A fault replaces the whole reply, its delay and rate-limit wait included. Without one,
        // the listens are kept only if the reply says "ok", so a scripted 200 with another body
        // keeps nothing.
        if (!fault.empty())
            reply = {400, nlohmann::json{{"code", 400}, {"error", fault}}.dump()};
        else if (reply.body.find("\"ok\"") != std::string::npos)
            Keep(request.body);
    }
    return reply;
}

void StandInListenBrainz::Serve() {
    while (!stopping_) {
        tcp::socket socket(io_);
        boost::system::error_code error;
        acceptor_.accept(socket, error);
        if (error || stopping_)
            continue;
        boost::beast::flat_buffer buffer;
        http::request<http::string_body> incoming;
        http::read(socket, buffer, incoming, error);
        if (error)
            continue;
        const Request request{std::string(incoming.method_string()), std::string(incoming.target()),
                              std::string(incoming[http::field::authorization]), incoming.body(),
                              std::chrono::steady_clock::now()};
        const Reply reply = Answer(request);
        // Sleeps after Answer has released the mutex, so the test can still query meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
        if (reply.drop)
            continue; // the socket closes unanswered
        http::response<http::string_body> response(static_cast<http::status>(reply.status), 11);
        response.set(http::field::content_type, "application/json");
        if (!reply.resetIn.empty())
            response.set("X-RateLimit-Reset-In", reply.resetIn);
        response.body() = reply.body;
        response.keep_alive(false);
        // Works out the content length, so the body must be set by now.
        response.prepare_payload();
        http::write(socket, response, error);
    }
}
