#include "StatusCommand.h"

#include "AnsiText.h"
#include "ExitReports.h"
#include "FileDetailsReader.h"
#include "PlayerFacts.h"
#include "StatusReading.h"
#include "StopSignal.h"
#include "TextOutput.h"

namespace {

// As often as the panel refreshes.
constexpr DWORD kFollowPeriodMs = PlayerFacts::kRefreshPeriodMs;

// Keeps the path twice: as UTF-8 for the messages and as wide text for the file call. An empty
// path means standard output.
class StatusSink {
public:
    explicit StatusSink(const StatusRequest& request)
        : path_(request.outputPath), widePath_(Utf8ToWide(request.outputPath)),
          encoding_(request.encoding) {}

    bool ToFile() const { return !path_.empty(); }
    const std::string& Path() const { return path_; }
    bool Write(const std::string& text) const {
        return ToFile() ? ReplaceFileText(widePath_, text, encoding_) : WriteOut(text, encoding_);
    }

private:
    std::string path_;
    std::wstring widePath_;
    TextEncoding encoding_;
};

// The status as text, every field empty while the player is absent or hung. Once, the playing
// file's details are waited for; while following, they join a later text once read.
std::string StatusText(PlayerSession& session, const StatusStyleChoice& style,
                       FileDetailsReader& details, bool waitForDetails, PlayerReach& reach) {
    reach = session.Connect();
    if (reach != PlayerReach::Answering)
        return RenderStatus(style, nullptr);
    PlayerStatus status = ReadStatus(session);
    reach = session.Reach();
    if (reach != PlayerReach::Answering)
        return RenderStatus(style, nullptr);
    status.details =
        waitForDetails ? details.WaitForDetails(status.file) : details.DetailsFor(status.file);
    return RenderStatus(style, &status);
}

int Once(PlayerSession& session, const StatusRequest& request, const StatusSink& sink) {
    PlayerReach reach = PlayerReach::Absent;
    FileDetailsReader details;
    const std::string text = StatusText(session, request.style, details, true, reach);
    if (reach != PlayerReach::Answering)
        return ReportUnreachable(reach, session.SendTimeout());
    if (sink.Write(text))
        return kExitDone;
    ReportOutputFailed(sink.Path());
    return kExitOutputFailed;
}

// A text that could not be written is tried again at the next check; a file that stays
// locked is reported once, standard output that is gone ends the run.
int Follow(PlayerSession& session, const StatusRequest& request, const StatusSink& sink) {
    StopSignal stop;
    std::string shown;
    bool anyShown = false;
    bool failing = false;
    FileDetailsReader details;
    for (;;) {
        const ULONGLONG start = GetTickCount64();
        PlayerReach reach = PlayerReach::Absent;
        const std::string text = StatusText(session, request.style, details, false, reach);
        if (!anyShown || text != shown) {
            const bool written = sink.Write(text);
            if (!written && !sink.ToFile()) {
                ReportOutputFailed(sink.Path());
                return kExitOutputFailed;
            }
            if (!written && !failing)
                ReportOutputFailed(sink.Path());
            failing = !written;
            if (written) {
                shown = text;
                anyShown = true;
            }
        }
        const ULONGLONG spent = GetTickCount64() - start;
        if (stop.WaitFor(spent < kFollowPeriodMs ? (DWORD)(kFollowPeriodMs - spent) : 0))
            return kExitDone;
    }
}

} // namespace

int RunStatus(PlayerSession& session, const StatusRequest& request) {
    const StatusSink sink(request);
    return request.follow ? Follow(session, request, sink) : Once(session, request, sink);
}
