// The notice store of the options: a notice shows at most once per run, never when its stored flag is 0 or below,
// and a suppressed notice stays suppressed after the options went through their file.
//
// The set of notices shown in this run is process-wide, so every case uses ids of its own.
#include "shared/COptions.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(COptionsNotices, StoreFlagDecidesAndEachNoticeShowsOncePerRun) {
    struct Case {
        int32_t id;
        bool stored;
        int32_t flag;
        int32_t first;  // the first answer; every later one is 0
    };
    const Case cases[] = {
        {101, false, 0, 1},  // missing: allowed
        {102, true, 1, 1},
        {103, true, 5, 5},   // the flag itself is the answer
        {104, true, 0, 0},
        {105, true, -1, 0},  // negative flags forbid like 0
        {106, true, INT32_MIN, 0},
    };
    COptions options;
    for (const Case& c : cases) {
        if (c.stored)
            options.m_mapNotices.SetAt(c.id, c.flag);
        EXPECT_EQ(options.ShouldShowNotice(c.id), c.first) << c.id;
        EXPECT_EQ(options.ShouldShowNotice(c.id), 0) << c.id;
    }
    // A forbidden notice was not counted as shown: allowed again, it shows once.
    options.m_mapNotices.SetAt(104, 1);
    EXPECT_EQ(options.ShouldShowNotice(104), 1);
    EXPECT_EQ(options.ShouldShowNotice(104), 0);
}

TEST(COptionsNotices, ShownInThisRunHoldsForEveryOptionsObject) {
    COptions first;
    COptions second;
    EXPECT_EQ(first.ShouldShowNotice(110), 1);
    EXPECT_EQ(second.ShouldShowNotice(110), 0);
}

TEST(COptionsNotices, SuppressedNoticeStaysSuppressedAfterARestart) {
    QTemporaryDir dataFolder;
    ASSERT_TRUE(dataFolder.isValid());
    {
        COptions running;
        EXPECT_EQ(running.m_mapNotices.GetCount(), 1);  // the default store { 0 -> 1 }
        running.SuppressNotice(120);
        running.SuppressNotice(0);
        ASSERT_TRUE(running.Save(dataFolder.path()));
    }
    COptions restarted;
    restarted.Load(dataFolder.path());
    int32_t flag = 1;
    ASSERT_TRUE(restarted.m_mapNotices.Lookup(120, flag));
    EXPECT_EQ(flag, 0);
    ASSERT_TRUE(restarted.m_mapNotices.Lookup(0, flag));
    EXPECT_EQ(flag, 0);
    // Neither notice was asked for in this process before: only the stored flag keeps them hidden.
    EXPECT_EQ(restarted.ShouldShowNotice(120), 0);
    EXPECT_EQ(restarted.ShouldShowNotice(121), 1);
}

}  // namespace
