/*
 * Words the failure messages that go to standard error; the caller takes the returned code or
 * chooses its own.
 */
#include "ExitReports.h"

#include "TextOutput.h"

int ReportUnreachable(PlayerReach reach, unsigned timeoutMs) {
    if (reach == PlayerReach::Hung)
        WriteError("quavera-ctl: the Quavera player did not answer within " +
                   std::to_string(timeoutMs) + " ms\n");
    else
        WriteError("quavera-ctl: the Quavera player is not running\n");
    return kExitNoPlayer;
}

void ReportOutputFailed(const std::string& path) {
    // Only a real path is quoted; an empty one reads "cannot write the output".
    WriteError("quavera-ctl: cannot write " + (path.empty() ? "the output" : "'" + path + "'") +
               "\n");
}
