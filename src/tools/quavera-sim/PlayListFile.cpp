/*
 * Reads the file in chunks up to MAX_FILE_BYTES and parses what it got; a longer file is cut
 * there, and a read error just ends the loop.
 */
#include "PlayListFile.h"

#include <cstdio>

namespace {

constexpr size_t MAX_FILE_BYTES = 4 * 1024 * 1024;

} // namespace

bool ReadPlayListFile(const std::wstring& path, PlayList& list) {
    std::FILE* file = _wfopen(path.c_str(), L"rb");
    if (file == nullptr)
        return false;
    std::string text;
    char chunk[4096];
    size_t got = 0;
    while (text.size() < MAX_FILE_BYTES && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        text.append(chunk, got);
    std::fclose(file);
    list = ParsePlayList(text);
    return true;
}
