// tray.ini in %APPDATA%\QuaveraControl: read once at start, written only when a setting
// changed, and atomically. Every failure leaves the companion working: a file that cannot be
// read gives the defaults, one that cannot be written is simply not saved.
#pragma once

#include "TraySettings.h"

#include <string>

class SettingsFile {
public:
    // The file in the folder; empty: %APPDATA%\QuaveraControl\tray.ini.
    explicit SettingsFile(std::wstring path = L"");

    // What the file gives over the defaults; what it cannot give is told in one line of
    // debugger output.
    TraySettings Load();
    // Writes the settings when they differ from what the file last gave or took; false when
    // they could not be written.
    bool Save(const TraySettings& settings);

    const std::wstring& Path() const { return path_; }

private:
    std::wstring path_;
    TraySettings saved_ = DefaultTraySettings();
};
