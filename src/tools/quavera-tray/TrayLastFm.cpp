/*
 * Keeps at most one Last.fm sender and replaces it without blocking the window. Apply compares the
 * wanted Target with running_ and keeps, retires or starts a sender; Retire moves the old one to a
 * thread that destroys it and posts kRetiredMessage. Apply starts nothing while a sender is
 * retiring, so it has to run again after TakeRetired. The mutex guards sender_ against Wake and
 * PlayingNow, which come from other threads.
 */
#include "TrayLastFm.h"

#include "LastFmKeys.h"
#include "LastFmSignIn.h"
#include "SecretFile.h"
#include "TestSeams.h"

namespace {

void Wipe(std::string& secret) {
    if (!secret.empty())
        SecureZeroMemory(&secret[0], secret.size());
    secret.clear();
}

void Wipe(LastFmApp& app) {
    Wipe(app.secret);
    app.key.clear();
}

} // namespace

TrayLastFm::~TrayLastFm() {
    Stop();
}

void TrayLastFm::Apply(bool on, const LastFmApp& app, const std::string& historyPath) {
    Target target;
    // An incomplete or refused key turns the service off here, before the session is read from its
    // file.
    on = on && LastFmUnavailable(app).empty() && !KeyRefused(app);
    if (on) {
        target.app = app;
        target.sessionKey = ReadSecret(SecretPath(kLastFmSessionFile));
    }
    target.historyPath = historyPath;
    const bool wanted = on && !target.sessionKey.empty() && !historyPath.empty();
    // Nothing changed: the running sender goes on, and the copies just read are wiped.
    if (sender_ && wanted && target == running_) {
        Wipe(target.sessionKey);
        Wipe(target.app);
        return;
    }
    if (sender_)
        Retire();
    // After a change of key, the Retire above has raised the count to 1, so this call starts
    // nothing; the Apply after TakeRetired finds 0 and does.
    if (wanted && retiringCount_ == 0) {
        LastFmSenderOptions options;
        options.historyPath = historyPath;
        options.apiRoot = LastFmRoot();
        options.app = target.app;
        options.sessionKey = target.sessionKey;
        options.second = ServiceSecond();
        const HWND window = window_;
        // The callback captures the window handle alone, so it touches no member from another
        // thread.
        auto sender =
            std::make_unique<LastFmSender>(std::move(options), [window](const std::string&) {
                PostMessageW(window, kStoppedMessage, 0, 0);
            });
        const std::lock_guard<std::mutex> lock(mutex_);
        sender_ = std::move(sender);
        running_ = target;
    }
    Wipe(target.sessionKey);
    Wipe(target.app);
}

// What waits stays in the queue either way.
TrayLastFm::Refusal TrayLastFm::TakeStopped() {
    if (!sender_)
        return Refusal::None;
    const LastFmSenderState state = sender_->State();
    if (state.keyRefused) {
        // Copied before Retire, which wipes running_. The session is kept, since it was the key
        // that was refused.
        refusedKey_ = running_.app.key;
        Retire();
        return Refusal::Key;
    }
    // A message from an earlier sender finds a current one that was not refused, and changes
    // nothing.
    if (!state.signedOut)
        return Refusal::None;
    ForgetSecret(SecretPath(kLastFmSessionFile));
    Retire();
    return Refusal::Session;
}

void TrayLastFm::TakeRetired() {
    if (--retiringCount_ > 0)
        return;
    for (std::thread& thread : retiring_)
        thread.join(); // each has posted its message, its last step
    retiring_.clear();
}

void TrayLastFm::Stop() {
    if (sender_)
        Retire();
    // Blocks until a request under way has ended. The join must precede clear: destroying a
    // joinable std::thread ends the program.
    for (std::thread& thread : retiring_)
        thread.join();
    retiring_.clear();
    retiringCount_ = 0;
}

void TrayLastFm::Wake() {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (sender_)
        sender_->Wake();
}

void TrayLastFm::PlayingNow(const Listen& listen) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (sender_)
        sender_->PlayingNow(listen);
}

LastFmSenderState TrayLastFm::State() const {
    return sender_ ? sender_->State() : lastState_;
}

// Its end waits for a request under way, so it is waited for aside; the next sender starts
// once it is gone, or two would send the same queue.
void TrayLastFm::Retire() {
    std::unique_ptr<LastFmSender> retired;
    {
        // Waits for a Wake or PlayingNow in progress; later ones find no sender and do nothing.
        const std::lock_guard<std::mutex> lock(mutex_);
        retired.swap(sender_);
    }
    // Read before the sender moves to its thread, as State answers from this copy afterwards.
    lastState_ = retired->State();
    Wipe(running_.sessionKey);
    Wipe(running_.app);
    running_ = {};
    ++retiringCount_;
    const HWND window = window_;
    retiring_.emplace_back([window, sender = std::move(retired)]() mutable {
        // Destroyed before the message is posted, so kRetiredMessage means the sender is really
        // gone.
        sender.reset();
        PostMessageW(window, kRetiredMessage, 0, 0);
    });
}
