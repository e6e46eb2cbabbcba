#include "TrayWindow.h"

#include "AnsiText.h"
#include "PlayerFacts.h"
#include "PlayerLaunch.h"
#include "SessionEnd.h"
#include "StartWithWindows.h"
#include "TrayNotes.h"
#include "TrayWindowName.h"

#include <shellapi.h>
#include <windowsx.h>

namespace {

const wchar_t kPanelProgram[] = L"QuaveraControl.exe";
constexpr UINT_PTR kRefreshTimer = 1;
constexpr WORD kIconResource = 1;

std::wstring ProgramFolder() {
    wchar_t path[MAX_PATH] = L"";
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

void StartProgram(const std::wstring& path) {
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    std::wstring commandLine = L"\"" + path + L"\"";
    if (CreateProcessW(path.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &process)) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
}

} // namespace

bool TrayWindow::Create(HINSTANCE instance) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = Proc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kTrayWindowClass;
    if (!RegisterClassW(&windowClass))
        return false;
    // A top-level window, though never shown: TaskbarCreated is broadcast to those only.
    return CreateWindowExW(0, kTrayWindowClass, kTrayWindowTitle, WS_POPUP, 0, 0, 0, 0, nullptr,
                           nullptr, instance, this) != nullptr;
}

LRESULT CALLBACK TrayWindow::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = (TrayWindow*)((CREATESTRUCTW*)lParam)->lpCreateParams;
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, (LONG_PTR)self);
    }
    auto* self = (TrayWindow*)GetWindowLongPtrW(hwnd, GWLP_USERDATA);
    return self ? self->Handle(message, wParam, lParam)
                : DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT TrayWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    if (const std::optional<LRESULT> answer = AnswerSessionEnd(hwnd_, message, wParam))
        return *answer;
    switch (message) {
    case WM_CREATE:
        Start();
        return 0;
    case WM_TIMER:
        Refresh();
        return 0;
    case WM_HOTKEY:
        OnHotkey(wParam);
        return 0;
    case TrayIcon::kCallbackMessage:
        OnIconEvent(wParam, lParam);
        return 0;
    case PhoneRemote::kStartedMessage:
        OnRemoteStarted(wParam != 0, lParam);
        return 0;
    case WM_CLOSE:
        DestroyWindow(hwnd_);
        return 0;
    case WM_DESTROY:
        Finish();
        return 0;
    }
    if (message == taskbarCreated_ && taskbarCreated_ != 0) {
        icon_->Add();
        return 0;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

void TrayWindow::Start() {
    taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    icon_ = std::make_unique<TrayIcon>(
        hwnd_, (HICON)LoadImageW(instance, MAKEINTRESOURCEW(kIconResource), IMAGE_ICON,
                                 GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    hotkeys_ = std::make_unique<HotkeyRegistration>(hwnd_);
    phone_ = std::make_unique<PhoneRemote>(hwnd_);
    settings_ = file_.Load();
    Refresh();
    icon_->Add();
    ApplyHotkeys();
    ApplyRemote();
    SetTimer(hwnd_, kRefreshTimer, PlayerFacts::kRefreshPeriodMs, nullptr);
}

void TrayWindow::Refresh() {
    view_ = remote_.Read();
    icon_->SetTip(view_.tip);
}

// Version 4 tells a left click as NIN_SELECT and the menu request as WM_CONTEXTMENU, with
// the point in wParam.
void TrayWindow::OnIconEvent(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(lParam)) {
    case NIN_SELECT:
    case NIN_KEYSELECT:
        remote_.CarryOut(kClickAction);
        Refresh();
        break;
    case WM_CONTEXTMENU: {
        const MenuState state{view_.present, view_.muted, settings_.hotkeysOn, StartsWithWindows(),
                              remoteShown_};
        Carry(ChooseFromTrayMenu(hwnd_, {GET_X_LPARAM(wParam), GET_Y_LPARAM(wParam)}, state));
        break;
    }
    }
}

void TrayWindow::OnHotkey(WPARAM id) {
    HotkeyAction action;
    if (HotkeyRegistration::ActionOf(id, action))
        remote_.CarryOut(HotkeyActionName(action));
}

void TrayWindow::Carry(TrayCommand command) {
    switch (command) {
    case kNoCommand:
        return;
    case kOpenPanel:
        StartProgram(ProgramFolder() + kPanelProgram);
        return;
    case kRunPlayer: {
        std::string ignored; // the menu item simply stays; the player's absence shows on the icon
        LaunchPlayerProgram(ignored);
        return;
    }
    case kGlobalHotkeys:
        settings_.hotkeysOn = !settings_.hotkeysOn;
        file_.Save(settings_);
        ApplyHotkeys();
        return;
    case kStartWithWindows:
        SetStartWithWindows(!StartsWithWindows());
        return;
    case kExit:
        DestroyWindow(hwnd_);
        return;
    case kShowPhoneLink:
        ShowPhoneLink();
        return;
    default:
        if (RemoteReach reach; RemoteReachOf(command, reach))
            return ChooseRemote(reach);
        if (const char* action = MenuActionOf(command)) {
            remote_.CarryOut(action);
            Refresh();
        }
        return;
    }
}

void TrayWindow::ApplyHotkeys() {
    hotkeys_->UnregisterAll();
    if (!settings_.hotkeysOn)
        return;
    const std::vector<std::string> taken = hotkeys_->RegisterAll(settings_);
    if (!taken.empty())
        ShowNoteAside(TakenKeysNote(taken));
}

// Shown as off until the server says it listens.
void TrayWindow::ApplyRemote() {
    phone_->Stop();
    remoteShown_ = RemoteReach::Off;
    remoteStart_ = 0;
    if (settings_.remote != RemoteReach::Off)
        remoteStart_ = phone_->Start(settings_.remote, settings_.remotePort);
}

void TrayWindow::OnRemoteStarted(bool listening, LPARAM number) {
    if (number != remoteStart_)
        return; // a start that was replaced meanwhile
    if (listening) {
        remoteShown_ = settings_.remote;
        return;
    }
    phone_->Stop();
    ShowNoteAside(RemoteFailedNote(settings_.remotePort, phone_->Failure()));
}

void TrayWindow::ChooseRemote(RemoteReach reach) {
    settings_.remote = reach;
    file_.Save(settings_);
    ApplyRemote();
}

void TrayWindow::ShowPhoneLink() {
    std::string error;
    const std::wstring address = PhoneLinkAddress(settings_.remotePort, error);
    if (address.empty()) {
        ShowNoteAside(L"The phone link cannot be shown: " + Utf8ToWide(error) + L".");
        return;
    }
    ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// The keys and the port are free again as soon as the window goes, not only when the process
// ends.
void TrayWindow::Finish() {
    KillTimer(hwnd_, kRefreshTimer);
    phone_->Stop();
    hotkeys_->UnregisterAll();
    icon_->Remove();
    PostQuitMessage(0);
}
