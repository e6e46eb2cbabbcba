/*
 * Swaps a control's window procedure for one that copies messages in a chosen range into a list,
 * then passes every message on to the previous procedure. A window property leads from the window
 * back to its recorder, so it is set before the swap and removed only after the swap is undone.
 * Take empties the list it returns.
 */
#include "MessageRecorder.h"
#include <cstdio>

namespace {
const char* const kRecorderProperty = "MessageRecorder";
}

std::string Describe(const std::vector<SentMessage>& messages) {
    std::string out;
    char line[80];
    for (const SentMessage& m : messages) {
        // The longest line, with an 8-digit message and two 16-digit values, is 55 characters, so
        // it fits.
        snprintf(line, sizeof line, "  {0x%04X, 0x%llX, 0x%llX}\n", m.message,
                 (unsigned long long)m.wParam, (unsigned long long)m.lParam);
        out += line;
    }
    return out.empty() ? "  (none)\n" : out;
}

MessageRecorder::MessageRecorder(HWND control, UINT first, UINT last)
    : m_control(control), m_first(first), m_last(last) {
    ::SetPropA(control, kRecorderProperty, this);
    m_previous = (WNDPROC)::SetWindowLongPtrA(control, GWLP_WNDPROC, (LONG_PTR)&Record);
}

MessageRecorder::~MessageRecorder() {
    ::SetWindowLongPtrA(m_control, GWLP_WNDPROC, (LONG_PTR)m_previous);
    ::RemovePropA(m_control, kRecorderProperty);
}

std::vector<SentMessage> MessageRecorder::Take() {
    std::vector<SentMessage> taken;
    taken.swap(m_messages);
    return taken;
}

LRESULT CALLBACK MessageRecorder::Record(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<MessageRecorder*>(::GetPropA(hwnd, kRecorderProperty));
    if (message >= self->m_first && message <= self->m_last)
        self->m_messages.push_back({message, wParam, lParam});
    return ::CallWindowProcA(self->m_previous, hwnd, message, wParam, lParam);
}
