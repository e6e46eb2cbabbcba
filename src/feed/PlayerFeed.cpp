#include "PlayerFeed.h"

#include "StatusReading.h"

PlayerFeed::PlayerFeed(unsigned intervalMs, unsigned timeoutMs)
    : intervalMs_(intervalMs), timeoutMs_(timeoutMs),
      wake_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

PlayerFeed::~PlayerFeed() {
    Stop();
}

void PlayerFeed::Start() {
    const HandleGuard started(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    thread_ = std::thread([this, event = started.Get()] { Run(event); });
    WaitForSingleObject(started.Get(), INFINITE);
}

void PlayerFeed::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    SetEvent(wake_.Get());
    if (thread_.joinable())
        thread_.join();
}

int PlayerFeed::Subscribe(Subscriber subscriber) {
    std::lock_guard<std::recursive_mutex> lock(telling_);
    const int id = ++lastId_;
    if (haveReading_)
        subscriber(latest_);
    subscribers_.emplace(id, std::move(subscriber));
    return id;
}

void PlayerFeed::Unsubscribe(int id) {
    std::lock_guard<std::recursive_mutex> lock(telling_);
    subscribers_.erase(id);
}

void PlayerFeed::Submit(Job job, Job whenHung) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(Pending{std::move(job), std::move(whenHung)});
    }
    SetEvent(wake_.Get());
}

std::optional<PlayerStatus> PlayerFeed::Publish(PlayerSession& session) {
    PlayerReading reading;
    reading.reach = session.Connect();
    if (reading.reach == PlayerReach::Answering) {
        PlayerStatus status = ReadStatus(session);
        reading.reach = session.Reach();
        if (reading.reach == PlayerReach::Answering) {
            status.details = fileDetails_.DetailsFor(status.file);
            reading.status = std::move(status);
        }
    }
    reading.readAt = std::chrono::steady_clock::now();
    reading.wallAt = std::chrono::system_clock::now();
    hungUntilNextRead_ = reading.reach == PlayerReach::Hung;
    Hand(reading);
    return reading.status;
}

// A subscriber may unsubscribe itself (or another) while it is told.
void PlayerFeed::Hand(const PlayerReading& reading) {
    std::lock_guard<std::recursive_mutex> lock(telling_);
    latest_ = reading;
    haveReading_ = true;
    for (auto next = subscribers_.begin(); next != subscribers_.end();) {
        const int id = next->first;
        const Subscriber subscriber = next->second;
        subscriber(reading);
        next = subscribers_.upper_bound(id);
    }
}

bool PlayerFeed::TakeJob(Pending& pending) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_ || jobs_.empty())
        return false;
    pending = std::move(jobs_.front());
    jobs_.pop_front();
    return true;
}

// Sleeps until the next read or a job, and takes what other programs send the session's
// window meanwhile, so that no sender waits on this thread.
void PlayerFeed::WaitForWork(DWORD milliseconds) {
    const HANDLE wake = wake_.Get();
    MsgWaitForMultipleObjects(1, &wake, FALSE, milliseconds, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
}

// A player that did not answer is not waited for again before the next read, as the panel
// waits for it at most once a tick: each job would otherwise cost a whole timeout more.
void PlayerFeed::Carry(PlayerSession& session, const Pending& pending) {
    if (pending.whenHung && hungUntilNextRead_)
        return pending.whenHung(session);
    pending.job(session);
    hungUntilNextRead_ = hungUntilNextRead_ || session.Reach() == PlayerReach::Hung;
}

void PlayerFeed::Run(HANDLE started) {
    PlayerSession session(timeoutMs_);
    Publish(session);
    SetEvent(started);
    ULONGLONG nextRead = GetTickCount64() + intervalMs_;
    for (;;) {
        Pending pending;
        while (TakeJob(pending))
            Carry(session, pending);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_)
                return;
        }
        ULONGLONG now = GetTickCount64();
        if (readSoon_ && nextRead > now + kSoonMs)
            nextRead = now + kSoonMs;
        readSoon_ = false;
        if (now >= nextRead) {
            Publish(session);
            // A read that overran (a hung player) starts the next interval afresh rather than
            // reading again at once.
            nextRead = nextRead + intervalMs_ > now ? nextRead + intervalMs_ : now + intervalMs_;
            now = GetTickCount64();
        }
        WaitForWork(nextRead > now ? static_cast<DWORD>(nextRead - now) : 0);
    }
}
