#include "MediaPublisher.h"

MediaPublisher::MediaPublisher(std::unique_ptr<MediaControls> controls)
    : controls_(std::move(controls)) {}

void MediaPublisher::Publish(const PlayerStatus* status, bool hung,
                             std::chrono::steady_clock::time_point readAt) {
    if (hung || !controls_->Supported())
        return;
    if (status)
        Show(*status, readAt);
    else
        Close();
}

void MediaPublisher::Close() {
    if (enabled_ == false)
        return;
    controls_->SetPlayState(MediaPlayState::Closed);
    controls_->SetEnabled(false);
    enabled_ = false;
    state_ = MediaPlayState::Closed;
    // A player that comes back gets its display and timeline anew.
    display_.reset();
    timeline_.reset();
}

void MediaPublisher::Show(const PlayerStatus& status,
                          std::chrono::steady_clock::time_point readAt) {
    if (enabled_ != true) {
        controls_->SetEnabled(true);
        controls_->SetButtons(PlayerButtons());
        enabled_ = true;
    }
    const MediaPlayState state = PlayStateOf(status.playState);
    if (state_ != state) {
        controls_->SetPlayState(state);
        state_ = state;
    }
    ShowDisplay(status);
    const TimelinePoint now{state, status.file, TimelineOf(status), readAt};
    if (TimelineDue(timeline_, now)) {
        controls_->SetTimeline(now.timeline);
        timeline_ = now;
    }
}

// A new file's texts wait for its details (the reader gives them up within its bound), so that
// one change of track is one update.
void MediaPublisher::ShowDisplay(const PlayerStatus& status) {
    if (status.details.pending)
        return;
    MediaDisplay display = DisplayOf(status);
    if (display_ != display) {
        controls_->SetDisplay(display);
        display_ = std::move(display);
    }
}
