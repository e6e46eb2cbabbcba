#include "TrayWindow.h"

#include "AnsiText.h"
#include "PlayerFacts.h"
#include "PlayerLink.h"
#include "PlayerLaunch.h"
#include "SessionEnd.h"
#include "StartWithWindows.h"
#include "TrayNotes.h"
#include "TrayWindowName.h"

#include <shellapi.h>
#include <windowsx.h>

namespace {

const wchar_t kPanelProgram[] = L"QuaveraControl.exe";
constexpr WORD kIconResource = 1;
// The feed's latest reading is waiting in latest_.
constexpr UINT kReadingMessage = WM_APP + 3;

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

TrayWindow::TrayWindow(SettingsFile settingsFile)
    : file_(std::move(settingsFile)),
      feed_(PlayerFacts::kRefreshPeriodMs, PlayerLink::kSendTimeoutMs) {}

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
    case kReadingMessage:
        ShowLatestView();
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
    case TrayMediaControls::kRequestMessage:
        OnMediaRequest(TrayMediaControls::RequestOf(wParam, lParam));
        return 0;
    case TrayMediaControls::kSupportKnownMessage:
        if (media_->Supported())
            ApplyMediaKeys();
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
    phone_ = std::make_unique<PhoneRemote>(hwnd_, feed_);
    media_ = std::make_unique<TrayMediaControls>(hwnd_, feed_);
    history_ = std::make_unique<TrayHistory>(feed_);
    settings_ = file_.Load();
    StartHistory();
    feed_.Subscribe([this](const PlayerReading& reading) { TakeReading(reading); });
    feed_.Start();
    ShowLatestView();
    icon_->Add();
    ApplyMediaControls();
    ApplyHotkeys();
    ApplyRemote();
}

// On the feed's thread: one message on its way is enough, however many readings come first.
void TrayWindow::TakeReading(const PlayerReading& reading) {
    TrayView view = ViewOf(reading);
    const std::lock_guard<std::mutex> lock(latestLock_);
    latest_ = std::move(view);
    if (!latestPosted_)
        latestPosted_ = PostMessageW(hwnd_, kReadingMessage, 0, 0) != FALSE;
}

void TrayWindow::ShowLatestView() {
    {
        const std::lock_guard<std::mutex> lock(latestLock_);
        view_ = latest_;
        latestPosted_ = false;
    }
    icon_->SetTip(view_.tip);
}

// The command, then a reading soon after that every part of the companion sees. While the
// player is found hung, the feed gives it up without waiting.
void TrayWindow::Submit(const std::string& actionName) {
    PlayerAction action;
    if (ValuelessAction(actionName, action))
        Submit(action);
}

void TrayWindow::Submit(const PlayerAction& action) {
    feed_.Submit(
        [this, action](PlayerSession& session) {
            if (CarryOut(session, action))
                feed_.ReadSoon();
        },
        [](PlayerSession&) {});
}

// Play and pause toggle by the state the companion last read, as a click on the icon does.
void TrayWindow::OnMediaRequest(const MediaRequest& request) {
    PlayerAction action;
    if (media_->Started() && ActionForRequest(request, view_.playState, action))
        Submit(action);
}

// Without a place for it, the companion goes on without a history and says so once.
void TrayWindow::StartHistory() {
    std::string error;
    if (settings_.historyOn && !history_->Start(error))
        OutputDebugStringW(
            Utf8ToWide("quavera-tray: no listening history: " + error + "\n").c_str());
}

void TrayWindow::ApplyMediaControls() {
    if (settings_.mediaControlsOn)
        media_->Start();
    else
        media_->Stop();
}

MediaControlsChoice TrayWindow::MediaControlsShown() const {
    if (!settings_.mediaControlsOn)
        return MediaControlsChoice::Off;
    return media_->Supported() ? MediaControlsChoice::On : MediaControlsChoice::Unavailable;
}

// Version 4 tells a left click as NIN_SELECT and the menu request as WM_CONTEXTMENU, with
// the point in wParam.
void TrayWindow::OnIconEvent(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(lParam)) {
    case NIN_SELECT:
    case NIN_KEYSELECT:
        Submit(kClickAction);
        break;
    case WM_CONTEXTMENU: {
        const MenuState state{view_.present,       view_.muted,  settings_.hotkeysOn,
                              StartsWithWindows(), remoteShown_, MediaControlsShown()};
        Carry(ChooseFromTrayMenu(hwnd_, {GET_X_LPARAM(wParam), GET_Y_LPARAM(wParam)}, state));
        break;
    }
    }
}

void TrayWindow::OnHotkey(WPARAM id) {
    HotkeyAction action;
    if (HotkeyRegistration::ActionOf(id, action))
        Submit(HotkeyActionName(action));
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
        // The keys change at once, whatever saving the choice meets.
        settings_.hotkeysOn = !settings_.hotkeysOn;
        ApplyHotkeys();
        SaveSettings();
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
    case kMediaControls:
        settings_.mediaControlsOn = !settings_.mediaControlsOn;
        ApplyMediaControls();
        ApplyMediaKeys();
        SaveSettings();
        return;
    default:
        if (RemoteReach reach; RemoteReachOf(command, reach))
            return ChooseRemote(reach);
        if (const char* action = MenuActionOf(command))
            Submit(action);
        return;
    }
}

// quavera-ctl signs in and out of ListenBrainz in the same file while the companion runs: that
// part is read again rather than written back as it was at the start.
void TrayWindow::SaveSettings() {
    const TraySettings onDisk = file_.Load();
    settings_.listenBrainzOn = onDisk.listenBrainzOn;
    settings_.listenBrainzBase = onDisk.listenBrainzBase;
    file_.Save(settings_);
}

// Only a media key set as a hotkey changes with the media controls.
void TrayWindow::ApplyMediaKeys() {
    if (!(WithoutMediaKeys(settings_) == settings_))
        ApplyHotkeys();
}

void TrayWindow::ApplyHotkeys() {
    hotkeys_->UnregisterAll();
    if (!settings_.hotkeysOn)
        return;
    // Windows hands the media keys to its media controls once they are on: a media key that
    // is a hotkey as well would act twice.
    const bool mediaKeysTaken = media_->Started() && media_->Supported();
    const std::vector<std::string> taken =
        hotkeys_->RegisterAll(mediaKeysTaken ? WithoutMediaKeys(settings_) : settings_);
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
    ApplyRemote();
    SaveSettings();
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
    phone_->Stop();
    media_->Stop();
    history_->Stop();
    feed_.Stop();
    hotkeys_->UnregisterAll();
    icon_->Remove();
    PostQuitMessage(0);
}
