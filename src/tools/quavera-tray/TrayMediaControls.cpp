#include "TrayMediaControls.h"

#include "HandleGuard.h"
#include "WindowsMediaControls.h"

#include <objbase.h>

namespace {

constexpr DWORD kStopBoundMs = 2000;

} // namespace

// What lives on the feed's thread: the publisher and its subscription.
struct TrayMediaControls::Published {
    std::unique_ptr<MediaPublisher> publisher;
    int subscription = 0;
};

void TrayMediaControls::Start() {
    if (started_)
        return;
    started_ = true;
    published_ = std::make_shared<Published>();
    const HWND window = window_;
    feed_.Submit([this, window, published = published_](PlayerSession&) {
        // The controls' objects belong to the multithreaded apartment.
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        published->publisher = std::make_unique<MediaPublisher>(
            MakeWindowsMediaControls(window, [window](const MediaRequest& request) {
                PostMessageW(window, kRequestMessage, static_cast<WPARAM>(request.command),
                             static_cast<LPARAM>(request.position.count()));
            }));
        supported_ = published->publisher->Supported();
        PostMessageW(window, kSupportKnownMessage, 0, 0);
        MediaPublisher* publisher = published->publisher.get();
        published->subscription = feed_.Subscribe([publisher](const PlayerReading& reading) {
            publisher->Publish(reading.status ? &*reading.status : nullptr,
                               reading.reach == PlayerReach::Hung, reading.readAt);
        });
    });
}

// The feed carries the job out in turn, each job bounded by the send timeout; a feed that
// stopped first carries out nothing, so the wait is bounded too.
void TrayMediaControls::Stop() {
    if (!started_)
        return;
    started_ = false;
    const auto done = std::make_shared<HandleGuard>(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    feed_.Submit([this, published = published_, done](PlayerSession&) {
        if (published->subscription != 0)
            feed_.Unsubscribe(published->subscription);
        if (published->publisher)
            published->publisher->Publish(nullptr, false, std::chrono::steady_clock::now());
        published->publisher.reset();
        SetEvent(done->Get());
    });
    WaitForSingleObject(done->Get(), kStopBoundMs);
    published_.reset();
}

MediaRequest TrayMediaControls::RequestOf(WPARAM wParam, LPARAM lParam) {
    MediaRequest request;
    request.command = static_cast<MediaCommand>(wParam);
    request.position = std::chrono::milliseconds(lParam);
    return request;
}
