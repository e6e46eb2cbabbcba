// Another program's messages that do not wait for an answer (SendNotifyMessage) pile up in the
// panel's queue of sent messages, and every wait on the player takes them in, nested. A
// command among them sends to the player and so waits again, taking in the next one: without
// a bound, a pile of them nests as deep as it is long. Under Wine about 65 levels deep the
// messages beyond are lost (of 301 piled-up commands 91 were handled); on Windows the stack
// would run out.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <thread>

#include "QuaveraControlDlg.h"
#include "QuaveraProtocol.h"
#include "ScriptedPlayer.h"
#include "resource.h"

namespace {

// Enough to show the nesting without exhausting the stack of a panel that has no bound.
constexpr int kPiledUp = 300;
// A tick's own exchange nests three waits (the list key's record asks for the drives, whose
// record asks for the current drive); messages of other programs may add a few.
constexpr int kDeepestAllowed = 10;

// Wraps the dialog's window procedure and keeps the deepest nesting of one message with one
// first argument (the controls' own notifications are other commands).
class NestingDepth {
public:
    NestingDepth(HWND window, UINT message, WPARAM wParam)
        : m_window(window), m_message(message), m_wParam(wParam) {
        s_self = this;
        m_previous = (WNDPROC)SetWindowLongPtrA(window, GWLP_WNDPROC, (LONG_PTR)&Proc);
    }
    ~NestingDepth() {
        SetWindowLongPtrA(m_window, GWLP_WNDPROC, (LONG_PTR)m_previous);
        s_self = nullptr;
    }
    int Deepest() const { return m_deepest; }
    int Handled() const { return m_handled; }

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        NestingDepth* self = s_self;
        const bool counted = message == self->m_message && wParam == self->m_wParam;
        if (counted) {
            self->m_deepest = std::max(self->m_deepest, ++self->m_depth);
            ++self->m_handled;
        }
        const LRESULT result = CallWindowProcA(self->m_previous, window, message, wParam, lParam);
        self->m_depth -= counted;
        return result;
    }

    static NestingDepth* s_self;
    HWND m_window;
    UINT m_message;
    WPARAM m_wParam;
    WNDPROC m_previous = nullptr;
    int m_depth = 0;
    int m_deepest = 0;
    int m_handled = 0;
};
NestingDepth* NestingDepth::s_self = nullptr;

TEST(NestedMessageFlood, CommandsPiledUpDuringAWaitNestOnlyABoundedDepth) {
    ScriptedPlayer player(ScriptedPlayer::Threading::OwnThread);
    CQuaveraControlDlg dialog;
    ASSERT_TRUE(dialog.Create());
    const HWND panel = dialog.GetSafeHwnd();
    const WPARAM stop = MAKEWPARAM(IDC_STOP, BN_CLICKED);
    {
        NestingDepth depth(panel, WM_COMMAND, stop);
        std::thread other([&] {
            for (int i = 0; i < kPiledUp; ++i)
                SendNotifyMessageA(panel, WM_COMMAND, stop, 0);
        });
        other.join(); // all of them wait for this thread, which does not look at its queue
        SendMessageA(panel, WM_COMMAND, stop, 0);
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);

        EXPECT_EQ(depth.Handled(), kPiledUp + 1);
        EXPECT_LE(depth.Deepest(), kDeepestAllowed);
    }
    dialog.DestroyWindow();
}

} // namespace
