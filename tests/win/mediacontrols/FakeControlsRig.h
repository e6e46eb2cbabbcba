// The stand-in for Windows' media controls, registered in the prefix for a test's time (or
// not), and the calls it logged.
#pragma once

#include "FakeControlsLog.h"

#include <string>
#include <vector>

class FakeControlsRig {
public:
    // Registers the controls' runtime classes, and unless told otherwise the stream classes a
    // thumbnail is made with, to the stand-in DLL beside the test.
    void Register(bool withStreams = true);
    // Removes them all, as on a system without the classes.
    void Unregister();

    // After the controls were first activated: the DLL the runtime loaded.
    void Attach();
    std::vector<std::wstring> Calls() const;
    void Clear() const;
    bool Press(int button) const;
    bool RequestSeek(long long ticks) const;
    // The thumbnail's bytes as read back through its reference; false when none was set.
    bool Thumbnail(std::string& bytes) const;

private:
    FakeControlsCallCountFunction callCount_ = nullptr;
    FakeControlsCallFunction call_ = nullptr;
    FakeControlsClearFunction clear_ = nullptr;
    FakeControlsPressFunction press_ = nullptr;
    FakeControlsRequestSeekFunction requestSeek_ = nullptr;
    FakeControlsThumbnailFunction thumbnail_ = nullptr;
};
