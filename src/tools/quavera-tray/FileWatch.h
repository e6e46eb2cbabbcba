// Whether any of a few files changed since the last look (written, replaced, made or
// removed), by their size and time of writing: cheap enough for a timer of the window.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class FileWatch {
public:
    // The files as they are now are the starting point.
    explicit FileWatch(std::vector<std::wstring> paths);
    bool Changed();

private:
    struct Stamp {
        bool exists = false;
        FILETIME written = {};
        DWORD sizeLow = 0;
        bool operator==(const Stamp& other) const;
    };
    static Stamp StampOf(const std::wstring& path);

    std::vector<std::wstring> paths_;
    std::vector<Stamp> stamps_;
};
