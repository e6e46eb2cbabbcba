// Records the messages a control receives, by subclassing it, and hands them on.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

struct SentMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const SentMessage& o) const {
        return message == o.message && wParam == o.wParam && lParam == o.lParam;
    }
};

std::string Describe(const std::vector<SentMessage>& messages);

class MessageRecorder {
public:
    // Records only messages from `first` to `last`, the range the test is about.
    MessageRecorder(HWND control, UINT first, UINT last);
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    std::vector<SentMessage> Take();

private:
    static LRESULT CALLBACK Record(HWND, UINT, WPARAM, LPARAM);
    HWND m_control;
    UINT m_first, m_last;
    WNDPROC m_previous;
    std::vector<SentMessage> m_messages;
};
