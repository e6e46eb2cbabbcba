// Where the listening history lives: %APPDATA%\QuaveraControl\listens.sqlite3.
#pragma once

#include <string>

// The history's path in UTF-8 (SQLite's own form); false with the reason when there is no
// application-data folder. makeFolder: the writer makes the folder when it is missing.
bool HistoryPath(bool makeFolder, std::string& path, std::string& error);
