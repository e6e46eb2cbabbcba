// CDialog: a dialog created from a template resource, modal or modeless, with
// control binding (DDX_Control) and the template's list-initialisation data.
#pragma once
#include "Wnd.h"

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate)
        : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
};

// Binds the member to the dialog's control with that id and subclasses the control; a bound
// member is left as it is.
void DDX_Control(CDataExchange* pDX, int controlId, CWnd& control);

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // Runs the dialog modally; returns the value given to EndDialog, or -1 when it could not run.
    virtual INT_PTR DoModal();
    // Creates the dialog modeless (used by tests); false when it could not be created.
    BOOL Create(CWnd* parent = nullptr);
    void EndDialog(int result);
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    virtual BOOL OnInitDialog();

    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual void OnOK();
    virtual void OnCancel();
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

private:
    static INT_PTR CALLBACK StartupDlgProc(HWND, UINT, WPARAM, LPARAM);
    void OnHelpKey();
    void DetachBoundControls();
    bool m_bModal = false;
};

// Applies the template's list-initialisation data (resource type 240, named by
// the template id) to the dialog's controls; true when there was none or all applied.
bool AfxApplyDialogInitData(HWND dialog, UINT templateId);
