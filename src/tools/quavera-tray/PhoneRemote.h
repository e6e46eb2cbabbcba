// The web front served by the companion: on a network thread of its own over the companion's
// feed of the player, so that a slow phone, a player that does not answer or a full connection
// table never holds up a hotkey, the menu or the tooltip.
#pragma once

#include "PlayerFeed.h"
#include "TraySettings.h"
#include "WebServer.h"

#include <windows.h>

#include <boost/asio/io_context.hpp>

#include <memory>
#include <mutex>
#include <string>
#include <thread>

class PhoneRemote {
public:
    // Tells the owner how a start went: wParam 1 when it listens, 0 when it could not (Failure
    // says why); lParam the start's number, so that the answer of an earlier start is known.
    static constexpr UINT kStartedMessage = WM_APP + 2;

    // The feed outlives the remote.
    PhoneRemote(HWND owner, PlayerFeed& feed) : owner_(owner), feed_(feed) {}
    ~PhoneRemote() { Stop(); }
    PhoneRemote(const PhoneRemote&) = delete;
    PhoneRemote& operator=(const PhoneRemote&) = delete;

    // Stops what runs, then starts serving for that reach on the port, without waiting for
    // it. The start's number, for kStartedMessage.
    LPARAM Start(RemoteReach reach, unsigned short port);
    // Closes every connection and frees the port before it returns.
    void Stop();
    // Why the last start could not listen.
    std::string Failure() const;

private:
    void Serve(RemoteReach reach, unsigned short port, LPARAM number);

    HWND owner_;
    PlayerFeed& feed_;
    LPARAM started_ = 0;
    std::unique_ptr<boost::asio::io_context> io_;
    std::unique_ptr<WebServer> server_; // made and used on the network thread
    std::thread thread_;
    mutable std::mutex failureLock_;
    std::string failure_;
};

// The address of the pairing page in this computer's browser, with the key that opens it; empty
// with the reason in `error` when there is no key.
std::wstring PhoneLinkAddress(unsigned short port, std::string& error);
