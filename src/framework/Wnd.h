// CWnd: a window object bound to a window handle. Each operation sends one
// message or calls one function. Bound objects are found again by handle.
#pragma once
#include <windows.h>
#include "CString.h"
#include "CmdTarget.h"

class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;

    HWND GetSafeHwnd() const { return m_hWnd; }
    // The object bound to the handle, or null when the handle has none.
    static CWnd* FromHandlePermanent(HWND hWnd);
    bool Attach(HWND hWnd);
    HWND Detach();

    void GetWindowText(CString& text) const;
    void SetWindowText(LPCSTR text) { ::SetWindowTextA(m_hWnd, text); }
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    void CheckRadioButton(int firstId, int lastId, int checkId) {
        ::CheckRadioButton(m_hWnd, firstId, lastId, checkId);
    }
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::SendMessageA(m_hWnd, message, wParam, lParam);
    }
    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
    void GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
    HICON SetIcon(HICON icon, BOOL bigIcon) {
        return (HICON)SendMessage(WM_SETICON, bigIcon ? ICON_BIG : ICON_SMALL, (LPARAM)icon);
    }
    UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
        return ::SetTimer(m_hWnd, id, elapseMs, proc);
    }
    int MessageBox(LPCSTR text, LPCSTR caption = nullptr, UINT type = MB_OK) {
        return ::MessageBoxA(m_hWnd, text, caption, type);
    }
    BOOL DestroyWindow();
    // Binds the object and takes over the window's procedure so its messages reach WindowProc,
    // each behind the fault barrier; false when either is already bound. The window keeps its
    // character set: a Unicode control's messages reach WindowProc in their Unicode form.
    bool SubclassWindow(HWND hWnd);

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    // Base handling: the window's default processing of the message being handled.
    BOOL OnCopyData(CWnd* sender, COPYDATASTRUCT* record);
    void OnTimer(UINT_PTR timerId);
    // Offers the notification back to the source control first (reflection), then default.
    void OnVScroll(UINT code, UINT position, CWnd* source);
    void OnHScroll(UINT code, UINT position, CWnd* source);
    void OnPaint();

    LRESULT Default();
    // The window's own processing of a message, past this object's handling.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Routes a message through the event table; Default() when no entry matches.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual void PostNcDestroy() {}

private:
    static LRESULT CALLBACK StandardWndProc(HWND, UINT, WPARAM, LPARAM);
    // Runs WindowProc for the message being handled behind the fault barrier; 0 when a fault
    // inside another module ended it.
    static LRESULT RunWindowProc(void* window);
    class CurrentMessageScope;
    // Offers the message being handled to the source control's own table.
    bool ReflectToSource(CWnd* source);
    WNDPROC m_pfnSuper = nullptr;
    bool m_bUnicode = false; // the window's character set when it was subclassed
    struct CurrentMessage {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    } m_current{};
};
