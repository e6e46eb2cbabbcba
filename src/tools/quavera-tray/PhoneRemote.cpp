/*
 * Runs the web server on a thread of its own. Start ends any earlier run, creates a fresh
 * io_context and launches Serve, which obtains the key if needed, binds the port, reports the
 * result to the owner window and then runs the context until Stop. The owner's side touches
 * server_ directly only after joining that thread.
 */
#include "PhoneRemote.h"

#include "AnsiText.h"
#include "ServerNames.h"
#include "TokenStore.h"

#include <boost/asio/post.hpp>

namespace asio = boost::asio;

namespace {

const char* ListeningAddress(RemoteReach reach) {
    return reach == RemoteReach::Network ? "0.0.0.0" : "127.0.0.1";
}

// No console here: each refused request goes to the debugger output (DebugView shows it).
void TellRefusal(const std::string& line) {
    OutputDebugStringW(Utf8ToWide("quavera-tray: phone remote: " + line + "\n").c_str());
}

} // namespace

LPARAM PhoneRemote::Start(RemoteReach reach, unsigned short port) {
    Stop();
    const LPARAM number = ++started_;
    io_ = std::make_unique<asio::io_context>(1);
    thread_ = std::thread([this, reach, port, number] { Serve(reach, port, number); });
    return number;
}

void PhoneRemote::Stop() {
    if (!thread_.joinable())
        return;
    // Closing is posted so that it happens on the network thread. If that thread has not reached
    // run() yet, the handler waits for it; if listening failed, run() is never called and the join
    // returns anyway.
    asio::post(*io_, [this] {
        if (server_)
            server_->Stop();
        io_->stop();
    });
    thread_.join();
    // The server goes first because it was built on a reference to the context.
    server_.reset();
    io_.reset();
}

std::string PhoneRemote::Failure() const {
    const std::lock_guard<std::mutex> lock(failureLock_);
    return failure_;
}

// A reach beyond this computer needs the key, the same one quavera-web keeps.
void PhoneRemote::Serve(RemoteReach reach, unsigned short port, LPARAM number) {
    std::string key;
    std::string error;
    // For a local reach no key is loaded and it stays empty.
    bool listening = reach != RemoteReach::Network || LoadOrCreateToken("", key, error);
    if (listening) {
        const std::string address = ListeningAddress(reach);
        server_ = std::make_unique<WebServer>(*io_, IdentityOf(address, port, key, ""), feed_,
                                              TellRefusal);
        listening = server_->Start({asio::ip::make_address(address), port}, error);
        if (!listening)
            server_->Stop();
    }
    {
        const std::lock_guard<std::mutex> lock(failureLock_);
        // Stored before the message is posted, so the owner finds the reason when it handles the
        // answer.
        failure_ = error;
    }
    PostMessageW(owner_, kStartedMessage, listening ? 1 : 0, number);
    if (listening)
        io_->run();
}

std::wstring PhoneLinkAddress(unsigned short port, std::string& error) {
    std::string key;
    if (!LoadOrCreateToken("", key, error))
        return L"";
    return Utf8ToWide("http://127.0.0.1:" + std::to_string(port) + "/pair?token=" + key);
}
