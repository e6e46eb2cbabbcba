// The window's Last.fm part: the sender as the settings and the kept session say, the browser
// sign-in run aside, and what the menu shows of it.
#include "TrayWindow.h"

#include "AnsiText.h"
#include "LastFmKeys.h"
#include "ListensShown.h"
#include "SecretFile.h"
#include "TestSeams.h"
#include "TrayNotes.h"

LastFmApp TrayWindow::LastFmAppChosen() const {
    return ChosenLastFmApp({settings_.lastFmKey, settings_.lastFmSecret}, BuildLastFmApp());
}

// As ListenBrainz: listens queue while switched on, signed in or not; the sender runs only
// with a session and a key that was not refused.
void TrayWindow::ApplyLastFm() {
    const LastFmApp app = LastFmAppChosen();
    const bool usable = LastFmUnavailable(app).empty();
    history_->QueueForLastFm(settings_.lastFmOn && usable && !history_->Path().empty());
    lastFm_->Apply(settings_.lastFmOn, app, history_->Path());
}

// Said once: a refused session is forgotten and a refused key not tried again, so no sender
// runs to say it again.
void TrayWindow::OnLastFmStopped() {
    const TrayLastFm::Refusal refusal = lastFm_->TakeStopped();
    if (refusal == TrayLastFm::Refusal::None)
        return;
    const std::wstring reason = Utf8ToWide(lastFm_->State().lastError);
    if (refusal == TrayLastFm::Refusal::Key) {
        ShowNoteAside(L"Last.fm refused this program's API key (" + reason +
                      L"), so listens are not sent there any more.\n\nNothing is lost: they wait "
                      L"in the history. With an API account's own key and secret in tray.ini's "
                      L"[lastfm] section they go again.");
        return;
    }
    if (!ReadSecret(SecretPath(kLastFmSessionFile)).empty()) {
        // Not removed: switched off instead, or the refused session would start again.
        settings_.lastFmOn = false;
        ApplyLastFm();
        file_.Save(settings_);
    }
    ShowNoteAside(L"Last.fm refused the session, so listens are not sent there any more (" +
                  reason +
                  L").\n\nNothing is lost: they wait in the history. Sign in again from the "
                  L"Scrobbling menu of the tray icon to send them.");
}

void TrayWindow::SwitchLastFm() {
    settings_.lastFmOn = !settings_.lastFmOn;
    ApplyLastFm();
    file_.Save(settings_);
}

// The page opens in the browser and the window goes on; the menu offers to give up meanwhile.
void TrayWindow::SignInToLastFm() {
    LastFmSignInOptions options;
    options.app = LastFmAppChosen();
    options.apiRoot = LastFmRoot();
    options.sessionPath = SecretPath(kLastFmSessionFile);
    if (!LastFmUnavailable(options.app).empty())
        return;
    if (options.sessionPath.empty()) {
        ShowNoteAside(L"Last.fm cannot be signed in to: there is no application-data folder "
                      L"(APPDATA) to keep the session in.");
        return;
    }
    lastFmSignIn_->Begin(std::move(options));
}

void TrayWindow::OnLastFmSignInEnded() {
    const SignInProgress progress = lastFmSignIn_->Finish();
    if (progress.step == SignInStep::Failed)
        ShowNoteAside(L"Last.fm was not signed in to: " + Utf8ToWide(progress.error) + L".");
    if (progress.step != SignInStep::SignedIn)
        return;
    settings_.lastFmOn = true;
    ApplyLastFm();
    file_.Save(settings_);
    ShowNoteAside(L"Signed in to Last.fm as " + Utf8ToWide(progress.userName) +
                  L": listens go there.");
}

// As quavera-ctl's sign-out: the session forgotten and the service off; the queue stays.
void TrayWindow::SignOutOfLastFm() {
    if (!ForgetSecret(SecretPath(kLastFmSessionFile)))
        ShowNoteAside(L"The Last.fm session could not be removed; it stays kept.");
    settings_.lastFmOn = false;
    ApplyLastFm();
    file_.Save(settings_);
}

ServiceShown TrayWindow::LastFmShown() const {
    ServiceShown shown;
    const LastFmApp app = LastFmAppChosen();
    shown.unavailable = Utf8ToWide(LastFmUnavailable(app));
    shown.signingIn = lastFmSignIn_->Running();
    const bool sessionKept =
        GetFileAttributesW(SecretPath(kLastFmSessionFile).c_str()) != INVALID_FILE_ATTRIBUTES;
    if (settings_.lastFmOn)
        shown.state = lastFm_->KeyRefused(app)
                          ? ServiceState::KeyRefused
                          : (sessionKept ? ServiceState::On : ServiceState::SignedOut);
    shown.waiting = WaitingFor(history_->Path(), Service::LastFm);
    const LastFmSenderState sender = lastFm_->State();
    if (!sender.lastError.empty())
        shown.lastError = WhenText(sender.lastErrorAt) + L": " + Utf8ToWide(sender.lastError);
    return shown;
}
