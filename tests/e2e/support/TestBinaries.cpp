/*
 * Builds paths from the folder of the running test program, so the current directory does not
 * matter.
 */
#include "TestBinaries.h"

#include <windows.h>

namespace {

std::wstring OwnDirectory() {
    wchar_t path[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring directory = path;
    // The + 1 keeps the separator, so names can be appended directly: C:\t\a.exe gives C:\t\.
    return directory.substr(0, directory.find_last_of(L"\\/") + 1);
}

} // namespace

std::wstring BinaryPath(const wchar_t* fileName) {
    return OwnDirectory() + QC_E2E_BIN_FROM_TESTS + std::wstring(L"\\") + fileName;
}

std::wstring TestFilePath(const wchar_t* fileName) {
    return OwnDirectory() + fileName;
}
