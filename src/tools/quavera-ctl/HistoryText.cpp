/*
 * Renders listens already read from the history as text for people, as JSON or as CSV.
 * RenderHistory picks the form, and each form walks the listens in the order given, so sorting and
 * limiting belong to the caller. With no listens, the plain form gives a sentence, JSON an empty
 * array and CSV its header alone.
 */
#include "HistoryText.h"

#include "JsonText.h"
#include "ListenObject.h"
#include "UtcTime.h"

namespace {

// Gives "time  artist - title  (album)"; a listen without an album ends after the title, with no
// empty brackets.
std::string Line(const Listen& listen) {
    std::string line =
        UtcText(listen.startedAt) + "  " + listen.texts.artist + " - " + listen.texts.title;
    if (!listen.texts.album.empty())
        line += "  (" + listen.texts.album + ")";
    return line + "\n";
}

std::string Lines(const std::vector<StoredListen>& listens) {
    if (listens.empty())
        return "no listens in the history for that period\n";
    std::string text;
    for (const StoredListen& stored : listens)
        text += Line(stored.listen);
    return text;
}

std::string Json(const std::vector<StoredListen>& listens) {
    // The ordered type keeps the keys as ListenObject inserted them, where the plain one would
    // sort them by name. Starting from array() makes an empty history print as [] and not null.
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const StoredListen& stored : listens)
        array.push_back(ListenObject(stored.listen));
    return JsonText(array);
}

// A field as RFC 4180 has it: quoted, its quotes doubled, when it holds a comma, a quote or a
// line break.
std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    // Live, "Raw" becomes "Live, ""Raw""" here. Going byte by byte is sound for UTF-8, where no
    // byte of a longer character equals a quote.
    for (char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string Csv(const std::vector<StoredListen>& listens) {
    // These names must stay in the order in which the loop below appends the values, since nothing
    // else ties a column to its name.
    std::string text = "listened_at,artist,title,album,album_artist,track_number,length_ms,"
                       "played_ms,file\r\n";
    for (const StoredListen& stored : listens) {
        const Listen& listen = stored.listen;
        text += UtcText(listen.startedAt) + "," + CsvField(listen.texts.artist) + "," +
                CsvField(listen.texts.title) + "," + CsvField(listen.texts.album) + "," +
                CsvField(listen.texts.albumArtist) + "," + std::to_string(listen.texts.albumTrack) +
                "," + std::to_string(listen.lengthMs) + "," + std::to_string(listen.playedMs) +
                "," + CsvField(listen.texts.file) + "\r\n";
    }
    return text;
}

} // namespace

std::string RenderHistory(HistoryStyle style, const std::vector<StoredListen>& listens) {
    switch (style) {
    case HistoryStyle::Json:
        return Json(listens);
    case HistoryStyle::Csv:
        return Csv(listens);
    case HistoryStyle::Lines:
    // HistoryCommand's HistoryText sends this style to ExportText instead; passed here, it would
    // come out as plain lines.
    case HistoryStyle::ListenBrainz: // ExportForListenBrainz's, which tells what it left out
        break;
    }
    return Lines(listens);
}
