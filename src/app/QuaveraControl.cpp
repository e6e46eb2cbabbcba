#include "QuaveraControl.h"
#include "QuaveraControlDlg.h"

BEGIN_MESSAGE_MAP(CQuaveraControlApp, CWinApp)
ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CQuaveraControlApp::CQuaveraControlApp() : CWinApp(nullptr) {}

CQuaveraControlApp theApp;

// The panel is the whole program: when its dialog ends, so does the process.
BOOL CQuaveraControlApp::InitInstance() {
    CQuaveraControlDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    return FALSE;
}
