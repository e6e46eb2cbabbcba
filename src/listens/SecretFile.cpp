/*
 * Seals a string with DPAPI and stores the sealed bytes in a file; reading goes the same way back.
 * KeepSecret and ReadSecret must hand DPAPI the same Purpose() as extra entropy, or the bytes do
 * not open. A failure to keep gives false and a reason, while a failure to read gives just an
 * empty string.
 */
#include "SecretFile.h"

#include "FileWriting.h"
#include "HandleGuard.h"
#include "SettingsFolder.h"

#include <windows.h>

#include <dpapi.h>

namespace {

// Binds the sealed bytes to this use: another program's DPAPI blob does not open as ours.
const std::string& Purpose() {
    // Part of the stored format: with another text here, secrets already on disk no longer open.
    static const std::string purpose = "QuaveraControl secret";
    return purpose;
}
// Far larger than any sealed token: a bigger file is not ours.
constexpr DWORD kMaximumBytes = 64 * 1024;

// Borrows the string's buffer without a copy, so the string must outlive the blob and stay
// unchanged meanwhile.
DATA_BLOB Blob(const std::string& bytes) {
    return {static_cast<DWORD>(bytes.size()),
            reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data()))};
}

// Copies the blob DPAPI gave and frees it, wiping what it held.
std::string TakeBlob(DATA_BLOB& blob) {
    std::string bytes(reinterpret_cast<const char*>(blob.pbData), blob.cbData);
    SecureZeroMemory(blob.pbData, blob.cbData);
    LocalFree(blob.pbData);
    return bytes;
}

bool ReadWhole(const std::wstring& path, std::string& bytes) {
    const HandleGuard file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size = {};
    // The size is checked before the buffer is made; an empty file is refused like one that is too
    // large.
    if (!file.Valid() || !GetFileSizeEx(file.Get(), &size) || size.QuadPart == 0 ||
        size.QuadPart > kMaximumBytes)
        return false;
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD got = 0;
    // A short read fails too, so a partial blob is not handed on to DPAPI.
    return ReadFile(file.Get(), &bytes[0], static_cast<DWORD>(bytes.size()), &got, nullptr) &&
           got == bytes.size();
}

std::wstring FolderOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    // A bare file name lies in the current folder.
    return slash == std::wstring::npos ? L"." : path.substr(0, slash);
}

} // namespace

std::wstring SecretPath(const wchar_t* name) {
    const std::wstring folder = SettingsFolder();
    return folder.empty() ? L"" : folder + L"\\" + name;
}

bool KeepSecret(const std::wstring& path, const std::string& secret, std::string& error) {
    if (path.empty()) {
        error = "no application-data folder (APPDATA) to keep it in";
        return false;
    }
    DATA_BLOB plain = Blob(secret);
    DATA_BLOB purpose = Blob(Purpose());
    DATA_BLOB sealed = {};
    // With UI forbidden, DPAPI fails instead of showing a prompt.
    if (!CryptProtectData(&plain, nullptr, &purpose, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                          &sealed)) {
        error = "Windows could not seal it (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    const std::string bytes = TakeBlob(sealed);
    // The result is ignored because the call also fails when the folder is already there. It makes
    // the last folder of the path, not its parents.
    CreateDirectoryW(FolderOf(path).c_str(), nullptr);
    if (!ReplaceFileBytes(path, bytes)) {
        error = "the file beside the settings could not be written";
        return false;
    }
    return true;
}

std::string ReadSecret(const std::wstring& path) {
    std::string bytes;
    if (path.empty() || !ReadWhole(path, bytes))
        return "";
    DATA_BLOB sealed = Blob(bytes);
    DATA_BLOB purpose = Blob(Purpose());
    DATA_BLOB plain = {};
    if (!CryptUnprotectData(&sealed, nullptr, &purpose, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                            &plain))
        return "";
    return TakeBlob(plain);
}

bool ForgetSecret(const std::wstring& path) {
    if (path.empty())
        return true;
    return DeleteFileW(path.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND;
}
