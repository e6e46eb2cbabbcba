// The media controls of Windows (ISystemMediaTransportControls) for a top-level window of this
// process, behind the neutral face. Made, called and destroyed on one thread, which is in a COM
// apartment or is joined to the multithreaded one here. Where the class is not there (an old
// Windows, Wine 8) Supported() is false, the calls do nothing, and one line goes to the
// debugger output; so does one where only the timeline is missing (Wine 10).
#pragma once

#include "MediaControls.h"

#include <windows.h>

#include <memory>

// `onRequest` gets the button presses and seek requests, on a thread of the system.
std::unique_ptr<MediaControls> MakeWindowsMediaControls(HWND window, MediaRequestHandler onRequest);
