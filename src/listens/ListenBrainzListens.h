// Listens in the form ListenBrainz's API (and every server that speaks it) takes, within its
// published limits: a listen it would never take is told with the reason, to be kept in its
// queue as rejected rather than sent again and again. The file's path is never sent.
#pragma once

#include "Listen.h"
#include "StoredListen.h"

#include <cstdint>
#include <string>
#include <vector>

struct SubmissionClient {
    std::string name = "QuaveraControl";
    std::string version;
};

constexpr std::size_t kMaxListensPerRequest = 1000;
constexpr std::size_t kMaxListenBytes = 10240;
constexpr std::int64_t kEarliestListenedAt = 1033410600;

struct ImportBatch {
    std::string body;              // {"listen_type": "import", "payload": [...]}
    std::vector<std::int64_t> ids; // the listens it holds, in order
};

struct Refusal {
    std::int64_t id = 0;
    std::string reason;
};

struct ImportPlan {
    std::vector<ImportBatch> batches;
    std::vector<Refusal> refused;
};

// The waiting listens as import requests of at most kMaxListensPerRequest listens each.
ImportPlan PlanImport(const std::vector<StoredListen>& waiting, const SubmissionClient& client);

// The "playing now" notice of a track that starts: one listen without a time.
std::string PlayingNowBody(const Listen& listen, const SubmissionClient& client);

// Why ListenBrainz would never take the listen; empty when it would.
std::string ListenBrainzRefusal(const Listen& listen, const SubmissionClient& client);
