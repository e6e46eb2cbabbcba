/*
 * Turns one read of the history into an HTTP status and a JSON body. AnswerHistory takes the
 * connection from Open, Body picks the listens or the top lists by the view, and the result is
 * written out as text. Without a file the bodies keep their usual members, with empty lists and a
 * total of 0. Reading and building share one try block, so an SqlError part-way gives an error
 * answer instead of a partial body.
 */
#include "HistoryAnswers.h"

#include "ApiJson.h"
#include "HistoryDatabase.h"
#include "JsonText.h"
#include "ListenObject.h"

#include <filesystem>

namespace {

using Json = nlohmann::ordered_json;

const char* TallyName(Tallied what) {
    switch (what) {
    case Tallied::Artists:
        return "artists";
    case Tallied::Tracks:
        return "tracks";
    case Tallied::Albums:
        break;
    }
    return "albums";
}

Json TallyObject(Tallied what, const Tally& tally) {
    Json object = {{"artist", tally.artist}};
    if (what == Tallied::Tracks)
        object["title"] = tally.name;
    else if (what == Tallied::Albums)
        object["album"] = tally.name;
    object["listens"] = tally.listens;
    return object;
}

Json ListensBody(const Database* db, const HistoryAsk& ask) {
    Json listens = Json::array();
    std::int64_t total = 0;
    if (db) {
        for (const StoredListen& stored :
             ListensIn(*db, ask.period, ask.limit, ask.offset, ask.search))
            listens.push_back(ListenObject(stored.listen));
        // Counted without limit and offset, so that a client can tell how many pages there are:
        // with 120 matches, limit 50 and offset 100, the list holds 20 listens and total is 120.
        total = CountListensIn(*db, ask.period, ask.search);
    }
    return {{"total", total}, {"offset", ask.offset}, {"listens", listens}};
}

Json TopBody(const Database* db, const HistoryAsk& ask) {
    Json body = Json::object();
    for (const Tallied what : ask.tallies) {
        Json list = Json::array();
        if (db)
            for (const Tally& tally : TopOf(*db, what, ask.period, ask.limit))
                list.push_back(TallyObject(what, tally));
        body[TallyName(what)] = list;
    }
    return body;
}

Json Body(const Database* db, const HistoryAsk& ask) {
    return ask.view == HistoryView::Listens ? ListensBody(db, ask) : TopBody(db, ask);
}

// This overload reports through the error code instead of throwing, so a path that cannot be
// looked up counts as no file.
bool Exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::u8path(path), error);
}

} // namespace

const Database* HistoryConnection::Open() {
    if (!Exists(path_))
        db_.reset();
    else if (!db_)
        db_.emplace(OpenHistoryForReading(path_, kHistoryBusyWaitMs));
    return db_ ? &*db_ : nullptr;
}

// A failure other than a busy file may be the file's: the next read opens it afresh.
JobAnswer AnswerHistory(HistoryConnection& history, const HistoryAsk& ask) {
    try {
        return {200, JsonText(Body(history.Open(), ask))};
    } catch (const SqlError& failure) {
        if (failure.Busy())
            return {503, ErrorJson("the listening history is busy; try again in a moment")};
        history.Close();
        return {500,
                ErrorJson(std::string("cannot read the listening history: ") + failure.what())};
    }
}
