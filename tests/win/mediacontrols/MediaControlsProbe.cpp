// Drives the publisher with the system's own media controls (no stand-in) through a short
// scripted session: a track playing, a track change with a cover, a seek, a pause, the player
// gone. Prints what it did; exits 0 when the controls were there, 1 when not. Used to check the
// declarations against another runtime's own class (scripts/test-wine10.sh).
#include "MediaPublisher.h"
#include "QuaveraProtocol.h"
#include "WindowsMediaControls.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

PlayerStatus Track(const char* file, const char* title, int positionMs) {
    PlayerStatus status;
    status.file = file;
    status.title = title;
    status.artist = "Probe Artist";
    status.details.album = "Probe Album";
    status.details.albumTrack = 3;
    status.playState = PS_PLAYING;
    status.lengthMs = 180000;
    status.positionMs = positionMs;
    return status;
}

std::shared_ptr<const std::string> Cover() {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    bytes.append(1024, '\x55');
    return std::make_shared<const std::string>(bytes);
}

// Readings once a second for `seconds`, the position advancing while it plays.
void Play(MediaPublisher& publisher, PlayerStatus& status, int seconds) {
    for (int i = 0; i < seconds; ++i) {
        publisher.Publish(&status, false, Clock::now());
        std::this_thread::sleep_for(std::chrono::seconds(1));
        if (status.playState == PS_PLAYING)
            status.positionMs += 1000;
    }
}

} // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    HWND window = CreateWindowExW(0, L"STATIC", L"media controls probe", WS_OVERLAPPEDWINDOW, 0, 0,
                                  100, 100, nullptr, nullptr, nullptr, nullptr);
    MediaPublisher publisher(MakeWindowsMediaControls(window, [](const MediaRequest& request) {
        std::printf("request %d at %lld ms\n", static_cast<int>(request.command),
                    static_cast<long long>(request.position.count()));
    }));
    std::printf("supported: %s\n", publisher.Supported() ? "yes" : "no");
    if (!publisher.Supported())
        return 1;
    PlayerStatus status = Track("C:\\probe\\one.mp3", "Probe One", 0);
    Play(publisher, status, seconds / 2);
    status = Track("C:\\probe\\two.mp3", "Probe Two", 0);
    status.details.cover.bytes = Cover();
    status.details.cover.version = "two";
    Play(publisher, status, seconds / 4);
    status.positionMs = 95000; // a seek
    Play(publisher, status, seconds / 4);
    status.playState = PS_PAUSED;
    Play(publisher, status, 1);
    publisher.Publish(nullptr, false, Clock::now());
    std::printf("done\n");
    DestroyWindow(window);
    return 0;
}
