/*
 * Asks the player which file it is playing, waits for that file's details and writes the cover
 * bytes to the output path, with an exit code for each way this can end.
 */
#include "CoverCommand.h"

#include "AnsiText.h"
#include "ExitReports.h"
#include "FileDetailsReader.h"
#include "FileWriting.h"
#include "StatusReading.h"
#include "TextOutput.h"

int RunCover(PlayerSession& session, const std::string& outputPath) {
    PlayerReach reach = session.Connect();
    if (reach != PlayerReach::Answering)
        return ReportUnreachable(reach, session.SendTimeout());
    const PlayerStatus status = ReadStatus(session);
    // The player may have stopped answering during the status queries, so its reach is tested
    // again before the status is used.
    reach = session.Reach();
    if (reach != PlayerReach::Answering)
        return ReportUnreachable(reach, session.SendTimeout());
    FileDetailsReader reader;
    const CoverPicture cover = reader.WaitForDetails(status.file).cover;
    if (!cover.Present()) {
        // Both cases share one exit code; only the message tells them apart.
        WriteError(status.file.empty() ? "quavera-ctl: the player is playing no file\n"
                                       : "quavera-ctl: '" + status.file +
                                             "' has no cover picture, embedded or beside it\n");
        return kExitNoPlayer;
    }
    if (!ReplaceFileBytes(Utf8ToWide(outputPath), *cover.bytes)) {
        ReportOutputFailed(outputPath);
        return kExitOutputFailed;
    }
    return kExitDone;
}
