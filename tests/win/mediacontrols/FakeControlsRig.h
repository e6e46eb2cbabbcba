// The stand-in for Windows' media controls, registered in the prefix for a test's time (or
// not), and the calls it logged.
#pragma once

#include "FakeControlsLog.h"

#include <string>
#include <vector>

class FakeControlsRig {
public:
    // Registers both runtime classes with the stand-in DLL beside the test.
    void Register();
    // Removes them, as on a system without the classes.
    void Unregister();

    // After the controls were first activated: the DLL the runtime loaded.
    void Attach();
    std::vector<std::wstring> Calls() const;
    void Clear() const;
    bool Press(int button) const;
    bool RequestSeek(long long ticks) const;

private:
    FakeControlsCallCountFunction callCount_ = nullptr;
    FakeControlsCallFunction call_ = nullptr;
    FakeControlsClearFunction clear_ = nullptr;
    FakeControlsPressFunction press_ = nullptr;
    FakeControlsRequestSeekFunction requestSeek_ = nullptr;
};
