// The time to read a file's details (album, year, track and the front cover) as the clients
// do, from opening the file to the accepted picture: the median of 20 reads of one file.
//   tag_read_bench.exe FILE
#include "AnsiText.h"
#include "BenchTiming.h"
#include "FileDetailsReading.h"

#include <cstdio>

constexpr int kRuns = 20;
constexpr double kGoalMs = 20.0;

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tag_read_bench FILE\n");
        return 2;
    }
    const std::string file = WideToUtf8(argv[1]);
    std::vector<double> times;
    size_t pictureBytes = 0;
    for (int run = 0; run < kRuns; ++run)
        times.push_back(MillisecondsFor([&] {
            const FileDetails details = ReadFileDetails(file);
            pictureBytes = details.cover.Present() ? details.cover.bytes->size() : 0;
        }));
    if (pictureBytes == 0) {
        std::fprintf(stderr, "tag_read_bench: no cover read from %s\n", file.c_str());
        return 1;
    }
    std::printf("tags and a %zu-byte cover: median %.2f ms of %d reads (fastest %.2f, slowest "
                "%.2f; goal <= %.0f ms)\n",
                pictureBytes, Median(times), kRuns, *std::min_element(times.begin(), times.end()),
                *std::max_element(times.begin(), times.end()), kGoalMs);
    return 0;
}
