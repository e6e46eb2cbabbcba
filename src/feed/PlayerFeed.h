// The one thread of a program that talks to the player. It owns the session (and so the
// message-only window that the player's records arrive at), reads the whole status every
// interval and hands it to every subscriber, and carries out the jobs that its users ask for
// (commands, the lists, the version) at once and in the order they came. However many
// subscribers there are, the player sees one read per interval.
#pragma once

#include "FileDetailsReader.h"
#include "HandleGuard.h"
#include "PlayerReading.h"

#include <windows.h>

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

class PlayerFeed {
public:
    // Told of every reading, on the feed's thread.
    using Subscriber = std::function<void(const PlayerReading&)>;
    // Runs on the feed's thread; what it answers it hands on itself.
    using Job = std::function<void(PlayerSession&)>;

    PlayerFeed(unsigned intervalMs, unsigned timeoutMs);
    ~PlayerFeed();
    PlayerFeed(const PlayerFeed&) = delete;
    PlayerFeed& operator=(const PlayerFeed&) = delete;

    // Starts the thread and returns after its first read, so that the first users are answered
    // from a real status.
    void Start();
    void Stop();

    // The subscriber is told the latest reading at once (when there was one), then every one
    // after. Any thread; the id is for Unsubscribe.
    int Subscribe(Subscriber subscriber);
    // Returns once the subscriber is told nothing more, also from inside its own call.
    void Unsubscribe(int id);

    // Queues a job. While the player was found hung since the last read, a job that asks it
    // is not run: whenHung runs in its place, so that nobody waits a whole timeout again. A
    // job without whenHung (starting the player's program) always runs.
    void Submit(Job job, Job whenHung = nullptr);

    // Reads the status now and hands it on; also from inside a job (after a command, so that
    // users see its effect at once rather than at the next interval).
    std::optional<PlayerStatus> Publish(PlayerSession& session);

    // From inside a job that changed the player: a read follows within kSoonMs, once, after
    // whatever jobs come meanwhile, so a run of hotkeys goes out before the read they share.
    void ReadSoon() { readSoon_ = true; }
    static constexpr unsigned kSoonMs = 25;

private:
    struct Pending {
        Job job;
        Job whenHung;
    };
    void Run(HANDLE started);
    bool TakeJob(Pending& pending);
    void Carry(PlayerSession& session, const Pending& pending);
    void Hand(const PlayerReading& reading);
    void WaitForWork(DWORD milliseconds);

    const unsigned intervalMs_;
    const unsigned timeoutMs_;
    HandleGuard wake_;
    std::mutex mutex_;
    std::deque<Pending> jobs_;
    bool stopping_ = false;
    // Held while subscribers are told, so that Unsubscribe can wait for a call under way.
    std::recursive_mutex telling_;
    std::map<int, Subscriber> subscribers_;
    int lastId_ = 0;
    bool haveReading_ = false;
    PlayerReading latest_;
    // Set when a send was given up, until the next interval's read looks the player up again.
    bool hungUntilNextRead_ = false;
    bool readSoon_ = false; // the feed's thread only
    // Read on a thread of their own; a status read only looks up what is known.
    FileDetailsReader fileDetails_;
    std::thread thread_;
};
