// resilience.exe CAMPAIGN [--seed N] [--records N] [--restarts N] [--hangs N] [--hang-ms N]
//                         [--seconds N] [--warmup N] [--messages N] [--rounds N] [--events N]
// CAMPAIGN is records, faults, soak, storm or monkey. Without --seed the seed comes from the clock;
// it is printed either way, so a failing run can be replayed.
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Campaigns.h"

namespace {

bool ReadOption(const char* name, const char* value, CampaignOptions& options) {
    const long long number = strtoll(value, nullptr, 0);
    struct Field {
        const char* name;
        long* target;
    } fields[] = {{"--records", &options.records},   {"--restarts", &options.restarts},
                  {"--hangs", &options.hangs},       {"--hang-ms", &options.hangMs},
                  {"--seconds", &options.seconds},   {"--warmup", &options.warmupSeconds},
                  {"--messages", &options.messages}, {"--rounds", &options.rounds},
                  {"--events", &options.events}};
    if (strcmp(name, "--seed") == 0) {
        options.seed = (uint64_t)strtoull(value, nullptr, 0);
        return true;
    }
    for (const Field& field : fields) {
        if (strcmp(name, field.name) == 0) {
            *field.target = (long)number;
            return true;
        }
    }
    return false;
}

int Usage() {
    fprintf(stderr, "usage: resilience records|faults|soak|storm|monkey [--seed N] [--records N] "
                    "[--restarts N] [--hangs N] [--hang-ms N] [--seconds N] [--warmup N] "
                    "[--messages N] [--rounds N] [--events N]\n");
    return 2;
}

constexpr int kUnknownCampaign = -1;

int RunCampaign(const char* name, const CampaignOptions& options) {
    if (strcmp(name, "records") == 0)
        return RunHostileRecords(options);
    if (strcmp(name, "faults") == 0)
        return RunPlayerFaults(options);
    if (strcmp(name, "soak") == 0)
        return RunSoak(options);
    if (strcmp(name, "storm") == 0)
        return RunMessageStorm(options);
    if (strcmp(name, "monkey") == 0)
        return RunMonkey(options);
    return kUnknownCampaign;
}

} // namespace

int main(int argc, char** argv) {
    setvbuf(stdout, nullptr, _IONBF, 0);
    if (argc < 2)
        return Usage();
    CampaignOptions options;
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    options.seed = (uint64_t)now.QuadPart ^ ((uint64_t)GetCurrentProcessId() << 32);
    for (int i = 2; i + 1 < argc; i += 2)
        if (!ReadOption(argv[i], argv[i + 1], options))
            return Usage();
    if ((argc - 2) % 2 != 0)
        return Usage();
    printf("seed %llu\n", (unsigned long long)options.seed);
    const int result = RunCampaign(argv[1], options);
    if (result == kUnknownCampaign)
        return Usage();
    // A process ended from outside (a killed prefix, an ended session) also exits with 0, so the
    // verdict is a line of its own, which only a finished run prints.
    printf(result == 0 ? "campaign passed\n" : "campaign failed\n");
    return result;
}
