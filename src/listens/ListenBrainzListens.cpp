/*
 * Writes listens as the JSON bodies of submit-listens requests and sorts out those the service
 * would refuse. PlanImport asks ListenBrainzRefusal about each waiting listen, puts the good ones
 * into batches and lists the others with their reasons. Both kinds of body share TrackMetadata, so
 * an import and a playing-now notice describe a track alike.
 */
#include "ListenBrainzListens.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// The service's limit on a duration: 24 days. A longer one is left out, not the listen.
constexpr std::int64_t kMaxDurationMs = 24LL * 24 * 3600 * 1000;

bool IsBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

bool HoldsNul(const std::string& text) {
    return text.find('\0') != std::string::npos;
}

Json TrackMetadata(const Listen& listen, const SubmissionClient& client) {
    Json info = {{"media_player", "Quavera"},
                 {"submission_client", client.name},
                 {"submission_client_version", client.version}};
    if (listen.lengthMs > 0 && listen.lengthMs <= kMaxDurationMs)
        info["duration_ms"] = listen.lengthMs;
    if (listen.texts.albumTrack > 0)
        info["tracknumber"] = std::to_string(listen.texts.albumTrack);
    Json metadata = {{"artist_name", listen.texts.artist}, {"track_name", listen.texts.title}};
    if (!IsBlank(listen.texts.album))
        metadata["release_name"] = listen.texts.album;
    metadata["additional_info"] = info;
    return metadata;
}

Json ListenJson(const Listen& listen, const SubmissionClient& client) {
    return {{"listened_at", listen.startedAt}, {"track_metadata", TrackMetadata(listen, client)}};
}

// Bytes that are no UTF-8 (a player's text in another code page) become U+FFFD.
std::string Text(const Json& json) {
    // Without the replace handler dump would throw on such bytes, and one bad text would stop its
    // whole batch.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string Body(const char* type, const Json& payload) {
    return Text(Json{{"listen_type", type}, {"payload", payload}});
}

} // namespace

std::string ListenBrainzRefusal(const Listen& listen, const SubmissionClient& client) {
    const TrackTexts& texts = listen.texts;
    if (IsBlank(texts.artist))
        return "no artist: ListenBrainz needs artist_name";
    if (IsBlank(texts.title))
        return "no title: ListenBrainz needs track_name";
    if (HoldsNul(texts.artist) || HoldsNul(texts.title) || HoldsNul(texts.album))
        return "a text holds a NUL character, which ListenBrainz refuses";
    // A startedAt of 0, as in a default Listen, is refused here, so a caller without a time must
    // set one first.
    if (listen.startedAt < kEarliestListenedAt)
        return "listened_at before 2002-10-01, which ListenBrainz refuses";
    // Measures the listen serialised as it is for the batch, with escapes and replaced characters
    // counted; exactly 10240 bytes still pass.
    if (Text(ListenJson(listen, client)).size() > kMaxListenBytes)
        return "longer than ListenBrainz's 10240 bytes per listen";
    return "";
}

ImportPlan PlanImport(const std::vector<StoredListen>& waiting, const SubmissionClient& client) {
    ImportPlan plan;
    Json payload = Json::array();
    ImportBatch batch;
    const auto close = [&] {
        // The last call may find nothing left, after exactly 1000 listens or none, and must not
        // make an empty request.
        if (batch.ids.empty())
            return;
        batch.body = Body("import", payload);
        plan.batches.push_back(std::move(batch));
        // A moved-from batch has no promised content, so both start anew together: ids and payload
        // must hold the same listens.
        batch = ImportBatch();
        payload = Json::array();
    };
    for (const StoredListen& stored : waiting) {
        std::string reason = ListenBrainzRefusal(stored.listen, client);
        if (!reason.empty()) {
            plan.refused.push_back({stored.id, std::move(reason)});
            continue;
        }
        payload.push_back(ListenJson(stored.listen, client));
        batch.ids.push_back(stored.id);
        // Counts accepted listens only: 2500 of them give batches of 1000, 1000 and 500.
        if (batch.ids.size() == kMaxListensPerRequest)
            close();
    }
    close();
    return plan;
}

std::string PlayingNowBody(const Listen& listen, const SubmissionClient& client) {
    return Body("playing_now", Json::array({{{"track_metadata", TrackMetadata(listen, client)}}}));
}
