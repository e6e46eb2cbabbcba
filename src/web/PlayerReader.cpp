#include "PlayerReader.h"

#include "ActionSending.h"
#include "PlayerLaunch.h"
#include "StatusJson.h"
#include "StatusReading.h"

namespace {

JobAnswer Unreachable(PlayerReach reach, unsigned timeoutMs) {
    if (reach == PlayerReach::Hung)
        return {504,
                ErrorJson("the player did not answer within " + std::to_string(timeoutMs) + " ms")};
    return {503, ErrorJson("no Quavera player is running")};
}

} // namespace

PlayerReader::PlayerReader(unsigned intervalMs, unsigned timeoutMs, StatusSink statusSink)
    : intervalMs_(intervalMs), timeoutMs_(timeoutMs), statusSink_(std::move(statusSink)),
      wake_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

PlayerReader::~PlayerReader() {
    Stop();
}

void PlayerReader::Start() {
    const HandleGuard started(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    thread_ = std::thread([this, event = started.Get()] { Run(event); });
    WaitForSingleObject(started.Get(), INFINITE);
}

void PlayerReader::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    SetEvent(wake_.Get());
    if (thread_.joinable())
        thread_.join();
}

void PlayerReader::Submit(Job job, AnswerSink answerSink, bool asksPlayer) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(Pending{std::move(job), std::move(answerSink), asksPlayer});
    }
    SetEvent(wake_.Get());
}

std::optional<PlayerStatus> PlayerReader::Publish(PlayerSession& session) {
    std::optional<PlayerStatus> status;
    if (session.Connect() == PlayerReach::Answering) {
        status = ReadStatus(session);
        if (session.Reach() != PlayerReach::Answering)
            status.reset();
        else
            status->details = fileDetails_.DetailsFor(status->file);
    }
    hungUntilNextRead_ = session.Reach() == PlayerReach::Hung;
    statusSink_(status);
    return status;
}

bool PlayerReader::TakeJob(Pending& pending) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_ || jobs_.empty())
        return false;
    pending = std::move(jobs_.front());
    jobs_.pop_front();
    return true;
}

// Sleeps until the next read or a job, and takes what other programs send the session's
// window meanwhile, so that no sender waits on this thread.
void PlayerReader::WaitForWork(DWORD milliseconds) {
    const HANDLE wake = wake_.Get();
    MsgWaitForMultipleObjects(1, &wake, FALSE, milliseconds, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
}

// A player that did not answer is not waited for again before the next read, as the panel
// waits for it at most once a tick: each request would otherwise cost a whole timeout more.
JobAnswer PlayerReader::Carry(PlayerSession& session, const Pending& pending) {
    if (pending.asksPlayer && hungUntilNextRead_)
        return Unreachable(PlayerReach::Hung, session.SendTimeout());
    JobAnswer answer = pending.job(session);
    hungUntilNextRead_ = hungUntilNextRead_ || session.Reach() == PlayerReach::Hung;
    return answer;
}

void PlayerReader::Run(HANDLE started) {
    PlayerSession session(timeoutMs_);
    Publish(session);
    SetEvent(started);
    ULONGLONG nextRead = GetTickCount64() + intervalMs_;
    for (;;) {
        Pending pending;
        while (TakeJob(pending))
            pending.answerSink(Carry(session, pending));
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_)
                return;
        }
        ULONGLONG now = GetTickCount64();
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

namespace {

// Runs a read on a freshly found player; the answer stands only if the player answered
// throughout.
template <typename Read> JobAnswer Reading(PlayerSession& session, Read read) {
    PlayerReach reach = session.Connect();
    if (reach != PlayerReach::Answering)
        return Unreachable(reach, session.SendTimeout());
    std::string body = read();
    reach = session.Reach();
    if (reach != PlayerReach::Answering)
        return Unreachable(reach, session.SendTimeout());
    return {200, std::move(body)};
}

} // namespace

JobAnswer ReadTracksJob(PlayerSession& session) {
    return Reading(session, [&] { return TracksJson(ReadTrackTexts(session)); });
}

JobAnswer ReadDrivesJob(PlayerSession& session) {
    return Reading(session, [&] { return DrivesJson(ReadDrives(session)); });
}

JobAnswer ReadVersionJob(PlayerSession& session) {
    return Reading(session, [&] {
        PlayerStatus status;
        ReadVersion(session, status);
        return VersionJson(status);
    });
}

JobAnswer CommandJob(PlayerSession& session, PlayerReader& reader, const CommandRequest& request) {
    if (request.launch) {
        std::string error;
        if (!LaunchPlayerProgram(error))
            return {503, ErrorJson(error)};
    } else {
        const PlayerReach reach = session.Connect();
        if (reach != PlayerReach::Answering)
            return Unreachable(reach, session.SendTimeout());
        SendAction(session, request.action);
        // A player that closes on the command is gone afterwards; only a hung one failed it.
        if (session.Reach() == PlayerReach::Hung)
            return Unreachable(PlayerReach::Hung, session.SendTimeout());
    }
    const std::optional<PlayerStatus> status = reader.Publish(session);
    return {200, StatusJson(status ? &*status : nullptr)};
}
