#include "FileWriting.h"

#include "HandleGuard.h"

#include <algorithm>

namespace {

// A reader that has the file open without delete sharing blocks the rename for a moment; that
// is waited out rather than the old content left in place.
constexpr int kRenameAttempts = 50;
constexpr DWORD kRenamePauseMs = 20;

bool RenameOver(const std::wstring& from, const std::wstring& to) {
    for (int attempt = 0; attempt < kRenameAttempts; ++attempt) {
        if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING))
            return true;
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
