// A dialog of the framework tests' own, whose handlers write what reached them into a log.
#pragma once
#include <string>
#include <vector>
#include "Framework.h"
#include "TestDialogIds.h"

// A spin that handles scroll notifications reflected back to it.
class CReflectingSpin : public CSpinButtonCtrl {
public:
    int m_reflected = 0;
    DECLARE_MESSAGE_MAP()
};

class CTestDialog : public CDialog {
public:
    CTestDialog() : CDialog(IDD_TEST_DIALOG) {}

    CEdit m_editText;
    CEdit m_editBuddy;
    CReflectingSpin m_spin;
    CSliderCtrl m_slider;
    CComboBox m_list;

    std::vector<std::string> m_log;
    std::vector<BOOL> m_exchanges; // the direction of each data exchange
    CWnd* m_scrollSource = nullptr;
    bool m_reflectScroll = false;

    DECLARE_MESSAGE_MAP()

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnPush() { m_log.push_back("OnPush"); }
    void OnSelEndOkList() { m_log.push_back("OnSelEndOkList"); }
    void OnTimer(UINT_PTR id) { m_log.push_back("OnTimer " + std::to_string(id)); }
    void OnVScroll(UINT code, UINT position, CWnd* source);
};

// Overrides one entry of its base's table and inherits the rest.
class CDerivedTestDialog : public CTestDialog {
public:
    DECLARE_MESSAGE_MAP()

protected:
    void OnPushDerived() { m_log.push_back("OnPushDerived"); }
};
