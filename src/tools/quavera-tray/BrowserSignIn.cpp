/*
 * Runs one sign-in at a time on a worker thread. Begin creates the sign-in and starts Run, which
 * gets the address, opens the page, waits, stores the outcome and posts kEndedMessage. Finish then
 * joins the worker and hands the outcome over. Until Finish or Abandon clears signIn_, Begin
 * refuses another, even if the worker has already ended.
 */
#include "BrowserSignIn.h"

#include "AnsiText.h"
#include "TestSeams.h"

#include <objbase.h>
#include <shellapi.h>

namespace {

// ShellExecute may hand the address to a shell extension that needs COM on this thread.
bool OpenPage(const std::string& address) {
    const std::wstring wide = Utf8ToWide(address);
    if (!BrowserOpens()) {
        OutputDebugStringW((L"quavera-tray: sign-in page " + wide + L"\n").c_str());
        return true;
    }
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // A successful initialisation must be balanced on this thread; a failed one must not be.
    if (SUCCEEDED(com))
        CoUninitialize();
    // ShellExecuteW reports success as a value above 32, not as a real handle.
    return result > 32;
}

} // namespace

bool BrowserSignIn::Begin(LastFmSignInOptions options) {
    if (signIn_)
        return false;
    // Set before the thread starts, because Run uses signIn_ at once.
    signIn_ = std::make_unique<LastFmSignIn>(std::move(options));
    outcome_ = {};
    worker_ = std::thread([this] { Run(); });
    return true;
}

void BrowserSignIn::Cancel() {
    if (signIn_)
        signIn_->Cancel();
}

SignInProgress BrowserSignIn::Finish() {
    if (worker_.joinable())
        worker_.join();
    // Released after the join, since the worker uses it until it ends.
    signIn_.reset();
    return outcome_;
}

void BrowserSignIn::Abandon() {
    Cancel();
    if (worker_.joinable())
        worker_.join();
    signIn_.reset();
}

void BrowserSignIn::Run() {
    std::string address, error;
    if (!signIn_->Start(address, error))
        outcome_ = {SignInStep::Failed, "", "Last.fm could not start a sign-in: " + error};
    else if (!OpenPage(address))
        outcome_ = {SignInStep::Failed, "",
                    "the browser could not be opened at Last.fm's page " + address};
    else
        outcome_ = signIn_->Wait();
    PostMessageW(window_, kEndedMessage, 0, 0);
}
