#include "FakeControlsRemote.h"

#include <windows.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

namespace {

// The first conversion only measures; empty text measures 0 and comes back as an empty string.
std::string Utf8(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &utf8[0], size,
                            nullptr, nullptr);
    return utf8;
}

std::string Answer(const std::string& request, bool (*press)(int), bool (*seek)(long long)) {
    int button = 0;
    long long ticks = 0;
    bool taken = false;
    // A word without its number, such as "press" alone, matches neither pattern and ends as an
    // unknown request.
    if (std::sscanf(request.c_str(), "press %d", &button) == 1)
        taken = press(button);
    else if (std::sscanf(request.c_str(), "seek %lld", &ticks) == 1)
        taken = seek(ticks);
    else
        return "unknown request\n";
    return taken ? "ok\n" : "no handler\n";
}

HANDLE NewInstance(const std::wstring& name) {
    return CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX,
                            PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT,
                            PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr);
}

// One request per connection; the next instance is there before this one closes, so a client
// never finds the pipe missing.
void Serve(bool (*press)(int), bool (*seek)(long long)) {
    const std::wstring name =
        L"\\\\.\\pipe\\qc-fake-media-controls-" + std::to_wstring(GetCurrentProcessId());
    HANDLE pipe = NewInstance(name);
    while (pipe != INVALID_HANDLE_VALUE) {
        // A client may connect between the pipe's creation and this call; ConnectNamedPipe then
        // fails with ERROR_PIPE_CONNECTED, although the connection is good.
        const bool connected =
            ConnectNamedPipe(pipe, nullptr) || GetLastError() == ERROR_PIPE_CONNECTED;
        HANDLE next = NewInstance(name);
        char buffer[256];
        DWORD read = 0;
        // A single read of at most 255 bytes is taken as the whole request, so a client should
        // send it in one write.
        if (connected && ReadFile(pipe, buffer, sizeof buffer - 1, &read, nullptr)) {
            const std::string answer = Answer(std::string(buffer, read), press, seek);
            DWORD written = 0;
            WriteFile(pipe, answer.data(), static_cast<DWORD>(answer.size()), &written, nullptr);
            // Waits until the client has read the answer, since disconnecting discards whatever is
            // still unread.
            FlushFileBuffers(pipe);
        }
        DisconnectNamedPipe(pipe);
        CloseHandle(pipe);
        pipe = next;
    }
}

// The log file's name, or empty when none is named.
std::wstring LogFileName() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"QC_FAKE_CONTROLS_LOG", path, MAX_PATH);
    // On success the length excludes the terminator; a value too long for the buffer reports the
    // size it needs, MAX_PATH or more, and counts as no name.
    return length == 0 || length >= MAX_PATH ? std::wstring() : std::wstring(path, length);
}

} // namespace

void WriteThumbnailFile(const std::string* bytes) {
    const std::wstring log = LogFileName();
    if (log.empty())
        return;
    const std::wstring path = log + L".thumbnail";
    if (!bytes) {
        DeleteFileW(path.c_str());
        return;
    }
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(file, bytes->data(), static_cast<DWORD>(bytes->size()), &written, nullptr);
    CloseHandle(file);
}

void AppendToLogFile(const std::wstring& call) {
    static std::mutex mutex;
    const std::wstring path = LogFileName();
    if (path.empty())
        return;
    std::lock_guard<std::mutex> lock(mutex);
    // Append access puts each line at the end, and closing after every call lets a reader in
    // another process see it at once.
    HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    const std::string line = Utf8(call) + "\n";
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
}

void StartRemote(bool (*press)(int), bool (*seek)(long long)) {
    static std::once_flag started;
    // Only the first call's `press` and `seek` are used; later calls change nothing.
    std::call_once(started, [press, seek] { std::thread(Serve, press, seek).detach(); });
}
