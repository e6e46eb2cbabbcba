// Where the programs a test opens or starts are. One rule for every suite: beside the running
// test, or else in the nearest bin folder above it (the build's), so a test finds them from
// ctest, by hand, on Windows and under Wine alike.
#pragma once
#include <string>

std::wstring ProgramPath(const wchar_t* fileName);
// The same, in the ANSI code page, for the calls that take narrow paths.
std::string ProgramPath(const char* fileName);

// A path in the running test's own folder, for files a test writes.
std::wstring TestFilePath(const wchar_t* fileName);
