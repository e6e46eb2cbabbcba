// The path of a file beside the running program: the build puts the programs a test starts
// in the test's own directory or in bin/ beside it.
#pragma once
#include <windows.h>

#include <string>

inline std::string SiblingPath(const char* fileName) {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string dir(path);
    return dir.substr(0, dir.find_last_of("\\/") + 1) + fileName;
}
