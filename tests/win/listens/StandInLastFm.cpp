/*
 * Runs a loopback HTTP server on one thread, started by the constructor, that takes one connection
 * at a time. Serve reads a request and hands a well-formed form POST to Answer, which records it
 * and returns either the next scripted reply or the one Respond works out from the fields. Respond
 * checks key, signature and session before it acts on the method. The test's calls and Answer
 * share the script, the recorded requests and the counts under one mutex. The destructor has to
 * wake the blocked accept before it can join the thread.
 */
#include "StandInLastFm.h"

#include "Md5.h"

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/url/parse_query.hpp>
// Boost.URL's compiled part, here in the stand-in's own test programs only.
#include <boost/url/src.hpp>
#include <nlohmann/json.hpp>

namespace http = boost::beast::http;
using boost::asio::ip::tcp;
using Fields = std::map<std::string, std::string>;
using Json = nlohmann::json;

namespace {

constexpr std::size_t kMostScrobbles = 50;

// The service's own check: the fields but format, callback and api_sig, sorted by name, each
// name then its value, the secret after them.
std::string ExpectedSignature(const Fields& fields) {
    std::string text;
    // The map's own order does the sorting, so indexed names sort as text: artist[10] comes before
    // artist[2]. Fields a=1 and b=2 give "a1b2" before the secret.
    for (const auto& [name, value] : fields)
        if (name != "format" && name != "callback" && name != "api_sig")
            text += name + value;
    return Md5Hex(text + StandInLastFm::kSecret);
}

// Gives false for bad encoding or a repeated name. The fields may then be half filled, and Serve
// does not pass them on.
bool ReadForm(const std::string& body, Fields& fields) {
    const auto query = boost::urls::parse_query(body);
    if (!query)
        return false;
    for (const auto& param : *query) {
        const boost::urls::encoding_opts form(true); // '+' is a space
        if (!fields.emplace(param.key.decode(form), param.value.decode(form)).second)
            return false; // a field given twice: not a request we sent
    }
    return true;
}

// The body stays empty here; Serve writes the JSON error text from the nonzero code.
StandInLastFm::Reply Error(int code, int status = 200) {
    return {status, code};
}

StandInLastFm::Reply Ok(const Json& answer) {
    return {200, 0, answer.dump()};
}

// A missing field reads as empty, so the callers treat absent and empty alike.
std::string Value(const Fields& fields, const std::string& name) {
    const auto found = fields.find(name);
    return found == fields.end() ? "" : found->second;
}

} // namespace

// Port 0 lets the system pick a free port. The acceptor already listens when the thread starts, so
// Root is valid as soon as the constructor returns.
StandInLastFm::StandInLastFm()
    : acceptor_(io_, tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0)),
      thread_([this] { Serve(); }) {}

StandInLastFm::~StandInLastFm() {
    // Set before the connect: otherwise Serve could take the waking connection for a request and
    // wait in read on a socket that stays open until the join returns.
    stopping_ = true;
    boost::system::error_code ignored;
    tcp::socket wake(io_);
    wake.connect(acceptor_.local_endpoint(), ignored); // the accept returns
    thread_.join();
}

std::string StandInLastFm::Root() const {
    return "http://127.0.0.1:" + std::to_string(acceptor_.local_endpoint().port()) + "/2.0/";
}

// Replaces whatever was left of an earlier script.
void StandInLastFm::Script(std::vector<Reply> replies) {
    std::lock_guard<std::mutex> lock(mutex_);
    script_ = std::move(replies);
}

void StandInLastFm::Allow(const std::string& token) {
    std::lock_guard<std::mutex> lock(mutex_);
    allowed_.insert(token);
}

// With 2, a token's first two session requests get error 14 and the third succeeds; 0 allows the
// first.
void StandInLastFm::AllowEveryTokenAfter(int polls) {
    std::lock_guard<std::mutex> lock(mutex_);
    allowAfter_ = polls;
}

void StandInLastFm::IgnoreTrack(std::string track, int code) {
    std::lock_guard<std::mutex> lock(mutex_);
    ignored_[std::move(track)] = code;
}

std::vector<StandInLastFm::Request> StandInLastFm::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

std::map<std::string, int> StandInLastFm::Kept() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return kept_;
}

std::vector<std::string> StandInLastFm::NowPlaying() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return nowPlaying_;
}

// Counts what Answer recorded, refused and scripted requests included.
std::size_t StandInLastFm::Calls(const std::string& method) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::size_t calls = 0;
    for (const Request& request : requests_)
        calls += Value(request.fields, "method") == method;
    return calls;
}

StandInLastFm::Reply StandInLastFm::Answer(const Request& request) {
    // Held through Respond, Session and Scrobble, which therefore must not lock it themselves: the
    // mutex is not recursive.
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back(request);
    Reply scripted;
    if (!script_.empty()) {
        scripted = script_.front();
        script_.erase(script_.begin());
    }
    // Such a reply goes out as it is and Respond never runs, so nothing is kept. A scripted reply
    // with only a delay slows down the normal answer.
    if (scripted.error != 0 || !scripted.body.empty() || scripted.drop || scripted.status != 200)
        return scripted;
    Reply reply = Respond(request.fields);
    reply.delayMs = scripted.delayMs;
    return reply;
}

StandInLastFm::Reply StandInLastFm::Respond(const Fields& fields) {
    if (Value(fields, "api_key") != kKey)
        return Error(10, 403);
    if (Value(fields, "api_sig") != ExpectedSignature(fields))
        return Error(13, 403);
    const std::string method = Value(fields, "method");
    if (method == "auth.getToken") {
        const std::string token = "token" + std::to_string(tokens_.size() + 1);
        tokens_.insert(token);
        return Ok({{"token", token}});
    }
    if (method == "auth.getSession")
        return Session(fields);
    // The two auth methods above work without a session; from here on a wrong key gives error 9,
    // even for an unknown method.
    if (Value(fields, "sk") != kSessionKey)
        return Error(9, 403);
    if (method == "track.scrobble")
        return Scrobble(fields);
    if (method == "track.updateNowPlaying") {
        if (Value(fields, "artist").empty() || Value(fields, "track").empty())
            return Error(6, 400);
        nowPlaying_.push_back(Value(fields, "artist") + "|" + Value(fields, "track"));
        return Ok({{"nowplaying", Json::object()}});
    }
    return Error(3, 400);
}

StandInLastFm::Reply StandInLastFm::Session(const Fields& fields) {
    const std::string token = Value(fields, "token");
    if (!tokens_.count(token))
        return Error(4, 403);
    // The count before this request is compared, then raised. While allowAfter_ is negative the
    // polls are not counted at all.
    const bool allowedNow = allowAfter_ >= 0 && polls_[token]++ >= allowAfter_;
    if (!allowed_.count(token) && !allowedNow)
        return Error(14, 403);
    tokens_.erase(token); // a token gives one session
    return Ok({{"session", {{"name", kUserName}, {"key", kSessionKey}, {"subscriber", 0}}}});
}

StandInLastFm::Reply StandInLastFm::Scrobble(const Fields& fields) {
    std::size_t count = 0;
    // Counting stops at the first gap: timestamps 0, 1 and 3 give a count of 2.
    while (fields.count("timestamp[" + std::to_string(count) + "]"))
        ++count;
    if (count == 0 || count > kMostScrobbles)
        return Error(6, 400);
    Json scrobbles = Json::array();
    int accepted = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string index = "[" + std::to_string(i) + "]";
        const std::string artist = Value(fields, "artist" + index);
        const std::string track = Value(fields, "track" + index);
        if (artist.empty() || track.empty())
            return Error(6, 400);
        const auto ignored = ignored_.find(track);
        const int code = ignored == ignored_.end() ? 0 : ignored->second;
        if (code == 0) {
            // Sending the same scrobble again raises its count instead of adding an entry, which
            // lets a test see duplicates.
            ++kept_[Value(fields, "timestamp" + index) + "|" + artist + "|" + track];
            ++accepted;
        }
        scrobbles.push_back({{"artist", {{"corrected", "0"}, {"#text", artist}}},
                             {"track", {{"corrected", "0"}, {"#text", track}}},
                             {"ignoredMessage", {{"code", std::to_string(code)}, {"#text", ""}}}});
    }
    // A single scrobble is answered as a bare object, several as an array, so a client has to read
    // both shapes.
    const Json scrobble = count == 1 ? scrobbles[0] : scrobbles;
    return Ok({{"scrobbles",
                {{"scrobble", scrobble},
                 {"@attr", {{"accepted", accepted}, {"ignored", int(count) - accepted}}}}}});
}

void StandInLastFm::Serve() {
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
        Request request{{}, std::chrono::steady_clock::now()};
        // The content type is compared at its start only, so a charset after it is accepted.
        // ReadForm comes last and runs only when the rest fits.
        const bool form = incoming.method() == http::verb::post && incoming.target() == "/2.0/" &&
                          std::string(incoming[http::field::content_type])
                                  .rfind("application/x-www-form-urlencoded", 0) == 0 &&
                          ReadForm(incoming.body(), request.fields);
        // A request that is no such form bypasses Answer: it is not recorded and uses up no
        // scripted reply.
        Reply reply = form ? Answer(request) : Error(6, 400);
        // The mutex is free again here, so a test can query while a slow answer is pending; the
        // next connection has to wait.
        std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
        if (reply.drop)
            continue; // the socket closes unanswered
        http::response<http::string_body> response(static_cast<http::status>(reply.status), 11);
        response.set(http::field::content_type, "application/json");
        response.body() = reply.error != 0
                              ? Json{{"error", reply.error}, {"message", "stand-in error"}}.dump()
                              : reply.body;
        response.keep_alive(false);
        // Sets the content length from the body, so it must follow the assignment above.
        response.prepare_payload();
        http::write(socket, response, error);
    }
}
