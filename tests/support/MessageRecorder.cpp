/*
 * Swaps the window's procedure for Record, which stores the messages the filter keeps, shows each
 * to the observer if there is one, and then calls the previous procedure. The window property
 * leads the static procedure back to its object, so it is set before the swap and removed after
 * the old procedure is back; in any other order Record could run and find no object.
 */
#include "MessageRecorder.h"

#include <utility>

namespace {
const char* const kRecorderProperty = "QuaveraControl.test.MessageRecorder";
}

MessageRecorder::MessageRecorder(HWND window, UINT first, UINT last)
    : MessageRecorder(window,
                      [first, last](UINT message) { return message >= first && message <= last; }) {
}

MessageRecorder::MessageRecorder(HWND window, Keep keep, Observer observer)
    : m_window(window), m_keep(std::move(keep)), m_observer(std::move(observer)) {
    ::SetPropA(window, kRecorderProperty, this);
    m_previous = (WNDPROC)::SetWindowLongPtrA(window, GWLP_WNDPROC, (LONG_PTR)&Record);
}

MessageRecorder::~MessageRecorder() {
    // A window that is already destroyed has no procedure left to restore.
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
    if (self->m_keep(message)) {
        self->m_messages.push_back({message, wParam, lParam});
        if (self->m_observer)
            self->m_observer(hwnd, self->m_messages.back());
    }
    return ::CallWindowProcA(self->m_previous, hwnd, message, wParam, lParam);
}
