// Records the messages a window receives, by subclassing it, and hands them on unchanged.
#pragma once
#include <windows.h>

#include "MessageSequence.h"

class MessageRecorder {
public:
    // Records only messages from `first` to `last`, the range the test is about.
    MessageRecorder(HWND window, UINT first, UINT last);
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    // What was recorded since the last Take, which starts a new sequence.
    MessageSequence Take();

private:
    static LRESULT CALLBACK Record(HWND, UINT, WPARAM, LPARAM);
    HWND m_window;
    UINT m_first, m_last;
    WNDPROC m_previous;
    MessageSequence m_messages;
};
