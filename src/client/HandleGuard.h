// Owns a Win32 handle and closes it when it goes out of scope, so that every path out of a
// function closes it exactly once. Null and INVALID_HANDLE_VALUE (what the API gives instead of
// a handle, by function) both stand for no handle.
#pragma once

#include <windows.h>

class HandleGuard {
public:
    explicit HandleGuard(HANDLE handle) : handle_(handle) {}
    ~HandleGuard() {
        if (Valid())
            CloseHandle(handle_);
    }
    HandleGuard(const HandleGuard&) = delete;
    HandleGuard& operator=(const HandleGuard&) = delete;

    bool Valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }

private:
    const HANDLE handle_;
};
