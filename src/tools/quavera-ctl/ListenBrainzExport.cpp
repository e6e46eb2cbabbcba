/*
 * Turns the plan made by PlanImport into text: one line for each batch's request body, and one
 * explanation for each refused listen.
 */
#include "ListenBrainzExport.h"

#include "UtcTime.h"

#include <unordered_map>

ListenBrainzExport ExportForListenBrainz(const std::vector<StoredListen>& listens,
                                         const SubmissionClient& client) {
    const ImportPlan plan = PlanImport(listens, client);
    ListenBrainzExport exported;
    for (const ImportBatch& batch : plan.batches)
        exported.lines += batch.body + "\n";
    // A refusal carries just an id, so this leads back to the listen. The pointers reach into
    // listens, which outlives the map.
    std::unordered_map<std::int64_t, const Listen*> byId;
    for (const StoredListen& stored : listens)
        byId[stored.id] = &stored.listen;
    for (const Refusal& refusal : plan.refused) {
        const Listen& listen = *byId.at(refusal.id);
        exported.leftOut.push_back(UtcText(listen.startedAt) + "  " + listen.texts.artist + " - " +
                                   listen.texts.title + ": " + refusal.reason);
    }
    return exported;
}
