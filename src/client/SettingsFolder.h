// Where the tools keep their own files (the tray's settings, the web front's token).
#pragma once

#include <string>

// %APPDATA%\QuaveraControl, which may not exist yet; empty when APPDATA is not set.
std::wstring SettingsFolder();
