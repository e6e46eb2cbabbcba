/*
 * Builds the path of the history database inside the settings folder, making that folder first
 * when asked, and leaves path untouched on failure.
 */
#include "HistoryPlace.h"

#include "AnsiText.h"
#include "Refuse.h"
#include "SettingsFolder.h"

#include <windows.h>

bool HistoryPath(bool makeFolder, std::string& path, std::string& error) {
    const std::wstring folder = SettingsFolder();
    if (folder.empty())
        return Refuse("no application-data folder (APPDATA) to keep the listening history in",
                      error);
    // CreateDirectoryW makes just the last folder of the path, so its parent must exist; a folder
    // already there counts as success.
    if (makeFolder && !CreateDirectoryW(folder.c_str(), nullptr) &&
        GetLastError() != ERROR_ALREADY_EXISTS)
        return Refuse("cannot make the folder " + WideToUtf8(folder) +
                          " for the listening history (error " + std::to_string(GetLastError()) +
                          ")",
                      error);
    path = WideToUtf8(folder + L"\\listens.sqlite3");
    return true;
}
