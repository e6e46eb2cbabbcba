// history_fill: the benchmarks' history (BenchHistory.h) at a path, ending now, for a program
// started outside the benchmark to read.
//   history_fill.exe PATH
#include "BenchHistory.h"
#include "Sqlite.h"

#include <cstdio>
#include <ctime>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: history_fill PATH\n");
        return 2;
    }
    try {
        FillBenchHistory(argv[1], static_cast<std::int64_t>(std::time(nullptr)));
    } catch (const SqlError& failure) {
        std::fprintf(stderr, "history_fill: %s\n", failure.what());
        return 1;
    }
    return 0;
}
