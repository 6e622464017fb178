// The action ring: capacity, eviction of the oldest entry, and the wrap-around of pop.
#include "annotation/model/CFOActionStack.h"

#include <gtest/gtest.h>

namespace {

using Ring = CFOActionStack<int*>;

TEST(CFOActionStackTest, PushBeyondCapacityHandsBackTheOldest) {
    int values[5] = {};
    Ring ring;
    EXPECT_EQ(ring.Push(&values[0]), nullptr); // no capacity yet: nothing stored
    EXPECT_EQ(ring.GetCount(), 0);
    ring.SetCapacity(3);
    EXPECT_EQ(ring.Peek(), nullptr);
    EXPECT_EQ(ring.Push(&values[0]), nullptr);
    EXPECT_EQ(ring.Push(&values[1]), nullptr);
    EXPECT_EQ(ring.Push(&values[2]), nullptr);
    EXPECT_EQ(ring.Push(&values[3]), &values[0]);
    EXPECT_EQ(ring.Push(&values[4]), &values[1]);
    EXPECT_EQ(ring.GetCount(), 3);
    EXPECT_EQ(ring.Peek(), &values[4]);
}

TEST(CFOActionStackTest, PopAtIndexZeroContinuesAtTheLastIndex) {
    int values[4] = {};
    Ring ring;
    ring.SetCapacity(3);
    for (int& v : values)
        ring.Push(&v); // the fourth lands at index 0
    ASSERT_EQ(ring.GetTop(), 0);
    EXPECT_EQ(ring.Pop(), &values[3]);
    EXPECT_EQ(ring.GetTop(), 2);
    EXPECT_EQ(ring.Pop(), &values[2]);
    EXPECT_EQ(ring.Pop(), &values[1]);
    EXPECT_EQ(ring.Pop(), nullptr); // the oldest was evicted
    EXPECT_EQ(ring.GetCount(), 0);
    EXPECT_EQ(ring.Peek(), nullptr);
}

} // namespace
