// A small seeded generator, so a campaign that finds a fault can be replayed from its seed.
#pragma once
#include <cstdint>

class Random {
public:
    explicit Random(uint64_t seed) : m_state(seed) {}

    // splitmix64: every seed, zero included, gives a full-period stream.
    uint64_t Next() {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A value in [low, high]; low <= high.
    uint64_t Between(uint64_t low, uint64_t high) { return low + Next() % (high - low + 1); }
    bool Percent(unsigned chance) { return Next() % 100 < chance; }

private:
    uint64_t m_state;
};
