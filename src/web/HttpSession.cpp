#include "HttpSession.h"

#include "AccessToken.h"
#include "ApiJson.h"
#include "PairingAddresses.h"
#include "Responses.h"
#include "SocketRelease.h"
#include "TextHelpers.h"
#include "WebState.h"

#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>

#include <chrono>

namespace beast = boost::beast;
using boost::asio::ip::tcp;

namespace {

// The whole of a request must arrive within this; a client that trickles bytes is cut off.
constexpr std::chrono::seconds kRequestBound{5};
constexpr std::chrono::seconds kWriteBound{10};
constexpr std::chrono::seconds kLingerBound{2};

std::string AddressOf(const tcp::endpoint& endpoint) {
    return endpoint.address().to_string();
}

// The request as the log shows it: the method and the path, without the query (which may
// carry the token) and with nothing that could break the log line.
std::string LoggedRequest(const Request& request) {
    std::string text = std::string(request.method_string()) + " ";
    for (const char c : TargetPath(request.target()).substr(0, 120))
        text += (c > 0x20 && c < 0x7f) ? c : '?';
    return text;
}

Verdict ReadFailure(const beast::error_code& error) {
    Verdict verdict;
    if (error == http::error::header_limit || error == http::error::buffer_overflow) {
        verdict.status = http::status::request_header_fields_too_large;
        verdict.reason = "the request line and headers are over 8 KiB";
    } else if (error == http::error::body_limit) {
        verdict.status = http::status::payload_too_large;
        verdict.reason = "the body is over 4 KiB";
    } else {
        verdict.status = http::status::bad_request;
        verdict.reason = "not a well-formed HTTP request (" + error.message() + ")";
    }
    return verdict;
}

bool IsHttpError(const beast::error_code& error) {
    return error.category() == http::make_error_code(http::error::bad_method).category() &&
           error != http::error::end_of_stream && error != http::error::partial_message;
}

// A client may hold its body back until told that the request's head was taken.
bool AsksToContinue(const Request& request) {
    return request.version() == 11 &&
           Lowered(std::string(Trimmed(request[http::field::expect]))) == "100-continue";
}

} // namespace

// Nothing is asked of the socket before it is needed: under Wine every such call is a round
// trip to the server process, and a crowd of connections must be taken quickly.
HttpSession::HttpSession(tcp::socket socket, WebState& state)
    : socket_(std::move(socket)), buffer_(kHeaderLimit + kBodyLimit),
      continue_(http::status::continue_, 11), state_(state) {}

void HttpSession::Close() {
    waiting_ = false;
    deadline_.reset();
    boost::system::error_code ignored;
    socket_.close(ignored);
}

void HttpSession::CloseIfLate(std::chrono::steady_clock::time_point now) {
    if (!deadline_ || now < *deadline_)
        return;
    ReleaseAtOnce(socket_);
    Close();
}

// Asked once per connection, at its first request: it does not change.
const std::string& HttpSession::ArrivalAddress() {
    if (arrivalAddress_.empty()) {
        boost::system::error_code ignored;
        arrivalAddress_ = AddressOf(socket_.local_endpoint(ignored));
    }
    return arrivalAddress_;
}

std::string HttpSession::Peer() const {
    boost::system::error_code ignored;
    return AddressOf(socket_.remote_endpoint(ignored));
}

// A browser on this computer connects from a loopback address, or from the address it
// connected to.
bool HttpSession::FromThisComputer() const {
    boost::system::error_code error;
    const tcp::endpoint peer = socket_.remote_endpoint(error);
    return !error && (peer.address().is_loopback() || AddressOf(peer) == arrivalAddress_);
}

void HttpSession::ReadRequest() {
    parser_.emplace();
    parser_->header_limit(kHeaderLimit);
    parser_->body_limit(kBodyLimit);
    waiting_ = true;
    deadline_ = std::chrono::steady_clock::now() + kRequestBound;
    http::async_read_header(
        socket_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code error, size_t) { self->HeaderRead(error); });
}

// A request refused here is answered without its body being read, so the connection ends
// unless there is no body; it always ends after framing that cannot say where a body ends.
void HttpSession::HeaderRead(beast::error_code error) {
    if (error) {
        ReadFailed(error);
        return;
    }
    const Request& head = parser_->get();
    const std::string& arrival = ArrivalAddress();
    verdict_ = JudgeRequest(head, state_.Identity(), arrival, FromThisComputer());
    if (verdict_.status != http::status::ok) {
        waiting_ = false;
        Refuse(verdict_, head.version(), LoggedRequest(head),
               head.keep_alive() && parser_->is_done() && !verdict_.closes);
    } else if (parser_->is_done()) {
        Handle();
    } else if (AsksToContinue(head)) {
        LetBodyCome();
    } else {
        ReadBody();
    }
}

void HttpSession::LetBodyCome() {
    waiting_ = false;
    http::async_write(socket_, continue_,
                      [self = shared_from_this()](beast::error_code error, size_t) {
                          if (error)
                              self->Close();
                          else
                              self->ReadBody();
                      });
}

void HttpSession::ReadBody() {
    waiting_ = true;
    http::async_read(
        socket_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code error, size_t) { self->BodyRead(error); });
}

void HttpSession::BodyRead(beast::error_code error) {
    if (error)
        ReadFailed(error);
    else
        Handle();
}

void HttpSession::ReadFailed(beast::error_code error) {
    waiting_ = false;
    deadline_.reset();
    if (IsHttpError(error)) {
        const bool headed = parser_->is_header_done();
        Refuse(ReadFailure(error), headed ? parser_->get().version() : 11,
               headed ? LoggedRequest(parser_->get()) : "a request", false);
        return;
    }
    Close(); // the client left, or did not send its request in time
}

void HttpSession::Handle() {
    waiting_ = false;
    deadline_.reset();
    request_ = parser_->release();
    if (verdict_.setsCookie)
        Reply(TokenCookieAnswer(request_, state_.Identity().token));
    else
        Carry();
}

void HttpSession::Carry() {
    switch (verdict_.route) {
    case Route::Page:
        Reply(PageAnswer(request_, *verdict_.page));
        return;
    case Route::Status:
        Reply(JsonAnswer(request_, http::status::ok, state_.StatusJson()));
        return;
    case Route::Cover:
        Reply(CoverAnswer(request_, state_.Cover()));
        return;
    case Route::Events:
        state_.AddEventClient(std::move(socket_), request_);
        return;
    case Route::Tracks:
        CarryJob(ReadTracksJob);
        return;
    case Route::Drives:
        CarryJob(ReadDrivesJob);
        return;
    case Route::Version:
        CarryJob(ReadVersionJob);
        return;
    case Route::Command:
        CarryCommand();
        return;
    case Route::Pairing:
        Reply(JsonAnswer(request_, http::status::ok,
                         PairingJson(MachinePairingAddresses(), state_.Identity().port,
                                     state_.Identity().token)));
        return;
    case Route::NewKey:
        CarryNewKey();
        return;
    case Route::History:
        CarryHistory(HistoryView::Listens);
        return;
    case Route::HistoryTop:
        CarryHistory(HistoryView::Top);
        return;
    }
}

void HttpSession::CarryHistory(HistoryView view) {
    HistoryAsk ask;
    std::string error;
    if (!ReadHistoryAsk(view, request_.target(), ask, error)) {
        state_.NoteRefusal(Peer(), LoggedRequest(request_), 400, error);
        Reply(JsonAnswer(request_, http::status::bad_request, ErrorJson(error)));
        return;
    }
    state_.ReadHistory(std::move(ask), [self = shared_from_this()](const JobAnswer& answer) {
        self->Reply(
            JsonAnswer(self->request_, static_cast<http::status>(answer.status), answer.body));
    });
}

// The page that asked keeps working: it gets the new key as its cookie.
void HttpSession::CarryNewKey() {
    std::string error;
    if (!state_.ReplaceKey(error)) {
        Reply(JsonAnswer(request_, http::status::internal_server_error, ErrorJson(error)));
        return;
    }
    const ServerIdentity& identity = state_.Identity();
    Response response =
        JsonAnswer(request_, http::status::ok,
                   PairingJson(MachinePairingAddresses(), identity.port, identity.token));
    SetTokenCookie(response, identity.token);
    Reply(std::move(response));
}

void HttpSession::CarryCommand() {
    CommandRequest command;
    std::string error;
    if (!ReadCommandBody(request_.body(), command, error)) {
        state_.NoteRefusal(Peer(), LoggedRequest(request_), 400, error);
        Reply(JsonAnswer(request_, http::status::bad_request, ErrorJson(error)));
        return;
    }
    PlayerFeed& feed = state_.Feed();
    CarryJob(
        [&feed, command](PlayerSession& session) { return CommandJob(session, feed, command); },
        !command.launch);
}

void HttpSession::CarryJob(PlayerJob job, bool asksPlayer) {
    state_.RunJob(
        std::move(job),
        [self = shared_from_this()](const JobAnswer& answer) {
            self->Reply(
                JsonAnswer(self->request_, static_cast<http::status>(answer.status), answer.body));
        },
        asksPlayer);
}

void HttpSession::Refuse(const Verdict& verdict, unsigned version, const std::string& logged,
                         bool keepAlive) {
    state_.NoteRefusal(Peer(), logged, static_cast<unsigned>(verdict.status), verdict.reason);
    Reply(RefusalAnswer(version, verdict, keepAlive));
}

void HttpSession::Reply(Response response) {
    response_ = std::make_shared<Response>(std::move(response));
    deadline_ = std::chrono::steady_clock::now() + kWriteBound;
    http::async_write(
        socket_, *response_,
        [self = shared_from_this()](beast::error_code error, size_t) { self->Written(error); });
}

void HttpSession::Written(beast::error_code error) {
    deadline_.reset();
    if (error)
        Close();
    else if (!response_->keep_alive())
        Linger();
    else
        ReadRequest();
}

// Ends the connection after the answer: a connection closed with the client's bytes still
// unread is reset, and a reset can destroy the answer before the client reads it (a refused
// body that was too large, say), so what the client still sends is read and dropped first.
void HttpSession::Linger() {
    beast::error_code ignored;
    socket_.shutdown(tcp::socket::shutdown_send, ignored);
    deadline_ = std::chrono::steady_clock::now() + kLingerBound;
    Drain();
}

void HttpSession::Drain() {
    socket_.async_read_some(boost::asio::buffer(drain_),
                            [self = shared_from_this()](beast::error_code error, size_t) {
                                if (error)
                                    self->Close();
                                else
                                    self->Drain();
                            });
}
