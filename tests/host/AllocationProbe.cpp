/*
 * Replaces global operator new and delete with versions built on malloc and free that consult one
 * shared state. The new forms here go through Allocate, which counts the request and may refuse
 * it; the throwing forms turn a refusal into std::bad_alloc. The delete forms go through Release.
 * The scoped classes hold nothing themselves and only set that state, so a second live scope of
 * the same class would restart the first one's numbers, and nothing here is locked against other
 * threads.
 */
#include "AllocationProbe.h"

#include <cstdlib>
#include <new>

namespace {
struct ProbeState {
    bool failureArmed = false;
    int allocationsSinceArmed = 0;
    int firstFailing = 0;
    int lastFailing = 0;
    bool counting = false;
    int allocations = 0;
    int deletions = 0;
};

ProbeState g_probe;

// Counting comes before the failure check, so a refused request is counted too.
bool NextAllocationFails() {
    if (g_probe.counting)
        ++g_probe.allocations;
    if (!g_probe.failureArmed)
        return false;
    // The number keeps rising while armed, so requests succeed again after the last failing one.
    const int n = ++g_probe.allocationsSinceArmed;
    return n >= g_probe.firstFailing && n <= g_probe.lastFailing;
}

void* Allocate(std::size_t size) noexcept {
    if (NextAllocationFails())
        return nullptr;
    // malloc(0) may answer null, which would look like a failed allocation.
    return std::malloc(size ? size : 1);
}

void Release(void* p) noexcept {
    // Deleting null frees nothing and is not counted.
    if (!p)
        return;
    if (g_probe.counting)
        ++g_probe.deletions;
    std::free(p);
}

void* AllocateOrThrow(std::size_t size) {
    void* p = Allocate(size);
    if (!p)
        throw std::bad_alloc();
    return p;
}
} // namespace

ScopedAllocationFailure::ScopedAllocationFailure(int nFirstFailing, int nFailCount) {
    g_probe.allocationsSinceArmed = 0;
    g_probe.firstFailing = nFirstFailing;
    // The range is inclusive: first 1 with count 2 gives last 2.
    g_probe.lastFailing = nFirstFailing + nFailCount - 1;
    g_probe.failureArmed = true;
}

ScopedAllocationFailure::~ScopedAllocationFailure() {
    g_probe.failureArmed = false;
}

ScopedAllocationCounter::ScopedAllocationCounter() {
    g_probe.allocations = 0;
    g_probe.deletions = 0;
    g_probe.counting = true;
}

ScopedAllocationCounter::~ScopedAllocationCounter() {
    g_probe.counting = false;
}

int ScopedAllocationCounter::Allocations() const {
    return g_probe.allocations;
}
int ScopedAllocationCounter::Deletions() const {
    return g_probe.deletions;
}

void* operator new(std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    Release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    Release(p);
}
