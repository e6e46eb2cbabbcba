/*
 * Runs dialogs from template resources, modal or modeless, and hands the CDialog to the system as
 * the creation parameter. StartupDlgProc gets it back in WM_INITDIALOG, subclasses the window and
 * calls OnInitDialog; from then on messages go through WindowProc. UpdateData runs DoDataExchange,
 * where a derived class binds its controls with DDX_Control. Commands try the dialog's message
 * map, then the application's, and WM_NCDESTROY unbinds the controls that are left.
 */
#include "Dialog.h"
#include <commctrl.h>
#include "HandleMap.h"
#include "WinApp.h"

namespace {

// The trackbar and up-down classes must be registered before a template names them.
void RegisterCommonControls() {
    static const bool registered = [] {
        INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_BAR_CLASSES | ICC_UPDOWN_CLASS};
        return ::InitCommonControlsEx(&classes) != FALSE;
    }();
    (void)registered;
}

HINSTANCE ResourceModule() {
    return ::GetModuleHandleA(nullptr);
}

// A top-level template placed at (0, 0) without an alignment style is shown centred.
void CentreIfUnplaced(HWND dialog) {
    const LONG_PTR style = ::GetWindowLongPtrA(dialog, GWL_STYLE);
    if (style & (WS_CHILD | DS_ABSALIGN | DS_CENTER | DS_CENTERMOUSE))
        return;
    RECT work{}, window{};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    ::GetWindowRect(dialog, &window);
    // The division splits the free space evenly: a work area from 60 to 1920 and a width of 400
    // give x = 60 + (1860 - 400) / 2 = 790.
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    ::SetWindowPos(dialog, nullptr, work.left + (work.right - work.left - width) / 2,
                   work.top + (work.bottom - work.top - height) / 2, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool ModifierHeld() {
    return ::GetKeyState(VK_SHIFT) < 0 || ::GetKeyState(VK_CONTROL) < 0 ||
           ::GetKeyState(VK_MENU) < 0;
}

} // namespace

void DDX_Control(CDataExchange* pDX, int controlId, CWnd& control) {
    // UpdateData runs the same exchange again on OK, when the control is already bound. An id the
    // dialog lacks gives a null handle, which Attach refuses, so the control stays unbound.
    if (control.GetSafeHwnd() != nullptr)
        return;
    // Subclassed, so that a fault inside the control's own procedure is contained right there,
    // before it unwinds the system's bookkeeping of the send that reached the control.
    control.SubclassWindow(::GetDlgItem(pDX->m_pDlgWnd->GetSafeHwnd(), controlId));
}

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() {
    // Messages sent during this call reach CDialog::WindowProc; the derived part of the object is
    // already gone.
    if (m_hWnd != nullptr)
        DestroyWindow();
}

INT_PTR CDialog::DoModal() {
    RegisterCommonControls();
    // Set before the call, because OnInitDialog runs inside it and may call EndDialog.
    m_bModal = true;
    const INT_PTR result = ::DialogBoxParamA(ResourceModule(), MAKEINTRESOURCEA(m_nIDTemplate),
                                             m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr,
                                             &StartupDlgProc, (LPARAM)this);
    m_bModal = false;
    return result;
}

BOOL CDialog::Create(CWnd* parent) {
    RegisterCommonControls();
    if (parent != nullptr)
        m_pParentWnd = parent;
    m_bModal = false;
    HWND created = ::CreateDialogParamA(ResourceModule(), MAKEINTRESOURCEA(m_nIDTemplate),
                                        m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr,
                                        &StartupDlgProc, (LPARAM)this);
    return created != nullptr;
}

void CDialog::EndDialog(int result) {
    if (m_bModal)
        ::EndDialog(m_hWnd, result);
    else
        DestroyWindow();
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange exchange(this, saveAndValidate);
    DoDataExchange(&exchange);
    return TRUE;
}

BOOL CDialog::OnInitDialog() {
    // The list items go in first, so DoDataExchange finds the lists filled.
    AfxApplyDialogInitData(m_hWnd, m_nIDTemplate);
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK() {
    // Must come before EndDialog, which destroys a modeless dialog and its controls at once.
    UpdateData(TRUE);
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

const AFX_MSGMAP* CDialog::GetMessageMap() const {
    return GetThisMessageMap();
}

const AFX_MSGMAP* CDialog::GetThisMessageMap() {
    // The thunks in ON_COMMAND cast to this name.
    typedef CDialog ThisClass;
    static const AFX_MSGMAP_ENTRY entries[] = {ON_COMMAND(IDOK, &CDialog::OnOK) ON_COMMAND(
        IDCANCEL, &CDialog::OnCancel){0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {&CWnd::GetThisMessageMap, entries};
    return &map;
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    switch (message) {
    case WM_HELP:
        if (ModifierHeld())
            break;
        OnHelpKey();
        return TRUE;
    case WM_COMMAND:
        // A command the dialog does not handle is offered to the application.
        if (DispatchEvent(message, wParam, lParam, result))
            return result;
        if (AfxGetApp()->DispatchEvent(message, wParam, lParam, result))
            return result;
        // Default() rather than CWnd::WindowProc, which would search the dialog's map a second
        // time.
        return Default();
    case WM_NCDESTROY:
        result = CWnd::WindowProc(message, wParam, lParam);
        // Still has m_hWnd to match by; StandardWndProc clears it only after this returns.
        DetachBoundControls();
        return result;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CDialog::OnHelpKey() {
    CWnd* mainWindow = AfxGetApp()->m_pMainWnd;
    if (mainWindow != nullptr && mainWindow->GetSafeHwnd() != nullptr)
        mainWindow->SendMessage(WM_COMMAND, ID_HELP);
}

void CDialog::DetachBoundControls() {
    HandleMap::DetachChildrenOf(m_hWnd);
}

INT_PTR CALLBACK CDialog::StartupDlgProc(HWND hDlg, UINT message, WPARAM, LPARAM lParam) {
    // Every later message reaches the object through the subclassed window procedure.
    if (message != WM_INITDIALOG)
        return FALSE;
    auto* dialog = reinterpret_cast<CDialog*>(lParam);
    // Before OnInitDialog, which needs m_hWnd.
    dialog->SubclassWindow(hDlg);
    const BOOL focusDefault = dialog->OnInitDialog();
    // OnInitDialog may have ended a modeless dialog, and its window is then gone.
    if (::IsWindow(hDlg))
        CentreIfUnplaced(hDlg);
    return focusDefault;
}
