/*
 * Routes the test dialog's notifications to handlers that log them, and ties its controls to
 * members through data exchange. A scroll is logged first and reaches the base handling only while
 * m_reflectScroll is set. The derived dialog's map names CTestDialog as its base, which supplies
 * the entries it lacks.
 */
#include "TestDialog.h"

BEGIN_MESSAGE_MAP(CReflectingSpin, CSpinButtonCtrl) {
    WM_REFLECT_BASE + WM_VSCROLL, 0, 0, AFX_THUNK(++self->m_reflected; return 0)
}
, END_MESSAGE_MAP()

      BEGIN_MESSAGE_MAP(CTestDialog, CDialog) ON_BN_CLICKED(IDC_PUSH, &CTestDialog::OnPush)
          ON_CBN_SELENDOK(IDC_LIST, &CTestDialog::OnSelEndOkList) ON_WM_TIMER() ON_WM_VSCROLL()
              END_MESSAGE_MAP()

                  void CTestDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // TRUE copies from controls to members, FALSE the other way.
    m_exchanges.push_back(pDX->m_bSaveAndValidate);
    DDX_Control(pDX, IDC_TEXT, m_editText);
    DDX_Control(pDX, IDC_BUDDY, m_editBuddy);
    DDX_Control(pDX, IDC_SPIN, m_spin);
    DDX_Control(pDX, IDC_SLIDER, m_slider);
    DDX_Control(pDX, IDC_LIST, m_list);
}

void CTestDialog::OnVScroll(UINT code, UINT position, CWnd* source) {
    m_log.push_back("OnVScroll");
    m_scrollSource = source;
    if (m_reflectScroll)
        CDialog::OnVScroll(code, position, source);
}

BEGIN_MESSAGE_MAP(CDerivedTestDialog, CTestDialog)
ON_BN_CLICKED(IDC_PUSH, &CDerivedTestDialog::OnPushDerived)
END_MESSAGE_MAP()
