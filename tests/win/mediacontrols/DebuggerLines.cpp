/*
 * Receives debugger output through the named DBWIN objects: a thread copies each text into a list,
 * and Lines returns a copy of it under the mutex. If one of the objects cannot be had, no thread
 * starts and Listening stays false.
 */
#include "DebuggerLines.h"

namespace {

// The DBWIN buffer: the writer's process ID, then the text.
constexpr DWORD kBufferSize = 4096;

} // namespace

DebuggerLines::DebuggerLines() {
    bufferReady_ = CreateEventW(nullptr, FALSE, FALSE, L"DBWIN_BUFFER_READY");
    dataReady_ = CreateEventW(nullptr, FALSE, FALSE, L"DBWIN_DATA_READY");
    mapping_ = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kBufferSize,
                                  L"DBWIN_BUFFER");
    if (mapping_)
        view_ = static_cast<const char*>(MapViewOfFile(mapping_, FILE_MAP_READ, 0, 0, 0));
    listening_ = bufferReady_ && dataReady_ && view_;
    if (listening_)
        catcher_ = std::thread([this] { Catch(); });
}

DebuggerLines::~DebuggerLines() {
    stop_ = true;
    if (catcher_.joinable())
        catcher_.join();
    if (view_)
        UnmapViewOfFile(view_);
    for (HANDLE handle : {mapping_, dataReady_, bufferReady_})
        if (handle)
            CloseHandle(handle);
}

void DebuggerLines::Catch() {
    // A writer waits for this event before it fills the buffer. Signalled again only after the
    // copy below, or the next text could overwrite this one.
    SetEvent(bufferReady_);
    while (!stop_) {
        // The timeout lets the loop see stop_, so the destructor's join waits about 50 ms at most
        // when no text comes.
        if (WaitForSingleObject(dataReady_, 50) != WAIT_OBJECT_0)
            continue;
        const char* text = view_ + sizeof(DWORD);
        const std::string line(text, strnlen(text, kBufferSize - sizeof(DWORD)));
        {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(line);
        }
        SetEvent(bufferReady_);
    }
}

std::vector<std::string> DebuggerLines::Lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}
