/*
 * Signs in to and out of Last.fm from the command line. Signing in settles the credentials and the
 * session's path, gets a page address from LastFmSignIn, shows it, waits for the user, and then
 * switches the service on in tray.ini. Signing out removes the session before it touches the
 * switch. ChosenApp and LastFmRoot are shared with RunListensStatus, so the status describes the
 * same credentials and address that a sign-in uses.
 */
#include "LastFmCommands.h"

#include "AnsiText.h"
#include "ExitReports.h"
#include "LastFmKeys.h"
#include "LastFmSignIn.h"
#include "SecretFile.h"
#include "SettingsFile.h"
#include "StopSignal.h"
#include "TextOutput.h"

#include <windows.h>

#include <shellapi.h>

#include <cstdlib>
#include <future>

namespace {

int Refuse(const std::string& why) {
    WriteError("quavera-ctl: " + why + "\n");
    return kExitSignIn;
}

bool OpenInBrowser(const std::string& address) {
    const std::wstring wide = Utf8ToWide(address);
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecuteW reports success as a value above 32; 32 and below are error codes.
    return result > 32;
}

// Waits for the user on a worker thread while this one watches for Ctrl+C.
SignInProgress WaitForTheUser(LastFmSignIn& signIn) {
    StopSignal stop;
    // The async policy is needed: a deferred task would never become ready in the loop below,
    // which would then not end. The lambda holds signIn by reference, which is sound because the
    // future's destructor waits for the thread.
    auto waited = std::async(std::launch::async, [&signIn] { return signIn.Wait(); });
    // The zero wait merely polls; stop.WaitFor is what paces the loop. After a stop the loop goes
    // on until Wait returns, so Cancel can be called more than once.
    while (waited.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        if (stop.WaitFor(200))
            signIn.Cancel();
    // Also passes on an exception thrown by Wait on the worker thread.
    return waited.get();
}

} // namespace

LastFmApp ChosenApp(const TraySettings& settings) {
    return ChosenLastFmApp({settings.lastFmKey, settings.lastFmSecret}, BuildLastFmApp());
}

std::string LastFmRoot() {
#ifdef QC_TEST_SEAMS
    if (const char* root = std::getenv("QC_TEST_LASTFM_ROOT"))
        return root;
#endif
    return kLastFmApiRoot;
}

int RunLastFmSignIn(bool openBrowser) {
    SettingsFile file;
    TraySettings settings = file.Load();
    LastFmSignInOptions options;
    options.app = ChosenApp(settings);
    // An empty text means the credentials can be used; otherwise it is the reason shown to the
    // user, and no sign-in is started.
    const std::string unavailable = LastFmUnavailable(options.app);
    if (!unavailable.empty())
        return Refuse(unavailable);
    options.apiRoot = LastFmRoot();
    options.sessionPath = SecretPath(kLastFmSessionFile);
    // Settled before Start, so that the user is not sent to allow a session that has nowhere to be
    // kept.
    if (options.sessionPath.empty())
        return Refuse("no application-data folder (APPDATA) to keep the session in");
    LastFmSignIn signIn(options);
    std::string address, error;
    if (!signIn.Start(address, error))
        return Refuse("Last.fm could not start a sign-in: " + error);
    // With openBrowser false the browser is not tried at all. The address is printed in either
    // case, so a browser that failed to open still leaves the user a way on.
    const bool opened = openBrowser && OpenInBrowser(address);
    WriteOut(std::string(opened ? "Last.fm's page is open in the browser" : "Open this page") +
             " and allow QuaveraControl there (Ctrl+C gives up):\n" + address + "\n");
    const SignInProgress progress = WaitForTheUser(signIn);
    if (progress.step == SignInStep::Cancelled)
        return Refuse("the sign-in was given up; nothing was kept");
    // Cancelling has its own message above; any other step short of SignedIn explains itself in
    // progress.error.
    if (progress.step != SignInStep::SignedIn)
        return Refuse(progress.error);
    settings.lastFmOn = true;
    if (!file.Save(settings))
        return Refuse("the session is kept, but tray.ini could not be written to switch Last.fm "
                      "on");
    WriteOut("signed in to Last.fm as " + progress.userName + "; listens go there\n");
    return kExitDone;
}

int RunLastFmSignOut() {
    // The session goes first: if it cannot be removed, tray.ini is left as it was and the service
    // is not shown as off while its session remains.
    if (!ForgetSecret(SecretPath(kLastFmSessionFile)))
        return Refuse("the kept session could not be removed");
    SettingsFile file;
    TraySettings settings = file.Load();
    settings.lastFmOn = false;
    if (!file.Save(settings))
        return Refuse("the session is forgotten, but tray.ini could not be written to switch "
                      "Last.fm off");
    WriteOut("signed out of Last.fm; the listens waiting stay in the history\n");
    return kExitDone;
}
