/*
 * Detects file changes by comparing a stored stamp per path with a fresh one. The constructor
 * takes the first stamps, and Changed replaces them on each call, so stamps_[i] must stay matched
 * to paths_[i].
 */
#include "FileWatch.h"

FileWatch::FileWatch(std::vector<std::wstring> paths) : paths_(std::move(paths)) {
    for (const std::wstring& path : paths_)
        stamps_.push_back(StampOf(path));
}

bool FileWatch::Changed() {
    bool changed = false;
    for (std::size_t i = 0; i < paths_.size(); ++i) {
        const Stamp now = StampOf(paths_[i]);
        changed = changed || !(now == stamps_[i]);
        // Updated even after a difference was found, so one call absorbs the changes of all paths.
        stamps_[i] = now;
    }
    return changed;
}

bool FileWatch::Stamp::operator==(const Stamp& other) const {
    return exists == other.exists && CompareFileTime(&written, &other.written) == 0 &&
           sizeLow == other.sizeLow;
}

FileWatch::Stamp FileWatch::StampOf(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    Stamp stamp;
    // Unreadable attributes give the default stamp, so a file that stays missing counts as
    // unchanged.
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return stamp;
    stamp.exists = true;
    stamp.written = data.ftLastWriteTime;
    stamp.sizeLow = data.nFileSizeLow;
    return stamp;
}
