/*
 * Prints the listens of one period from the history database and turns each foreseen failure into
 * a message and an exit code. RunHistory finds the file, reads the listens into memory, and then
 * renders and writes them as one text. The ListenBrainz style goes through ExportText, which also
 * reports what was left out; the other styles go to RenderHistory.
 */
#include "HistoryCommand.h"

#include "AnsiText.h"
#include "ExitReports.h"
#include "HistoryDatabase.h"
#include "HistoryPlace.h"
#include "HistoryQueries.h"
#include "HistoryText.h"
#include "ListenBrainzExport.h"
#include "TextOutput.h"

#include <windows.h>

namespace {

int ReportUnreadable(const std::string& why) {
    WriteError("quavera-ctl: " + why + "\n");
    return kExitNoHistory;
}

// What was left out is told, and the rest written all the same: it is what the service takes.
std::string ExportText(const std::vector<StoredListen>& listens) {
    const ListenBrainzExport exported =
        ExportForListenBrainz(listens, {"QuaveraControl", QC_VERSION});
    if (!exported.leftOut.empty()) {
        const size_t count = exported.leftOut.size();
        std::string told =
            "quavera-ctl: " +
            (count == 1 ? std::string("1 listen") : std::to_string(count) + " listens") +
            " left out, which ListenBrainz would refuse:\n";
        for (const std::string& line : exported.leftOut)
            told += "  " + line + "\n";
        WriteError(told);
    }
    return exported.lines;
}

std::string HistoryText(const HistoryRequest& request, const std::vector<StoredListen>& listens) {
    // ExportText reports the left-out listens while the text is still being built, so that report
    // comes before the history itself is written.
    return request.style == HistoryStyle::ListenBrainz ? ExportText(listens)
                                                       : RenderHistory(request.style, listens);
}

} // namespace

int RunHistory(const HistoryRequest& request) {
    std::string path, error;
    if (!HistoryPath(false, path, error))
        return ReportUnreadable(error);
    // Tested before the database is opened, so that a history not yet begun gets its own
    // explanation instead of an SQL error.
    if (GetFileAttributesW(Utf8ToWide(path).c_str()) == INVALID_FILE_ATTRIBUTES)
        return ReportUnreadable("no listening history yet (" + path +
                                "): the tray keeps one once a play counts");
    // Declared outside the try block because the listens are rendered after db has gone out of
    // scope.
    std::vector<StoredListen> listens;
    try {
        const Database db = OpenHistoryForReading(path);
        // On Windows long and int are both 32 bits wide, so the cast loses nothing.
        listens =
            ListensIn(db, Period{request.since, request.until}, static_cast<int>(request.limit), 0);
    } catch (const SqlError& failure) {
        return ReportUnreadable(std::string("cannot read the listening history: ") +
                                failure.what());
    }
    if (!WriteOut(HistoryText(request, listens))) {
        ReportOutputFailed("");
        return kExitOutputFailed;
    }
    return kExitDone;
}
