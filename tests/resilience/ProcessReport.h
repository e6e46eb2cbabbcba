// What a started process is doing, for a report when it does not come up as expected: whether
// it still runs (or its exit code), its threads, and every window it has made (top-level,
// hidden ones included, and message-only), with class, title and visibility.
#pragma once

#include <windows.h>

#include <string>

std::string DescribeProcess(HANDLE process, DWORD pid);

// Every top-level window of that class, with the process that owns it.
std::string DescribeWindowsOfClass(const char* windowClass);
