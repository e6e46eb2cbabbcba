#include "Wnd.h"
#include "FaultBarrier.h"
#include "HandleMap.h"

// Makes a message the one being handled and puts the outer one back when its handling ends.
// Handlers may send messages to this window again, and Default() needs the outer message after.
class CWnd::CurrentMessageScope {
public:
    CurrentMessageScope(CWnd& window, const CurrentMessage& message)
        : m_window(window), m_outer(window.m_current) {
        window.m_current = message;
    }
    ~CurrentMessageScope() { m_window.m_current = m_outer; }
    CurrentMessageScope(const CurrentMessageScope&) = delete;
    CurrentMessageScope& operator=(const CurrentMessageScope&) = delete;

private:
    CWnd& m_window;
    const CurrentMessage m_outer;
};

namespace {

// Sets the procedure in the window's own character set. Setting it in the other one changes
// the window's set, and Wine then converts every text message crossing between the two forms,
// some of them through fixed-size buffers that a long list item overruns.
WNDPROC SetWindowProc(HWND hWnd, WNDPROC procedure, bool unicode) {
    const auto value = reinterpret_cast<LONG_PTR>(procedure);
    return reinterpret_cast<WNDPROC>(unicode ? ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, value)
                                             : ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, value));
}

} // namespace

CWnd::~CWnd() {
    if (m_hWnd != nullptr && HandleMap::Find(m_hWnd) == this)
        HandleMap::Remove(m_hWnd);
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    return HandleMap::Find(hWnd);
}

bool CWnd::Attach(HWND hWnd) {
    if (hWnd == nullptr || m_hWnd != nullptr || !HandleMap::Add(hWnd, this))
        return false;
    m_hWnd = hWnd;
    return true;
}

HWND CWnd::Detach() {
    HWND hWnd = m_hWnd;
    if (hWnd != nullptr && HandleMap::Find(hWnd) == this)
        HandleMap::Remove(hWnd);
    m_hWnd = nullptr;
    return hWnd;
}

void CWnd::GetWindowText(CString& text) const {
    const int length = ::GetWindowTextLengthA(m_hWnd);
    char* buffer = text.GetBuffer(length);
    const int copied = ::GetWindowTextA(m_hWnd, buffer, length + 1);
    text.ReleaseBuffer(copied);
}

BOOL CWnd::DestroyWindow() {
    HWND hWnd = m_hWnd;
    const BOOL destroyed = ::DestroyWindow(hWnd);
    // A window we did not subclass never tells us it is gone.
    if (destroyed && m_hWnd == hWnd)
        Detach();
    return destroyed;
}

const AFX_MSGMAP* CWnd::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {&CCmdTarget::GetThisMessageMap, entries};
    return &map;
}

const AFX_MSGMAP* CWnd::GetMessageMap() const {
    return GetThisMessageMap();
}

BOOL CWnd::OnCopyData(CWnd*, COPYDATASTRUCT*) {
    return (BOOL)Default();
}
void CWnd::OnTimer(UINT_PTR) {
    Default();
}
void CWnd::OnPaint() {
    Default();
}

void CWnd::OnVScroll(UINT, UINT, CWnd* source) {
    if (!ReflectToSource(source))
        Default();
}

void CWnd::OnHScroll(UINT, UINT, CWnd* source) {
    if (!ReflectToSource(source))
        Default();
}

bool CWnd::ReflectToSource(CWnd* source) {
    LRESULT ignored = 0;
    return source != nullptr && source != this &&
           source->DispatchEvent(WM_REFLECT_BASE + m_current.message, m_current.wParam,
                                 m_current.lParam, ignored);
}

LRESULT CWnd::Default() {
    return DefWindowProc(m_current.message, m_current.wParam, m_current.lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper == nullptr)
        return m_bUnicode ? ::DefWindowProcW(m_hWnd, message, wParam, lParam)
                          : ::DefWindowProcA(m_hWnd, message, wParam, lParam);
    return m_bUnicode ? ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam)
                      : ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (DispatchEvent(message, wParam, lParam, result))
        return result;
    return Default();
}

bool CWnd::SubclassWindow(HWND hWnd) {
    if (!Attach(hWnd))
        return false;
    m_bUnicode = ::IsWindowUnicode(hWnd) != FALSE;
    m_pfnSuper = SetWindowProc(hWnd, &StandardWndProc, m_bUnicode);
    return true;
}

LRESULT CWnd::RunWindowProc(void* window) {
    CWnd& self = *static_cast<CWnd*>(window);
    return self.WindowProc(self.m_current.message, self.m_current.wParam, self.m_current.lParam);
}

LRESULT CALLBACK CWnd::StandardWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* window = FromHandlePermanent(hWnd);
    if (window == nullptr)
        return ::IsWindowUnicode(hWnd) ? ::DefWindowProcW(hWnd, message, wParam, lParam)
                                       : ::DefWindowProcA(hWnd, message, wParam, lParam);

    LRESULT result = 0;
    {
        const CurrentMessageScope scope(*window, {message, wParam, lParam});
        // A fault raised in another module ends here rather than in Wine's dispatcher, which
        // gives up every frame in between without the code after their calls: the outer
        // message would stay in place, and Wine's count of nested calls would keep one more
        // each time (after 64 such faults the thread takes no more sent messages).
        FaultBarrier::Run(&RunWindowProc, window, result);
    }

    if (message == WM_NCDESTROY) {
        SetWindowProc(hWnd, window->m_pfnSuper, window->m_bUnicode);
        window->m_pfnSuper = nullptr;
        window->Detach();
        window->PostNcDestroy();
    }
    return result;
}
