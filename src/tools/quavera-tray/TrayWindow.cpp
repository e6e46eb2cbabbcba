#include "TrayWindow.h"

#include "AnsiText.h"
#include "ListensShown.h"
#include "PlayerFacts.h"
#include "PlayerLink.h"
#include "PlayerLaunch.h"
#include "SecretFile.h"
#include "SessionEnd.h"
#include "SignInDialog.h"
#include "StartWithWindows.h"
#include "TrayNotes.h"
#include "TrayResource.h"
#include "TrayWindowName.h"

#include <shellapi.h>
#include <windowsx.h>

namespace {

const wchar_t kPanelProgram[] = L"QuaveraControl.exe";
// The feed's latest reading is waiting in latest_.
constexpr UINT kReadingMessage = WM_APP + 3;
// How often the files that quavera-ctl writes are looked at for a sign-in or out.
constexpr UINT_PTR kFilesTimer = 1;
constexpr UINT kFilesPeriodMs = 1000;
constexpr int kRecentShown = 10;

std::wstring ProgramFolder() {
    wchar_t path[MAX_PATH] = L"";
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    // The trailing backslash is kept, so a file name can follow directly. With no backslash, npos
    // + 1 wraps to 0 and the folder is empty.
    return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

void StartProgram(const std::wstring& path) {
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // The quotes hold a path with spaces together. The string is a local, writable copy because
    // CreateProcessW may change the command line in place.
    std::wstring commandLine = L"\"" + path + L"\"";
    if (CreateProcessW(path.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &process)) {
        // Closing the handles does not end the program; it only lets go of them here.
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
    // WM_NCCREATE comes before WM_CREATE, so hwnd_ and the pointer are set by the time Start runs,
    // still inside CreateWindowExW. Messages before it find no pointer and get the default
    // handling.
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
    case TrayListenBrainz::kSignedOutMessage:
        OnListenBrainzSignedOut();
        return 0;
    case TrayListenBrainz::kRetiredMessage:
        listenBrainz_->TakeRetired();
        ApplyListenBrainz();
        return 0;
    case TrayLastFm::kStoppedMessage:
        OnLastFmStopped();
        return 0;
    case TrayLastFm::kRetiredMessage:
        lastFm_->TakeRetired();
        ApplyLastFm();
        return 0;
    case BrowserSignIn::kEndedMessage:
        OnLastFmSignInEnded();
        return 0;
    case WM_TIMER:
        if (wParam == kFilesTimer)
            TakeListenBrainzFiles();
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
        hwnd_, (HICON)LoadImageW(instance, MAKEINTRESOURCEW(IDI_TRAY), IMAGE_ICON,
                                 GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    hotkeys_ = std::make_unique<HotkeyRegistration>(hwnd_);
    phone_ = std::make_unique<PhoneRemote>(hwnd_, feed_);
    media_ = std::make_unique<TrayMediaControls>(hwnd_, feed_);
    listenBrainz_ = std::make_unique<TrayListenBrainz>(hwnd_);
    lastFm_ = std::make_unique<TrayLastFm>(hwnd_);
    lastFmSignIn_ = std::make_unique<BrowserSignIn>(hwnd_);
    history_ = std::make_unique<TrayHistory>(feed_);
    listenBrainzFiles_ = std::make_unique<FileWatch>(std::vector<std::wstring>{
        file_.Path(), SecretPath(kListenBrainzTokenFile), SecretPath(kLastFmSessionFile)});
    settings_ = file_.Load();
    StartHistory();
    ApplyListenBrainz();
    ApplyLastFm();
    SetTimer(hwnd_, kFilesTimer, kFilesPeriodMs, nullptr);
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

// Without a place for it, the companion goes on without a history and says so once. Each
// listen committed wakes the sender; each track start is its "playing now".
void TrayWindow::StartHistory() {
    std::string error;
    TrayListenBrainz& listenBrainz = *listenBrainz_;
    TrayLastFm& lastFm = *lastFm_;
    const ListenHooks hooks{[&listenBrainz, &lastFm](const StoredListen&) {
                                listenBrainz.Wake();
                                lastFm.Wake();
                            },
                            [&listenBrainz, &lastFm](const Listen& listen) {
                                listenBrainz.PlayingNow(listen);
                                lastFm.PlayingNow(listen);
                            }};
    if (settings_.historyOn && !history_->Start(hooks, error))
        OutputDebugStringW(
            Utf8ToWide("quavera-tray: no listening history: " + error + "\n").c_str());
}

// Listens join the queue while the service is switched on, signed in or not, so that none is
// lost before a sign-in; the sender runs only with a token. The queue lives in the history.
void TrayWindow::ApplyListenBrainz() {
    history_->QueueForListenBrainz(settings_.listenBrainzOn && !history_->Path().empty());
    std::string error;
    if (!listenBrainz_->Apply(settings_.listenBrainzOn, settings_.listenBrainzBase,
                              history_->Path(), error))
        OutputDebugStringW(
            Utf8ToWide("quavera-tray: ListenBrainz stays off: " + error + "\n").c_str());
}

// Said once: the token is forgotten, so no sender runs to say it again until a sign-in.
void TrayWindow::OnListenBrainzSignedOut() {
    if (!listenBrainz_->TakeSignedOut())
        return;
    if (!ReadSecret(SecretPath(kListenBrainzTokenFile)).empty()) {
        // Not removed: switched off instead, or the refused token would start again.
        settings_.listenBrainzOn = false;
        ApplyListenBrainz();
        file_.Save(settings_);
    }
    ShowNoteAside(L"ListenBrainz refused the token, so listens are not sent there any more "
                  L"(" +
                  Utf8ToWide(listenBrainz_->State().lastError) +
                  L").\n\nNothing is lost: they wait in the history. Sign in again from the "
                  L"Scrobbling menu of the tray icon to send them.");
}

// A sign-in or sign-out by quavera-ctl is taken up as it happens, not at the next start.
void TrayWindow::TakeListenBrainzFiles() {
    if (!listenBrainzFiles_->Changed())
        return;
    TakeServicesFrom(file_.Load());
    ApplyListenBrainz();
    ApplyLastFm();
}

void TrayWindow::TakeServicesFrom(const TraySettings& onDisk) {
    settings_.listenBrainzOn = onDisk.listenBrainzOn;
    settings_.listenBrainzBase = onDisk.listenBrainzBase;
    settings_.lastFmOn = onDisk.lastFmOn;
    settings_.lastFmKey = onDisk.lastFmKey;
    settings_.lastFmSecret = onDisk.lastFmSecret;
}

void TrayWindow::SwitchListenBrainz() {
    settings_.listenBrainzOn = !settings_.listenBrainzOn;
    ApplyListenBrainz();
    file_.Save(settings_);
}

// The dialog is modal to the companion's hidden window: the icon, hotkeys and feed go on.
void TrayWindow::SignInToListenBrainz() {
    if (signingIn_)
        return;
    signingIn_ = true;
    std::string base = settings_.listenBrainzBase;
    const bool signedIn = ::SignInToListenBrainz(hwnd_, base);
    signingIn_ = false;
    if (!signedIn)
        return;
    settings_.listenBrainzOn = true;
    settings_.listenBrainzBase = base;
    ApplyListenBrainz();
    file_.Save(settings_);
}

// As quavera-ctl's sign-out: the token forgotten and the service off; the queue stays.
void TrayWindow::SignOutOfListenBrainz() {
    if (!ForgetSecret(SecretPath(kListenBrainzTokenFile)))
        ShowNoteAside(L"The ListenBrainz token could not be removed; it stays kept.");
    settings_.listenBrainzOn = false;
    ApplyListenBrainz();
    file_.Save(settings_);
}

ServiceShown TrayWindow::ListenBrainzShown() const {
    ServiceShown shown;
    const bool tokenKept =
        GetFileAttributesW(SecretPath(kListenBrainzTokenFile).c_str()) != INVALID_FILE_ATTRIBUTES;
    if (settings_.listenBrainzOn)
        shown.state = tokenKept ? ServiceState::On : ServiceState::SignedOut;
    shown.waiting = WaitingFor(history_->Path(), Service::ListenBrainz);
    const ListenBrainzSenderState sender = listenBrainz_->State();
    if (!sender.lastError.empty())
        shown.lastError = WhenText(sender.lastErrorAt) + L": " + Utf8ToWide(sender.lastError);
    return shown;
}

MenuState TrayWindow::StateForMenu() const {
    MenuState state;
    state.playerPresent = view_.present;
    state.muted = view_.muted;
    state.hotkeysOn = settings_.hotkeysOn;
    state.startsWithWindows = StartsWithWindows();
    state.remote = remoteShown_;
    state.mediaControls = MediaControlsShown();
    state.recentListens = RecentListenLines(history_->Path(), kRecentShown);
    state.listenBrainz = ListenBrainzShown();
    state.lastFm = LastFmShown();
    return state;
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
    case WM_CONTEXTMENU:
        Carry(ChooseFromTrayMenu(hwnd_, {GET_X_LPARAM(wParam), GET_Y_LPARAM(wParam)},
                                 StateForMenu()));
        break;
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
    case kListenBrainzSwitch:
        return SwitchListenBrainz();
    case kListenBrainzSignIn:
        return SignInToListenBrainz();
    case kListenBrainzSignOut:
        return SignOutOfListenBrainz();
    case kLastFmSwitch:
        return SwitchLastFm();
    case kLastFmSignIn:
        return SignInToLastFm();
    case kLastFmSignOut:
        return SignOutOfLastFm();
    case kLastFmCancelSignIn:
        return lastFmSignIn_->Cancel();
    default:
        if (RemoteReach reach; RemoteReachOf(command, reach))
            return ChooseRemote(reach);
        if (const char* action = MenuActionOf(command))
            Submit(action);
        return;
    }
}

// quavera-ctl signs in and out of the services in the same file while the companion runs:
// those parts are read again rather than written back as they were at the start.
void TrayWindow::SaveSettings() {
    TakeServicesFrom(file_.Load());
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
    KillTimer(hwnd_, kFilesTimer);
    phone_->Stop();
    media_->Stop();
    history_->Stop();
    feed_.Stop();
    hotkeys_->UnregisterAll();
    icon_->Remove();
    lastFmSignIn_->Abandon();
    // Last: a request under way may take its time bound.
    listenBrainz_->Stop();
    lastFm_->Stop();
    PostQuitMessage(0);
}
