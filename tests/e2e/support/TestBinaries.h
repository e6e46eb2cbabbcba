// Where the programs under test are: the build's bin directory, found from the
// test binary's own location.
#pragma once

#include <string>

std::wstring BinaryPath(const wchar_t* fileName);

// A path in the test's own directory, for files a test writes.
std::wstring TestFilePath(const wchar_t* fileName);
