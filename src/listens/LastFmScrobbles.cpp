/*
 * Turns stored listens into form fields for Last.fm. Each listen is first checked by
 * LastFmRefusal; one that fails goes to the refused list with its reason, and the others fill
 * batches in the order given. A batch's ids and its field indices grow together, so an index in
 * the service's answer leads back to the stored listen.
 */
#include "LastFmScrobbles.h"

namespace {

bool IsBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// The track's own fields, each name with the batch index when there is one.
void AddTrack(FormFields& fields, const Listen& listen, const std::string& suffix) {
    const TrackTexts& texts = listen.texts;
    const auto add = [&](const char* name, const std::string& value) {
        fields.emplace_back(name + suffix, value);
    };
    add("artist", texts.artist);
    add("track", texts.title);
    if (!IsBlank(texts.album))
        add("album", texts.album);
    if (!IsBlank(texts.albumArtist))
        add("albumArtist", texts.albumArtist);
    if (texts.albumTrack > 0)
        add("trackNumber", std::to_string(texts.albumTrack));
    // Milliseconds rounded to the nearest second: 200499 gives 200 and 200500 gives 201.
    if (listen.lengthMs > 0)
        add("duration", std::to_string((listen.lengthMs + 500) / 1000));
}

} // namespace

std::string LastFmRefusal(const Listen& listen) {
    if (IsBlank(listen.texts.artist))
        return "no artist: Last.fm needs one";
    if (IsBlank(listen.texts.title))
        return "no title: Last.fm needs one";
    if (listen.startedAt <= 0)
        return "no time when it was played";
    return "";
}

ScrobblePlan PlanScrobbles(const std::vector<StoredListen>& waiting,
                           const std::string& sessionKey) {
    ScrobblePlan plan;
    ScrobbleBatch batch;
    const auto close = [&] {
        if (batch.ids.empty())
            return;
        plan.batches.push_back(std::move(batch));
        // A moved-from batch has unspecified contents. A new one has empty ids, which makes the
        // loop write method and sk again.
        batch = ScrobbleBatch();
    };
    for (const StoredListen& stored : waiting) {
        std::string reason = LastFmRefusal(stored.listen);
        if (!reason.empty()) {
            plan.refused.push_back({stored.id, std::move(reason)});
            continue;
        }
        if (batch.ids.empty())
            batch.fields = {{"method", "track.scrobble"}, {"sk", sessionKey}};
        // The index counts accepted listens only: if the second of three is refused, the third
        // gets [1], so the indices have no gaps.
        const std::string suffix = "[" + std::to_string(batch.ids.size()) + "]";
        AddTrack(batch.fields, stored.listen, suffix);
        batch.fields.emplace_back("timestamp" + suffix, std::to_string(stored.listen.startedAt));
        batch.ids.push_back(stored.id);
        if (batch.ids.size() == kMaxScrobblesPerRequest)
            close();
    }
    // Sends off the last, partly filled batch; after exactly 50 listens there is nothing left and
    // this does nothing.
    close();
    return plan;
}

FormFields NowPlayingFields(const Listen& listen, const std::string& sessionKey) {
    FormFields fields = {{"method", "track.updateNowPlaying"}, {"sk", sessionKey}};
    AddTrack(fields, listen, "");
    return fields;
}
