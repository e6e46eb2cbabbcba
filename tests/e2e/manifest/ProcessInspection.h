// What a process has loaded and how it is set up, read from outside or from within it.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

// The full path of the comctl32.dll loaded in the process, or empty when none is loaded.
std::string LoadedCommonControlsPath(HANDLE process);

// The major version of the side-by-side Common-Controls assembly a comctl32.dll path lies in,
// 0 for a copy outside any assembly (the system folder's version 5 library). Under Wine the
// library's own DllGetVersion and version resource answer 5.81 for both, so the assembly that
// the loader picked is what tells the two apart, on Windows as under Wine.
int CommonControlsAssemblyVersion(const std::string& path);

// The text of a program's manifest (resource type 24, name 1), empty when it has none.
std::string EmbeddedManifest(const std::wstring& program);

// A program's file version from its version resource, as "1.2.3.4".
std::string FileVersion(const std::wstring& program);

// Expects the DPI awareness context to be per-monitor v2. Wine 8 knows no v2 context (it is not
// a valid context there) and makes every process per-monitor aware; there only per-monitor
// awareness can be checked.
void ExpectPerMonitorV2(DPI_AWARENESS_CONTEXT context);
