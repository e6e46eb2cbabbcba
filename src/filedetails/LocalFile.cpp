/*
 * Opens a file by name and judges the opened handle, so the checks apply to the very object that
 * is later read. A null handle is the sign of refusal.
 */
#include "LocalFile.h"

#include "AnsiText.h"
#include "PlayingFileName.h"

namespace {

constexpr unsigned long long kMaxFileBytes = 0x7FFFFFFFull;

bool IsRegularFile(HANDLE handle, unsigned long long& size) {
    BY_HANDLE_FILE_INFORMATION information;
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &information))
        return false;
    if (information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))
        return false;
    // Joins the two halves: high 1 and low 0 give 4294967296, over the limit.
    size = (static_cast<unsigned long long>(information.nFileSizeHigh) << 32) |
           information.nFileSizeLow;
    return size <= kMaxFileBytes;
}

} // namespace

LocalFile OpenLocalFile(const std::wstring& name) {
    LocalFile file;
    if (!IsReadableLocalName(WideToUtf8(name)))
        return file;
    auto handle = std::make_unique<HandleGuard>(CreateFileW(
        name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // The size may be set even when the file is refused, so callers must test the handle.
    if (handle->Valid() && IsRegularFile(handle->Get(), file.size))
        file.handle = std::move(handle);
    return file;
}

std::string ReadWholeFile(const LocalFile& file, unsigned long long maxBytes) {
    if (!file.handle || file.size > maxBytes)
        return {};
    std::string bytes(static_cast<size_t>(file.size), '\0');
    DWORD read = 0;
    // Reads from the handle's current position, so the file must be freshly opened to give its
    // whole content.
    if (!ReadFile(file.handle->Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read,
                  nullptr))
        return {};
    // Fewer bytes arrive if the file shrank after it was opened.
    bytes.resize(read);
    return bytes;
}
