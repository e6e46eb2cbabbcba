// Writing whole files: every byte to an open handle, and a file's content replaced at once.
#pragma once

#include <windows.h>

#include <string>

// False when not every byte could be written (a closed pipe, a full disk).
bool WriteAll(HANDLE file, const std::string& bytes);

// Replaces the file's whole content at once: the bytes go to a temporary file beside it, which
// is then renamed over it, so a reader sees the old content or the new, never a mix. A reader
// that holds the file open without delete sharing is waited out for a moment. False, with the
// old content kept and no temporary file left, when the file could not be replaced.
bool ReplaceFileBytes(const std::wstring& path, const std::string& bytes);
