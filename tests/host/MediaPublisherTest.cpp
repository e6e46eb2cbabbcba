// The publisher over a recording stand-in for the controls: what it tells them for a run of
// readings, and that it tells nothing twice.
#include "MediaPublisher.h"
#include "QuaveraProtocol.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// The publisher owns its controls through a unique_ptr, so a test can't ask them anything
// afterwards. Each call is written instead as a word or short phrase into a vector the test holds,
// which must outlive the publisher.
class RecordingControls : public MediaControls {
public:
    explicit RecordingControls(std::vector<std::string>& calls, bool supported = true)
        : calls_(calls), supported_(supported) {}

    bool Supported() const override { return supported_; }
    void SetEnabled(bool enabled) override { Add(enabled ? "enabled" : "disabled"); }
    void SetPlayState(MediaPlayState state) override {
        // Indexed by the state's numeric value, so the words must follow the order of
        // MediaPlayState's enumerators; a state beyond the fourth would read past the array.
        static const char* const names[] = {"closed", "stopped", "playing", "paused"};
        Add(names[static_cast<int>(state)]);
    }
    void SetButtons(const MediaButtons&) override { Add("buttons"); }
    void SetDisplay(const MediaDisplay& display) override { Add("display " + display.title); }
    // The division drops the remainder: 95000 is recorded as "timeline 95", and a difference
    // within the same second doesn't show.
    void SetTimeline(const MediaTimeline& timeline) override {
        Add("timeline " + std::to_string(timeline.position.count() / 1000));
    }

private:
    void Add(const std::string& call) { calls_.push_back(call); }
    std::vector<std::string>& calls_;
    bool supported_;
};

class MediaPublisherTest : public ::testing::Test {
protected:
    MediaPublisherTest() : publisher_(std::make_unique<RecordingControls>(calls_)) {
        status_.file = "C:\\a.mp3";
        status_.title = "One";
        status_.playState = PS_PLAYING;
        status_.lengthMs = 200000;
    }

    // A reading at `second`, with the position where playing since 0 puts it, then the calls it
    // gave.
    std::vector<std::string> ReadAt(int second, bool answering = true, bool hung = false) {
        calls_.clear();
        // Time comes from the argument, so no test has to wait. A missing player is a null status,
        // while a hung one still passes status_ with the flag set.
        publisher_.Publish(answering ? &status_ : nullptr, hung,
                           Clock::time_point{} + std::chrono::seconds(second));
        return calls_;
    }

    using Calls = std::vector<std::string>;
    // Declared before publisher_, so it is built first and destroyed last: the controls inside the
    // publisher hold a reference to it.
    Calls calls_;
    PlayerStatus status_;
    MediaPublisher publisher_;
};

TEST_F(MediaPublisherTest, AnsweringPlayerIsShownOnceAndThenOnlyWhatChanged) {
    EXPECT_EQ(ReadAt(0), (Calls{"enabled", "buttons", "playing", "display One", "timeline 0"}));
    status_.positionMs = 1000;
    EXPECT_EQ(ReadAt(1), Calls{});
    status_.playState = PS_PAUSED;
    // Still second 1: a change of state takes the timeline along at once instead of waiting for
    // its next turn.
    EXPECT_EQ(ReadAt(1), (Calls{"paused", "timeline 1"}));
    status_.playState = PS_STOPPED;
    status_.positionMs = 0;
    EXPECT_EQ(ReadAt(2), (Calls{"stopped", "timeline 0"}));
}

TEST_F(MediaPublisherTest, TrackChangeGivesOneDisplayAndTheTimeline) {
    ReadAt(0);
    status_.file = "C:\\b.mp3";
    status_.title = "Two";
    status_.artist = "Someone";
    status_.details.album = "Album";
    status_.positionMs = 0;
    // File, title, artist and album all changed, yet they go out as one display.
    EXPECT_EQ(ReadAt(1), (Calls{"display Two", "timeline 0"}));
}

TEST_F(MediaPublisherTest, ANewFilesDisplayWaitsForItsDetails) {
    ReadAt(0);
    status_.file = "C:\\b.mp3";
    status_.title = "Two";
    status_.positionMs = 0;
    status_.details.pending = true;
    // While pending is set the new file's display is held back, but its timeline is not.
    EXPECT_EQ(ReadAt(1), Calls{"timeline 0"});
    status_.details.pending = false;
    status_.details.album = "Album";
    // Clearing pending releases the display. Second and position are those of the timeline already
    // sent, so that one isn't repeated.
    EXPECT_EQ(ReadAt(1), Calls{"display Two"});
    EXPECT_EQ(ReadAt(1), Calls{});
}

TEST_F(MediaPublisherTest, NewCoverOfTheSameTrackGivesOneDisplay) {
    ReadAt(0);
    status_.details.cover.bytes = std::make_shared<const std::string>("\xFF\xD8\xFF");
    status_.details.cover.version = "1";
    // File and title are as before, so only the cover can have caused this display.
    EXPECT_EQ(ReadAt(0), Calls{"display One"});
    EXPECT_EQ(ReadAt(0), Calls{});
}

TEST_F(MediaPublisherTest, PlayingTimelineGoesEveryTwoSecondsAndAtOnceOnASeek) {
    int sent = 0;
    for (int second = 0; second <= 20; ++second) {
        status_.positionMs = second * 1000;
        for (const std::string& call : ReadAt(second))
            sent += call.rfind("timeline", 0) == 0;
    }
    // The position keeps pace with the clock, so only the interval sends: seconds 0, 2, 4 and so
    // on up to 20 make 11.
    EXPECT_EQ(sent, 11);
    status_.positionMs = 95000;
    // The last timeline went at second 20, so the interval isn't due yet; the jump to 95000, where
    // 21000 was expected, sends this one.
    EXPECT_EQ(ReadAt(21), Calls{"timeline 95"});
}

TEST_F(MediaPublisherTest, NoPlayerClosesOnceHungChangesNothingAndTheReturnShowsAllAgain) {
    ReadAt(0);
    EXPECT_EQ(ReadAt(1, false), (Calls{"closed", "disabled"}));
    EXPECT_EQ(ReadAt(2, false), Calls{});
    // A hung reading doesn't reopen controls that were closed, even though it carries a status.
    EXPECT_EQ(ReadAt(3, true, true), Calls{});
    EXPECT_EQ(ReadAt(4), (Calls{"enabled", "buttons", "playing", "display One", "timeline 0"}));
    status_.playState = PS_PAUSED;
    // The pause is a real change of status_, but nothing is told of it while the player hangs.
    EXPECT_EQ(ReadAt(5, true, true), Calls{});
}

TEST_F(MediaPublisherTest, FirstReadingWithoutAPlayerClosesTheControls) {
    EXPECT_EQ(ReadAt(0, false), (Calls{"closed", "disabled"}));
}

TEST(MediaPublisher, UnsupportedControlsAreToldNothing) {
    std::vector<std::string> calls;
    MediaPublisher publisher(std::make_unique<RecordingControls>(calls, false));
    PlayerStatus status;
    publisher.Publish(&status, false, Clock::time_point{});
    publisher.Publish(nullptr, false, Clock::time_point{});
    EXPECT_FALSE(publisher.Supported());
    EXPECT_TRUE(calls.empty());
}

} // namespace
