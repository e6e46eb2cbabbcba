/*
 * Checks CStringArray by its contents and by how many allocations and deletions its calls make, as
 * seen by the scoped counters. The last, parameterized test makes one allocation inside Add fail
 * and expects the array to be unchanged and still usable. The exact counts depend on Add copying
 * its string before it grows the storage.
 */
#include "AllocationProbe.h"
#include "CStringArray.h"
#include "MemoryException.h"

#include <gtest/gtest.h>

namespace {

TEST(CStringArrayTest, AddKeepsOrderAndReturnsIndex) {
    CStringArray array;
    EXPECT_EQ(0, array.Add("zero"));
    EXPECT_EQ(1, array.Add(""));
    EXPECT_EQ(2, array.Add("two"));
    ASSERT_EQ(3, array.GetSize());
    EXPECT_EQ(3, array.GetCount());
    EXPECT_TRUE(array.GetAt(0) == "zero");
    EXPECT_TRUE(array.GetAt(1) == "");
    EXPECT_TRUE(array.GetAt(2) == "two");
}

TEST(CStringArrayTest, GrowsByTheSetStep) {
    CStringArray array;
    // Sets the growth step without allocating slots; the first Add below is expected to do that.
    array.SetSize(0, 16);
    // Each Add copies its string (one allocation); the 1st and the 17th also grow the storage.
    for (int i = 0; i < 17; ++i) {
        // A new counter per round starts from zero, so the count covers this Add alone.
        ScopedAllocationCounter counter;
        array.Add("item");
        const int expected = (i == 0 || i == 16) ? 2 : 1;
        EXPECT_EQ(expected, counter.Allocations()) << "add number " << i + 1;
    }
}

TEST(CStringArrayTest, ManyAddsGrowTheStorageOnlyLogarithmicallyOften) {
    CStringArray array;
    array.SetSize(0, 16);
    const int items = 100000;
    // Subtracting one string copy per item leaves the growth steps. Doubling from 16 slots passes
    // 100000 after 13 steps (16 * 8192 = 131072), so 40 allows a gentler factor as well.
    ScopedAllocationCounter counter;
    for (int i = 0; i < items; ++i)
        array.Add("item");
    // A fixed step of 16 would grow the storage 6250 times, moving every item each time.
    EXPECT_LE(counter.Allocations() - items, 40);
}

TEST(CStringArrayTest, RemoveAllReleasesItemsAndSpareSlots) {
    CStringArray array;
    array.SetSize(0, 16);
    array.Add("a");
    array.Add("b");
    {
        // This scope must close before the next counter is made, as both share one set of numbers.
        ScopedAllocationCounter counter;
        array.RemoveAll();
        EXPECT_EQ(3, counter.Deletions()); // two strings and the slot storage
    }
    EXPECT_EQ(0, array.GetSize());
    ScopedAllocationCounter counter;
    array.Add("c");
    EXPECT_EQ(2, counter.Allocations()); // storage comes back on the next add
}

TEST(CStringArrayTest, SetSizeShrinksAndGrows) {
    CStringArray array;
    array.Add("a");
    array.Add("b");
    array.Add("c");
    array.SetSize(1);
    ASSERT_EQ(1, array.GetSize());
    EXPECT_TRUE(array.GetAt(0) == "a");
    // The regrown slots must be empty, not show the "b" and "c" dropped above.
    array.SetSize(3);
    ASSERT_EQ(3, array.GetSize());
    EXPECT_TRUE(array.GetAt(1).IsEmpty());
    EXPECT_TRUE(array.GetAt(2).IsEmpty());
    array.FreeExtra();
    EXPECT_EQ(3, array.GetSize());
    EXPECT_TRUE(array.GetAt(0) == "a");
}

// Allocation 1 copies the string, allocation 2 grows the storage.
class CStringArrayOutOfMemoryTest : public ::testing::TestWithParam<int> {};

TEST_P(CStringArrayOutOfMemoryTest, FailedAddLeavesTheArrayAsItWas) {
    CStringArray array;
    array.SetSize(0, 16);
    // Sixteen items fill the first step's storage, so the next Add must grow it. With a slot to
    // spare there would be no second allocation to fail.
    for (int i = 0; i < 16; ++i)
        array.Add("kept");
    CMemoryException* caught = nullptr;
    try {
        // Disarmed when the try block is left, so the checks below can allocate.
        ScopedAllocationFailure failure(GetParam());
        array.Add("lost");
    } catch (CMemoryException* e) {
        caught = e;
    }
    ASSERT_NE(nullptr, caught);
    caught->Delete();
    ASSERT_EQ(16, array.GetSize());
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(array.GetAt(i) == "kept");
    // Index 16 shows that the failed Add used up no slot.
    EXPECT_EQ(16, array.Add("next"));
}

// With 1 the string copy fails; with 2 the copy exists already and the growth fails, so it must
// not be added.
INSTANTIATE_TEST_SUITE_P(FailingAllocation, CStringArrayOutOfMemoryTest, ::testing::Values(1, 2));

} // namespace
