// The application: runs the panel as its one modal dialog.
#pragma once
#include "Framework.h"

class CQuaveraControlApp : public CWinApp {
public:
    CQuaveraControlApp();
    BOOL InitInstance() override;

    DECLARE_MESSAGE_MAP()
};

extern CQuaveraControlApp theApp;
