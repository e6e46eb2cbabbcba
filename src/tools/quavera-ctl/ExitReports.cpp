#include "ExitReports.h"

#include "PlayerLink.h"
#include "TextOutput.h"

namespace {

unsigned g_timeoutMs = PlayerLink::kSendTimeoutMs;

} // namespace

void SetReportedTimeout(unsigned milliseconds) {
    g_timeoutMs = milliseconds;
}

int ReportUnreachable(PlayerReach reach) {
    if (reach == PlayerReach::Hung)
        WriteError("quavera-ctl: the Quavera player did not answer within " +
                   std::to_string(g_timeoutMs) + " ms\n");
    else
        WriteError("quavera-ctl: the Quavera player is not running\n");
    return kExitNoPlayer;
}

void ReportOutputFailed(const std::string& path) {
    WriteError("quavera-ctl: cannot write " + (path.empty() ? "the output" : "'" + path + "'") +
               "\n");
}
