/*
 * Plays the reader's side of the exchange: the constructor sets up the named objects, and a thread
 * copies each message into caught_ under the mutex that Caught also takes. The thread starts only
 * when the buffer is mapped.
 */
#include "DebugOutputCatcher.h"

namespace {

constexpr DWORD kBufferBytes = 4096; // a process id, then the text
constexpr DWORD kLookMs = 100;

} // namespace

DebugOutputCatcher::DebugOutputCatcher() {
    bufferReady_ = CreateEventW(nullptr, FALSE, FALSE, L"DBWIN_BUFFER_READY");
    // Read at once, since the next API call may replace the last error.
    const bool another = GetLastError() == ERROR_ALREADY_EXISTS;
    dataReady_ = CreateEventW(nullptr, FALSE, FALSE, L"DBWIN_DATA_READY");
    mapping_ = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kBufferBytes,
                                  L"DBWIN_BUFFER");
    if (another || !bufferReady_ || !dataReady_ || !mapping_)
        return;
    view_ = (const char*)MapViewOfFile(mapping_, FILE_MAP_READ, 0, 0, kBufferBytes);
    if (view_)
        thread_ = std::thread([this] { Run(); });
}

DebugOutputCatcher::~DebugOutputCatcher() {
    stopping_ = true;
    // Joined before unmapping, because Run reads through view_.
    if (thread_.joinable())
        thread_.join();
    if (view_)
        UnmapViewOfFile(view_);
    for (const HANDLE handle : {mapping_, dataReady_, bufferReady_})
        if (handle)
            CloseHandle(handle);
}

std::string DebugOutputCatcher::Caught() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return caught_;
}

void DebugOutputCatcher::Run() {
    SetEvent(bufferReady_);
    while (!stopping_) {
        if (WaitForSingleObject(dataReady_, kLookMs) != WAIT_OBJECT_0)
            continue;
        const char* text = view_ + sizeof(DWORD);
        // The length is bounded at 4092 bytes, so text without a terminator cannot run past the
        // view.
        const std::string message(text, strnlen(text, kBufferBytes - sizeof(DWORD)));
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            caught_ += message;
        }
        // Signalled only after the copy, as the next writer overwrites the buffer.
        SetEvent(bufferReady_);
    }
}
