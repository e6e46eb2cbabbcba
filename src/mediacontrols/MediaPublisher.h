// Keeps Windows' media controls in line with the player, one reading at a time: enabled with
// the player's play state while it answers, closed and disabled while none runs, left as they
// are while it hangs; the display sent only when it changed and the file's details are known,
// the timeline when TimelineDue says.
// Every call comes from one thread (the feed's), and so do the calls on the controls.
#pragma once

#include "MediaControls.h"
#include "MediaPlan.h"
#include "PlayerStatus.h"

#include <chrono>
#include <memory>
#include <optional>

class MediaPublisher {
public:
    explicit MediaPublisher(std::unique_ptr<MediaControls> controls);

    bool Supported() const { return controls_->Supported(); }

    // One reading: the status while the player answers, null while it does not; `hung`: it did
    // not answer in time, so what the controls show stays.
    void Publish(const PlayerStatus* status, bool hung,
                 std::chrono::steady_clock::time_point readAt);

private:
    void Close();
    void Show(const PlayerStatus& status, std::chrono::steady_clock::time_point readAt);
    void ShowDisplay(const PlayerStatus& status);

    std::unique_ptr<MediaControls> controls_;
    std::optional<bool> enabled_;
    std::optional<MediaPlayState> state_;
    std::optional<MediaDisplay> display_;
    std::optional<TimelinePoint> timeline_;
};
