// The three campaigns. Each prints its seed and figures and returns 0 when the panel came
// through, 1 when it did not (the reason is printed).
#pragma once
#include <cstdint>

struct CampaignOptions {
    uint64_t seed = 0;
    long records = 3000;     // hostile records
    long restarts = 6;       // player kills and restarts
    long hangs = 1;          // player hangs
    long hangMs = 5000;      // length of each hang
    long seconds = 60;       // soak: measured run after the warm-up
    long warmupSeconds = 10; // soak: run before the start figures
};

int RunHostileRecords(const CampaignOptions& options);
int RunPlayerFaults(const CampaignOptions& options);
int RunSoak(const CampaignOptions& options);
