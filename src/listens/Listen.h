// A play that counted: what the history keeps and the services are sent.
#pragma once

#include "PlaySample.h"

#include <cstdint>

struct Listen {
    TrackTexts texts;
    int lengthMs = 0;           // 0 when unknown
    std::int64_t playedMs = 0;  // played when it counted
    std::int64_t startedAt = 0; // when the play started: UTC seconds since 1970
};
