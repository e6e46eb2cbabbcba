// The history the benchmarks measure: listens spread evenly over the 90 days before now, of 400
// artists, 10 albums each and 12 tracks an album, written in one commit.
#pragma once

#include <cstdint>
#include <string>

constexpr int kBenchListens = 100000;
constexpr std::int64_t kBenchDay = 86400;

// Makes the history at path (the current schema) and fills it. Throws SqlError.
void FillBenchHistory(const std::string& path, std::int64_t now, int listens = kBenchListens);
