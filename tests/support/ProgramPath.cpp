#include "ProgramPath.h"

#include "AnsiWidening.h"

#include <windows.h>

namespace {

// The running program's folder, with its closing separator.
std::wstring OwnFolder() {
    wchar_t path[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

std::wstring ProgramPath(const wchar_t* fileName) {
    const std::wstring own = OwnFolder();
    for (std::wstring folder = own; !folder.empty();) {
        if (Exists(folder + fileName))
            return folder + fileName;
        if (Exists(folder + L"bin\\" + fileName))
            return folder + L"bin\\" + fileName;
        const size_t parent =
            folder.size() < 2 ? std::wstring::npos : folder.find_last_of(L"\\/", folder.size() - 2);
        folder = parent == std::wstring::npos ? std::wstring() : folder.substr(0, parent + 1);
    }
    // Not found: the path beside the test, so the failing open names a place to look.
    return own + fileName;
}

std::string ProgramPath(const char* fileName) {
    return Narrowed(ProgramPath(Widened(fileName).c_str()));
}

std::wstring TestFilePath(const wchar_t* fileName) {
    return OwnFolder() + fileName;
}
