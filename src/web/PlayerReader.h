// The one thread that talks to the player. It owns the session (and so the message-only window
// that the player's records arrive at), reads the whole status every interval and hands it on,
// and carries out the jobs that clients ask for (commands, the lists, the version) at once and
// in the order they came. However many clients there are, the player sees one read per
// interval.
#pragma once

#include "ApiJson.h"
#include "FileDetailsReader.h"
#include "HandleGuard.h"
#include "PlayerSession.h"
#include "PlayerStatus.h"

#include <windows.h>

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

// What a job answers: the HTTP status and the JSON body.
struct JobAnswer {
    unsigned status = 200;
    std::string body;
};

class PlayerReader {
public:
    // Told of every status read, on the reader's thread; no status while no player answers.
    using StatusSink = std::function<void(const std::optional<PlayerStatus>&)>;
    using Job = std::function<JobAnswer(PlayerSession&)>;
    // Told of a job's answer, on the reader's thread.
    using AnswerSink = std::function<void(JobAnswer)>;

    PlayerReader(unsigned intervalMs, unsigned timeoutMs, StatusSink statusSink);
    ~PlayerReader();
    PlayerReader(const PlayerReader&) = delete;
    PlayerReader& operator=(const PlayerReader&) = delete;

    // Starts the thread and returns after its first read, so that the first clients are
    // answered from a real status.
    void Start();
    void Stop();

    // A job that asks the player is answered 504 at once while the player was found hung
    // since the last read; starting the player's program is not.
    void Submit(Job job, AnswerSink answerSink, bool asksPlayer = true);

    // Reads the status now, with the playing file's details as far as they are read yet, and
    // hands it on; also from inside a job (after a command, so that
    // clients see its effect at once rather than at the next interval).
    std::optional<PlayerStatus> Publish(PlayerSession& session);

private:
    struct Pending {
        Job job;
        AnswerSink answerSink;
        bool asksPlayer;
    };
    void Run(HANDLE started);
    bool TakeJob(Pending& pending);
    JobAnswer Carry(PlayerSession& session, const Pending& pending);
    void WaitForWork(DWORD milliseconds);

    const unsigned intervalMs_;
    const unsigned timeoutMs_;
    StatusSink statusSink_;
    HandleGuard wake_;
    std::mutex mutex_;
    std::deque<Pending> jobs_;
    bool stopping_ = false;
    // Set when a send was given up, until the next interval's read looks the player up again.
    bool hungUntilNextRead_ = false;
    // Read on a thread of their own; a status read only looks up what is known.
    FileDetailsReader fileDetails_;
    std::thread thread_;
};

// The jobs the API asks for. Each looks the player up afresh: 503 when none runs, 504 when it
// stops answering within the session's timeout.
JobAnswer ReadTracksJob(PlayerSession& session);
JobAnswer ReadDrivesJob(PlayerSession& session);
JobAnswer ReadVersionJob(PlayerSession& session);

// 200 with the status after the command.
JobAnswer CommandJob(PlayerSession& session, PlayerReader& reader, const CommandRequest& request);
