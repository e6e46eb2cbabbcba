/*
 * Plays a list of steps into a dialog's modal loop from a thread timer. The timer callback
 * receives no context, so the running script is reached through one global pointer, which allows
 * one script at a time. Steps wait until the dialog is visible, and they stop once its window is
 * gone. When they run out with the dialog still open, 100 further ticks of 30 ms, about 3 seconds,
 * pass before it is ended with kNotEndedByScript.
 */
#include "ModalScript.h"

namespace {

struct Script {
    CDialog* dialog;
    std::vector<ScriptStep> steps;
    size_t next = 0;
    int idleChecks = 0;
};

Script* g_script = nullptr;
constexpr UINT kStepEveryMs = 30;
constexpr int kMostIdleChecks = 100; // after the last step: a bound, so a test cannot hang

void CALLBACK PlayNextStep(HWND, UINT, UINT_PTR, DWORD) {
    HWND dialog = g_script ? g_script->dialog->GetSafeHwnd() : nullptr;
    if (dialog == nullptr || !::IsWindowVisible(dialog))
        return;
    // The index moves on before the step runs, so a step that pumps messages itself cannot be
    // started twice.
    if (g_script->next < g_script->steps.size())
        g_script->steps[g_script->next++](dialog);
    else if (++g_script->idleChecks == kMostIdleChecks)
        ::EndDialog(dialog, kNotEndedByScript);
}

} // namespace

INT_PTR RunModalScript(CDialog& dialog, std::vector<ScriptStep> steps) {
    Script script{&dialog, std::move(steps)};
    g_script = &script;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, kStepEveryMs, &PlayNextStep);
    const INT_PTR result = dialog.DoModal();
    ::KillTimer(nullptr, timer);
    g_script = nullptr;
    return result;
}

ScriptStep FocusControl(int id) {
    return [id](HWND dialog) {
        ::SendMessageA(dialog, WM_NEXTDLGCTL, (WPARAM)::GetDlgItem(dialog, id), TRUE);
    };
}

ScriptStep PressKey(WORD virtualKey) {
    return [virtualKey](HWND) {
        HWND focus = ::GetFocus();
        // Bits 16 to 23 of lParam carry the scan code and the low word the repeat count of 1. The
        // key-up message also sets bits 30 and 31, for a key that was down and is being released.
        const LPARAM scan = (LPARAM)::MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC) << 16;
        ::PostMessageA(focus, WM_KEYDOWN, virtualKey, scan | 1);
        ::PostMessageA(focus, WM_KEYUP, virtualKey, scan | 1 | (3u << 30));
    };
}

ScriptStep Note(std::function<void(HWND dialog)> observe) {
    return observe;
}
