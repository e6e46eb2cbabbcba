// The four campaigns. Each prints its seed and figures and returns 0 when the panel came
// through, 1 when it did not (the reason is printed).
#pragma once
#include <cstdint>

struct CampaignOptions {
    uint64_t seed = 0;
    long records = 2000;    // hostile records
    long restarts = 4;      // player kills and restarts
    long hangs = 2;         // player hangs
    long hangMs = 5000;     // length of each hang
    long seconds = 30;      // soak: measured run after the warm-up
    long warmupSeconds = 5; // soak: run before the start figures
    long messages = 2000;   // storm: random messages per round; monkey: in all
    long rounds = 1;        // storm: rounds, each with the next seed
    long events = 400;      // monkey: user actions
};

int RunHostileRecords(const CampaignOptions& options);
int RunPlayerFaults(const CampaignOptions& options);
int RunSoak(const CampaignOptions& options);
int RunMessageStorm(const CampaignOptions& options);
int RunMonkey(const CampaignOptions& options);
