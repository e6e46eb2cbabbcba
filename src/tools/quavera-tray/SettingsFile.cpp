#include "SettingsFile.h"

#include "AnsiText.h"

#include <windows.h>

#include <vector>

namespace {

const wchar_t kFolderName[] = L"QuaveraControl";
const wchar_t kFileName[] = L"tray.ini";
// Larger than any settings file a person writes: a bigger one is not read at all.
constexpr DWORD kMaximumBytes = 64 * 1024;

std::wstring DefaultPath() {
    wchar_t appData[MAX_PATH] = L"";
    const DWORD length = GetEnvironmentVariableW(L"APPDATA", appData, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return L"";
    return std::wstring(appData) + L"\\" + kFolderName + L"\\" + kFileName;
}

std::wstring FolderOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? L"." : path.substr(0, slash);
}

void TellDebugger(const std::wstring& path, const std::string& what) {
    OutputDebugStringW((L"quavera-tray: " + path + L": " + Utf8ToWide(what) + L"\n").c_str());
}

// False when the file is missing or cannot be read.
bool ReadFileBytes(const std::wstring& path, std::string& bytes, std::string& problem) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
            problem = "cannot be read (error " + std::to_string(error) + "); defaults used";
        return false;
    }
    LARGE_INTEGER size = {};
    bool read = GetFileSizeEx(file, &size) && size.QuadPart <= kMaximumBytes;
    if (read) {
        bytes.resize((size_t)size.QuadPart);
        DWORD got = 0;
        read = bytes.empty() || (ReadFile(file, &bytes[0], (DWORD)bytes.size(), &got, nullptr) &&
                                 got == bytes.size());
    }
    CloseHandle(file);
    if (!read)
        problem = "cannot be read whole; defaults used";
    return read;
}

bool WriteNewFile(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool whole = WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, nullptr) &&
                       written == bytes.size();
    CloseHandle(file);
    return whole;
}

std::string JoinedProblems(const std::vector<std::string>& problems) {
    std::string line;
    for (const std::string& problem : problems)
        line += (line.empty() ? "" : "; ") + problem;
    return line + " (the defaults stand there)";
}

} // namespace

SettingsFile::SettingsFile(std::wstring path) : path_(path.empty() ? DefaultPath() : path) {}

TraySettings SettingsFile::Load() {
    std::string text;
    std::string problem;
    if (!ReadFileBytes(path_, text, problem)) {
        if (!problem.empty())
            TellDebugger(path_, problem);
        saved_ = DefaultTraySettings();
        return saved_;
    }
    std::vector<std::string> problems;
    const TraySettings settings = ReadTraySettings(text, problems);
    if (!problems.empty())
        TellDebugger(path_, JoinedProblems(problems));
    saved_ = settings;
    return settings;
}

// The text goes to a temporary file beside the old one and is renamed over it, so the file is
// always the old text or the new, never a mix.
bool SettingsFile::Save(const TraySettings& settings) {
    if (settings == saved_)
        return true;
    if (path_.empty())
        return false; // no APPDATA: nowhere to keep them
    const std::string text = WriteTraySettings(settings);
    CreateDirectoryW(FolderOf(path_).c_str(), nullptr);
    const std::wstring temporary = path_ + L"." + std::to_wstring(GetCurrentProcessId()) + L".tmp";
    if (!WriteNewFile(temporary, text) ||
        !MoveFileExW(temporary.c_str(), path_.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileW(temporary.c_str());
        TellDebugger(path_, "cannot be written; the change holds until the companion ends");
        return false;
    }
    saved_ = settings;
    return true;
}
