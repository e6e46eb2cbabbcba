// A listen as the history holds it.
#pragma once

#include "Listen.h"

#include <cstdint>

struct StoredListen {
    std::int64_t id = 0;
    Listen listen;
};
