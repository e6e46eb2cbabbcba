// Opening the playing file, or a picture beside it, for reading only: by its exact name, only
// when IsReadableLocalName accepts it and the handle is a regular file on a disk under 2 GiB
// (TagLib's offsets are 32 bits on Windows). Others may go on writing, renaming or deleting it.
#pragma once

#include "HandleGuard.h"

#include <windows.h>

#include <memory>
#include <string>

struct LocalFile {
    std::unique_ptr<HandleGuard> handle;
    unsigned long long size = 0;
};

// No handle when the name is refused, the file cannot be opened or is no regular file.
LocalFile OpenLocalFile(const std::wstring& name);

// The whole file, when it holds at most maxBytes; empty otherwise.
std::string ReadWholeFile(const LocalFile& file, unsigned long long maxBytes);
