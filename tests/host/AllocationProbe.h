#pragma once

// Observes and breaks the test binary's own global operator new/delete, so tests can see
// allocations and run code out of memory without exhausting the machine.

// While alive, allocation number `nFirstFailing` (counted from 1 from construction) and the
// `nFailCount - 1` after it fail: the throwing forms throw std::bad_alloc, the nothrow forms
// answer null.
class ScopedAllocationFailure {
public:
    explicit ScopedAllocationFailure(int nFirstFailing, int nFailCount = 1);
    ~ScopedAllocationFailure();
    ScopedAllocationFailure(const ScopedAllocationFailure&) = delete;
    ScopedAllocationFailure& operator=(const ScopedAllocationFailure&) = delete;
};

// Counts allocations and deletions made while alive.
class ScopedAllocationCounter {
public:
    ScopedAllocationCounter();
    ~ScopedAllocationCounter();
    ScopedAllocationCounter(const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator=(const ScopedAllocationCounter&) = delete;

    int Allocations() const;
    int Deletions() const;
};
