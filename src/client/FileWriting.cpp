#include "FileWriting.h"

#include "HandleGuard.h"

#include <algorithm>

namespace {

// A reader that has the file open without delete sharing blocks the rename for a moment; that
// is waited out rather than the old content left in place. Nothing else is waited for: a folder
// in the file's place, a read-only file or a missing folder stay as they are.
constexpr int kRenameAttempts = 50;
constexpr DWORD kRenamePauseMs = 20;

bool CanPass(DWORD error, const std::wstring& to) {
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)
        return true;
    // Windows tells a file open without delete sharing as access denied too.
    const DWORD attributes = GetFileAttributesW(to.c_str());
    return error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
           !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY));
}

bool RenameOver(const std::wstring& from, const std::wstring& to) {
    for (int attempt = 0; attempt < kRenameAttempts; ++attempt) {
        if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING))
            return true;
        if (!CanPass(GetLastError(), to))
            return false;
        Sleep(kRenamePauseMs);
    }
    return false;
}

bool WriteNewFile(const std::wstring& path, const std::string& bytes) {
    const HandleGuard file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    return file.Valid() && WriteAll(file.Get(), bytes);
}

} // namespace

bool WriteAll(HANDLE file, const std::string& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        DWORD chunk = 0;
        const DWORD wanted = (DWORD)std::min<size_t>(bytes.size() - written, 1 << 20);
        if (!WriteFile(file, bytes.data() + written, wanted, &chunk, nullptr) || chunk == 0)
            return false;
        written += chunk;
    }
    return true;
}

bool ReplaceFileBytes(const std::wstring& path, const std::string& bytes) {
    const std::wstring temporary = path + L"." + std::to_wstring(GetCurrentProcessId()) + L".tmp";
    if (WriteNewFile(temporary, bytes) && RenameOver(temporary, path))
        return true;
    DeleteFileW(temporary.c_str());
    return false;
}
