// Reads a play-list file (format in PlayList.h) from disk.
#pragma once

#include "PlayList.h"

#include <string>

// False when the file cannot be read; the list is then left as it was.
bool ReadPlayListFile(const std::wstring& path, PlayList& list);
