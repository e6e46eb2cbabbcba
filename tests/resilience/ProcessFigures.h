// What a process holds: memory, kernel handles, GUI objects and windows. Where the system does
// not provide a figure (Wine leaves PrivateUsage and GetProcessHandleCount at 0 and does not
// implement GetGuiResources), the nearest figure it does provide is taken and named.
#pragma once
#include <windows.h>
#include <string>

struct ProcessFigures {
    unsigned long long privateBytes = 0; // PrivateUsage, else PagefileUsage (the same on Windows)
    unsigned long long workingSet = 0;
    long handles = -1;     // GetProcessHandleCount, else the process's rows of the handle table
    long gdiObjects = -1;  // GetGuiResources; -1 when not implemented
    long userObjects = -1; // likewise
    long windows = 0;      // top-level and child windows owned by the process
};

ProcessFigures MeasureProcess(HANDLE process, DWORD pid);
std::string Describe(const ProcessFigures& figures);
