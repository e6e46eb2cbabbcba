#include "HistoryCommand.h"

#include "AnsiText.h"
#include "ExitReports.h"
#include "HistoryDatabase.h"
#include "HistoryPlace.h"
#include "HistoryQueries.h"
#include "HistoryText.h"
#include "TextOutput.h"

#include <windows.h>

namespace {

int ReportUnreadable(const std::string& why) {
    WriteError("quavera-ctl: " + why + "\n");
    return kExitNoHistory;
}

} // namespace

int RunHistory(const HistoryRequest& request) {
    std::string path, error;
    if (!HistoryPath(false, path, error))
        return ReportUnreadable(error);
    if (GetFileAttributesW(Utf8ToWide(path).c_str()) == INVALID_FILE_ATTRIBUTES)
        return ReportUnreadable("no listening history yet (" + path +
                                "): the tray keeps one once a play counts");
    std::vector<StoredListen> listens;
    try {
        const Database db = OpenHistoryForReading(path);
        listens =
            ListensIn(db, Period{request.since, request.until}, static_cast<int>(request.limit), 0);
    } catch (const SqlError& failure) {
        return ReportUnreadable(std::string("cannot read the listening history: ") +
                                failure.what());
    }
    if (!WriteOut(RenderHistory(request.style, listens))) {
        ReportOutputFailed("");
        return kExitOutputFailed;
    }
    return kExitDone;
}
