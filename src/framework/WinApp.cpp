#include "WinApp.h"

namespace {
CWinApp* g_app = nullptr;
}

CWinApp::CWinApp(LPCSTR appName) : m_hInstance(::GetModuleHandleA(nullptr)), m_pszAppName(appName) {
    g_app = this;
}

CWinApp::~CWinApp() {
    if (g_app == this)
        g_app = nullptr;
}

BOOL CWinApp::InitInstance() {
    return FALSE;
}

HICON CWinApp::LoadIcon(UINT resourceId) const {
    return ::LoadIconA(m_hInstance, MAKEINTRESOURCEA(resourceId));
}

// No help content ships with the program: the help command is accepted and does nothing.
void CWinApp::OnHelp() {}

const AFX_MSGMAP* CWinApp::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {&CCmdTarget::GetThisMessageMap, entries};
    return &map;
}

const AFX_MSGMAP* CWinApp::GetMessageMap() const {
    return GetThisMessageMap();
}

CWinApp* AfxGetApp() {
    // A program defines its own application object; a test binary that has none gets a plain
    // one, so that resource loading and command routing work the same there.
    if (g_app == nullptr) {
        static CWinApp fallback;
        return &fallback;
    }
    return g_app;
}
