// CWinApp: the one application object; the program entry runs its InitInstance.
#pragma once
#include "Wnd.h"

class CWinApp : public CCmdTarget {
public:
    explicit CWinApp(LPCSTR appName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance();
    HICON LoadIcon(UINT resourceId) const;

    CWnd* m_pMainWnd = nullptr;
    HINSTANCE m_hInstance = nullptr;
    LPCSTR m_pszAppName = nullptr;

    // The help command (ID_HELP); public so an application's table can name it.
    void OnHelp();

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;
};

CWinApp* AfxGetApp();

#ifndef ID_HELP
#define ID_HELP 0xE146
#endif
