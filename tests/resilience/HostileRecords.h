// A seeded stream of copy-data records such as any program on the desktop could send the
// panel: the six kinds of the protocol and their neighbours, any other number, sizes from
// nothing to about two megabytes (mostly small) and bytes of every shape.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>

#include "Random.h"

struct HostileRecord {
    ULONG_PTR kind = 0;
    std::string bytes;
};

class HostileRecordSource {
public:
    // Wine delivers no cross-process WM_COPYDATA of 2 MiB or more (the sender waits out its
    // timeout and the panel never sees it), so the stream stays just below.
    static constexpr size_t kMaxBytes = 2000000;
    // Each byte of a drive list becomes a list item (about 40 us each under Wine), so drive
    // lists stay at 64 KiB: larger ones would spend the run filling one list.
    static constexpr size_t kMaxDriveBytes = 64 * 1024;

    explicit HostileRecordSource(uint64_t seed) : m_random(seed) {}
    void Next(HostileRecord& record);

private:
    ULONG_PTR NextKind();
    size_t NextSize(ULONG_PTR kind);
    void Fill(std::string& bytes, size_t size);

    Random m_random;
};
