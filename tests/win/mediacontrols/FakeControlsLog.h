// What the stand-in for Windows' media controls (qc-fake-media-controls.dll) offers its test:
// the calls it took, one line each ("IsEnabled=1", "Title=...", "Update"), and requests raised
// from a thread of its own, as the system raises them. Plain C, as the DLL has a heap of its own.
#pragma once

#include <windows.h>

extern "C" {
// How many calls are logged, and the text of one (its length; copied cut to `size`).
typedef int(__cdecl* FakeControlsCallCountFunction)();
typedef int(__cdecl* FakeControlsCallFunction)(int index, wchar_t* text, int size);
typedef void(__cdecl* FakeControlsClearFunction)();
// A button press (a SystemMediaTransportControlsButton value) or a seek request (100 ns units),
// each raised on a new thread and finished before the call returns; false when no handler is
// registered.
typedef bool(__cdecl* FakeControlsPressFunction)(int button);
typedef bool(__cdecl* FakeControlsRequestSeekFunction)(long long ticks);
// The bytes of the thumbnail last set, read back through the stream reference it was given
// (their count; copied cut to `size`); -1 when none was set or it could not be read.
typedef int(__cdecl* FakeControlsThumbnailFunction)(unsigned char* bytes, int size);
}
