#include "MessageRecorder.h"

namespace {
const char* const kRecorderProperty = "QuaveraControl.test.MessageRecorder";
}

MessageRecorder::MessageRecorder(HWND window, UINT first, UINT last)
    : m_window(window), m_first(first), m_last(last) {
    ::SetPropA(window, kRecorderProperty, this);
    m_previous = (WNDPROC)::SetWindowLongPtrA(window, GWLP_WNDPROC, (LONG_PTR)&Record);
}

MessageRecorder::~MessageRecorder() {
    if (!::IsWindow(m_window))
        return;
    ::SetWindowLongPtrA(m_window, GWLP_WNDPROC, (LONG_PTR)m_previous);
    ::RemovePropA(m_window, kRecorderProperty);
}

MessageSequence MessageRecorder::Take() {
    MessageSequence taken;
    taken.swap(m_messages);
    return taken;
}

LRESULT CALLBACK MessageRecorder::Record(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<MessageRecorder*>(::GetPropA(hwnd, kRecorderProperty));
    if (message >= self->m_first && message <= self->m_last)
        self->m_messages.push_back({message, wParam, lParam});
    return ::CallWindowProcA(self->m_previous, hwnd, message, wParam, lParam);
}
