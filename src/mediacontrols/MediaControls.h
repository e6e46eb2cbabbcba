// Windows' media controls as the rest of the program sees them: a few calls and the requests
// that come back, with the platform's types kept out. A runtime without them says so through
// Supported() and ignores the calls. Portable, so the publisher is tested on the host too.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

enum class MediaPlayState { Closed, Stopped, Playing, Paused };

enum class MediaCommand { Play, Pause, Stop, Next, Previous, FastForward, Rewind, Seek };

// What the controls offer.
struct MediaButtons {
    bool play = false;
    bool pause = false;
    bool stop = false;
    bool next = false;
    bool previous = false;
    bool fastForward = false;
    bool rewind = false;
};

// What the overlay shows of the track; texts in UTF-8, as the other clients have them.
struct MediaDisplay {
    std::string title;
    std::string artist;
    std::string album;
    std::string albumArtist;
    unsigned trackNumber = 0;                     // 0: unknown
    unsigned albumTrackCount = 0;                 // 0: unknown
    std::shared_ptr<const std::string> thumbnail; // the cover's bytes; null: none
    std::string thumbnailVersion;                 // changes whenever the bytes do
};

bool operator==(const MediaDisplay& a, const MediaDisplay& b);
inline bool operator!=(const MediaDisplay& a, const MediaDisplay& b) {
    return !(a == b);
}

struct MediaTimeline {
    std::chrono::milliseconds length{0};
    std::chrono::milliseconds position{0};
};

// A button press or a seek request, as it came from the system.
struct MediaRequest {
    MediaCommand command = MediaCommand::Play;
    std::chrono::milliseconds position{0}; // of a Seek
};

// Called on a thread of the system: must hand the request on and return at once.
using MediaRequestHandler = std::function<void(const MediaRequest&)>;

class MediaControls {
public:
    virtual ~MediaControls() = default;

    virtual bool Supported() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual void SetPlayState(MediaPlayState state) = 0;
    virtual void SetButtons(const MediaButtons& buttons) = 0;
    // The whole display, sent as one update.
    virtual void SetDisplay(const MediaDisplay& display) = 0;
    virtual void SetTimeline(const MediaTimeline& timeline) = 0;
};
