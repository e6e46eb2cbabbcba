// Observers installed on the test's own thread: what was sent to which window,
// what reached a dialog's default processing, and which top-level windows opened.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "MessageSequence.h"

// Every message sent to a window of this thread, whatever the window.
class SentMessageLog {
public:
    SentMessageLog();
    ~SentMessageLog();
    SentMessageLog(const SentMessageLog&) = delete;
    SentMessageLog& operator=(const SentMessageLog&) = delete;

    // Scroll notifications sent to `window` by the control `source`.
    MessageSequence ScrollsFrom(HWND window, HWND source) const;
    // Player messages, to any window.
    MessageSequence PlayerMessages() const;
    void Clear();

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam);
    HHOOK m_hook;
};

// The messages that a dialog's handling passes on to its default processing:
// they are the ones its dialog procedure still sees.
class DefaultProcessingLog {
public:
    explicit DefaultProcessingLog(HWND dialog);
    ~DefaultProcessingLog();
    DefaultProcessingLog(const DefaultProcessingLog&) = delete;
    DefaultProcessingLog& operator=(const DefaultProcessingLog&) = delete;

    MessageSequence Scrolls() const;

private:
    static INT_PTR CALLBACK Record(HWND, UINT, WPARAM, LPARAM);
    HWND m_dialog;
};

// Top-level windows opened on this thread; a dialog box is recorded and refused,
// so a box that should not open fails the test instead of waiting for a user.
class TopLevelWindowWatch {
public:
    TopLevelWindowWatch();
    ~TopLevelWindowWatch();
    TopLevelWindowWatch(const TopLevelWindowWatch&) = delete;
    TopLevelWindowWatch& operator=(const TopLevelWindowWatch&) = delete;

    // Class names of the windows that were opened or refused.
    std::vector<std::string> Opened() const;

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam);
    HHOOK m_hook;
};

bool IsScroll(UINT message);
