/*
 * Runs the sign-in as one modal dialog with a detached worker for the network call. OK leads to
 * StartCheck, which reads the fields and starts the worker; the worker stores the answer in the
 * shared Check and posts kCheckedMessage; TakeCheck then keeps the token and closes the dialog, or
 * shows the reason and lets the user try again. SignIn lives on the caller's stack and is touched
 * by the dialog's thread alone, while Check is shared with the worker.
 */
#include "SignInDialog.h"

#include "AnsiText.h"
#include "ListenBrainzAddress.h"
#include "ListenBrainzClient.h"
#include "SecretFile.h"
#include "TrayResource.h"

#include <memory>
#include <thread>

namespace {

// The check's outcome is in the dialog's pending check.
constexpr UINT kCheckedMessage = WM_APP + 1;
// The dialog waits this long at most for the service's answer.
constexpr unsigned kCheckTimeoutMs = 10000;

// SecureZeroMemory is used because a compiler may drop a plain memset of memory that is not read
// again. It must come before clear, which sets the size to 0.
void Wipe(std::string& secret) {
    if (!secret.empty())
        SecureZeroMemory(&secret[0], secret.size());
    secret.clear();
}

// What the worker fills and the dialog reads once told; either may go first (a check given
// up by Cancel ends on its own).
struct Check {
    // Runs when the last of the dialog and the worker lets go, so the token is wiped after a
    // cancelled check too.
    ~Check() { Wipe(token); }
    std::string root;
    std::string token;
    TokenCheck answer;
};

// pending is set exactly while a check is under way; it is what blocks a second one.
struct SignIn {
    std::string base;
    std::shared_ptr<Check> pending;
};

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The buffer has room for the terminating null, which GetWindowTextW writes but does not count, so
// the resize cuts it off. The wide copy is zeroed before returning, as the field may hold the
// token.
std::string ItemText(HWND dialog, int id) {
    const HWND item = GetDlgItem(dialog, id);
    std::wstring text(GetWindowTextLengthW(item) + 1, L'\0');
    text.resize(GetWindowTextW(item, &text[0], (int)text.size()));
    std::string utf8 = WideToUtf8(text);
    SecureZeroMemory(&text[0], text.size() * sizeof(wchar_t));
    return Trimmed(utf8);
}

void Say(HWND dialog, const std::string& text) {
    SetDlgItemTextW(dialog, IDC_LB_STATUS, Utf8ToWide(text).c_str());
}

// The focus is set only after the fields are enabled again, because a disabled window cannot take
// it.
void SetChecking(HWND dialog, bool checking) {
    for (const int id : {IDC_LB_TOKEN, IDC_LB_BASE, IDOK})
        EnableWindow(GetDlgItem(dialog, id), !checking);
    if (!checking)
        SetFocus(GetDlgItem(dialog, IDC_LB_TOKEN));
}

// An unusable address or an empty token returns before pending is set, so the fields stay open for
// a correction.
void StartCheck(HWND dialog, SignIn& signIn) {
    auto check = std::make_shared<Check>();
    std::string error;
    const std::string base = ItemText(dialog, IDC_LB_BASE);
    if (!ListenBrainzApiRoot(base.empty() ? kListenBrainzDefaultBase : base, check->root, error))
        return Say(dialog, "This address cannot be used: " + error + ".");
    check->token = ItemText(dialog, IDC_LB_TOKEN);
    if (check->token.empty())
        return Say(dialog, "Paste the token first.");
    // The address as typed, not the default put in for an empty one, so an empty field stays empty
    // for the caller.
    signIn.base = base;
    signIn.pending = check;
    Say(dialog, "Checking\u2026");
    SetChecking(dialog, true);
    // The worker holds its own reference to the Check and never touches SignIn, which is gone once
    // the dialog returns. It writes the answer before posting, and the dialog reads it only after
    // the message, so no lock is needed.
    std::thread([dialog, check] {
        check->answer =
            ListenBrainzClient(check->root, check->token, kCheckTimeoutMs).ValidateToken();
        PostMessageW(dialog, kCheckedMessage, 0, 0);
    }).detach();
}

// The token is kept only once the service said it is good.
void TakeCheck(HWND dialog, SignIn& signIn) {
    // Moving it out empties pending, which lets OK start another check after a failure.
    const std::shared_ptr<Check> check = std::move(signIn.pending);
    if (!check)
        return;
    std::string error;
    if (!check->answer.answered)
        error = "The token could not be checked at " + check->root + ": " + check->answer.error;
    else if (!check->answer.valid)
        error = check->root + " refused this token. Copy it again from your settings page.";
    else if (!KeepSecret(SecretPath(kListenBrainzTokenFile), check->token, error))
        error = "The token could not be kept: " + error;
    if (error.empty())
        return (void)EndDialog(dialog, IDOK);
    Say(dialog, error);
    SetChecking(dialog, false);
}

INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* signIn = (SignIn*)GetWindowLongPtrW(dialog, DWLP_USER);
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        SetDlgItemTextW(dialog, IDC_LB_BASE, Utf8ToWide(((SignIn*)lParam)->base).c_str());
        SendDlgItemMessageW(dialog, IDC_LB_TOKEN, EM_LIMITTEXT, 1024, 0);
        SetForegroundWindow(dialog);
        return TRUE; // the focus to the first item: the token
    case kCheckedMessage:
        TakeCheck(dialog, *signIn);
        return TRUE;
    case WM_COMMAND:
        // Pressing OK again during a check does nothing; Cancel still works.
        if (LOWORD(wParam) == IDOK && !signIn->pending)
            StartCheck(dialog, *signIn);
        if (LOWORD(wParam) == IDCANCEL)
            EndDialog(dialog, IDCANCEL);
        return TRUE;
    case WM_DESTROY:
        // The child controls still exist at this point, so the field can be emptied before they
        // are destroyed.
        SetDlgItemTextW(dialog, IDC_LB_TOKEN, L"");
        return FALSE;
    }
    return FALSE;
}

} // namespace

// base changes only on IDOK; after Cancel or a dialog that could not be created it keeps its
// value.
bool SignInToListenBrainz(HWND owner, std::string& base) {
    SignIn signIn{base, nullptr};
    const INT_PTR chosen =
        DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_LISTENBRAINZ_SIGN_IN),
                        owner, Proc, (LPARAM)&signIn);
    if (chosen != IDOK)
        return false;
    base = signIn.base;
    return true;
}
