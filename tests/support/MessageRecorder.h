// Records the messages a window receives, by subclassing it, and hands them on unchanged. One
// recorder per window at a time: a second one on the same window would take over the first.
#pragma once
#include <windows.h>

#include <functional>

#include "MessageSequence.h"

class MessageRecorder {
public:
    using Keep = std::function<bool(UINT message)>;
    // Sees each kept message as it arrives, while the memory its lParam points at is still
    // there (the text of a WM_SETTEXT, for one).
    using Observer = std::function<void(HWND window, const RecordedMessage& message)>;

    // Records only messages from `first` to `last`, the range the test is about.
    MessageRecorder(HWND window, UINT first, UINT last);
    MessageRecorder(HWND window, Keep keep, Observer observer = nullptr);
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    // What was recorded since the last Take, which starts a new sequence.
    MessageSequence Take();

private:
    static LRESULT CALLBACK Record(HWND, UINT, WPARAM, LPARAM);
    HWND m_window;
    Keep m_keep;
    Observer m_observer;
    WNDPROC m_previous;
    MessageSequence m_messages;
};
