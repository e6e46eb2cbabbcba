/*
 * Runs the ListenBrainz sender for the current address, token and history file, and swaps it when
 * one of them changes. Apply builds a Target and compares it with running_; a sender no longer
 * wanted goes through Retire to a thread of its own, whose message leads to TakeRetired and, with
 * another Apply, to the next sender. Only the swap of sender_ is done under the mutex, because
 * Wake and PlayingNow use it from other threads.
 */
#include "TrayListenBrainz.h"

#include "ListenBrainzAddress.h"
#include "SecretFile.h"
#include "TestSeams.h"

namespace {

std::string BaseOrDefault(const std::string& base) {
    return base.empty() ? kListenBrainzDefaultBase : base;
}

void Wipe(std::string& secret) {
    if (!secret.empty())
        SecureZeroMemory(&secret[0], secret.size());
    secret.clear();
}

} // namespace

TrayListenBrainz::~TrayListenBrainz() {
    Stop();
}

// error should come in empty, since the result only says whether it still is. A bad address gives
// false; a missing token gives true with no sender running, as being signed out is not an error.
bool TrayListenBrainz::Apply(bool on, const std::string& base, const std::string& historyPath,
                             std::string& error) {
    Target target;
    // A bad address also switches the service off for this call, so a sender still running for the
    // old address is retired below.
    if (on && !ListenBrainzApiRoot(BaseOrDefault(base), target.root, error))
        on = false;
    if (on)
        target.token = ReadSecret(SecretPath(kListenBrainzTokenFile));
    target.historyPath = historyPath;
    const bool wanted = on && !target.token.empty() && !historyPath.empty();
    // Compared by value with what the running sender was started with, so applying the same
    // settings again does not interrupt it.
    if (sender_ && wanted && target == running_) {
        Wipe(target.token);
        return error.empty();
    }
    if (sender_)
        Retire();
    // While an old sender is still ending nothing is started; the caller applies the settings
    // again after TakeRetired.
    if (wanted && retiringCount_ == 0) {
        ListenBrainzSenderOptions options;
        options.historyPath = historyPath;
        options.apiRoot = target.root;
        options.token = target.token;
        options.client.version = QC_VERSION_TEXT;
        options.second = ServiceSecond();
        const HWND window = window_;
        auto sender =
            std::make_unique<ListenBrainzSender>(std::move(options), [window](const std::string&) {
                PostMessageW(window, kSignedOutMessage, 0, 0);
            });
        // The sender is built before the lock is taken, so other threads wait only for the
        // pointer's move and the copy of the target.
        const std::lock_guard<std::mutex> lock(mutex_);
        sender_ = std::move(sender);
        running_ = target;
    }
    Wipe(target.token);
    return error.empty();
}

// The refused token goes, as a sign-out removes it; what waits stays in the queue.
bool TrayListenBrainz::TakeSignedOut() {
    // The state is asked of the present sender, so a late message from a retired one does not
    // remove a newer token.
    if (!sender_ || !sender_->State().signedOut)
        return false;
    ForgetSecret(SecretPath(kListenBrainzTokenFile));
    Retire();
    return true;
}

void TrayListenBrainz::TakeRetired() {
    if (--retiringCount_ > 0)
        return;
    // The threads are at their end by now, so these joins hardly wait; without them clear would
    // destroy joinable threads, which ends the program.
    for (std::thread& thread : retiring_)
        thread.join(); // each has posted its message, its last step
    retiring_.clear();
}

// Unlike Apply, this waits for the network: it returns once the retired sender's thread has ended.
void TrayListenBrainz::Stop() {
    if (sender_)
        Retire();
    for (std::thread& thread : retiring_)
        thread.join();
    retiring_.clear();
    retiringCount_ = 0;
}

void TrayListenBrainz::Wake() {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (sender_)
        sender_->Wake();
}

// Without a sender the notice is dropped, not kept for the next one.
void TrayListenBrainz::PlayingNow(const Listen& listen) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (sender_)
        sender_->PlayingNow(listen);
}

ListenBrainzSenderState TrayListenBrainz::State() const {
    // Read without the lock, so it belongs on the window's thread, where sender_ is replaced.
    return sender_ ? sender_->State() : lastState_;
}

// Its end waits for a request under way, so it is waited for aside; the next sender starts
// once it is gone, or two would send the same queue.
void TrayListenBrainz::Retire() {
    std::unique_ptr<ListenBrainzSender> retired;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        retired.swap(sender_);
    }
    // The last state must be copied while the sender still exists; the lambda below takes it over.
    lastState_ = retired->State();
    Wipe(running_.token);
    running_ = {};
    ++retiringCount_;
    const HWND window = window_;
    // mutable lets the lambda reset the pointer it owns, so the sender's destructor runs on this
    // thread and not on the window's.
    retiring_.emplace_back([window, sender = std::move(retired)]() mutable {
        sender.reset();
        PostMessageW(window, kRetiredMessage, 0, 0);
    });
}
