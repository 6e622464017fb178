// The viewer's core: the numbered-marker labels (1..99 and A..Z, each from its own counter, a preview never moving
// them), the label font height, the tablet flag from the stylus devices, an options file that the viewer never
// writes, and the shortcut-keys balloon.
#include "viewer/CCoreAssist.h"
#include "platform/DeviceContext.h"
#include "platform/Geometry.h"
#include "platform/StylusDevices.h"
#include "widgets/CBalloonHelp.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

// Subclass that gives the core a fixed stylus answer, so the tests do not depend on the host's
// devices, and lets a test set the marker style straight into the options.
class TestCore : public CCoreAssist {
public:
    // The device list is set here, before any test calls bInitialize, so the tablet check sees the
    // chosen answer.
    explicit TestCore(bool bStylus = false) {
        SetStylusDevices(std::make_unique<platform::FixedStylusDevices>(bStylus));
    }
    void SetMarkerStyle(int nStyle) { GetOptions().m_nMarkerStyle = nStyle; }
};

// The labels of count markers in a row.
QStringList Labels(TestCore& core, int nCount) {
    QStringList labels;
    // Each call passes true, so every label moves the counter of the current style.
    for (int i = 0; i < nCount; ++i)
        labels << core.NextMarkerText(true);
    return labels;
}

// The parameter is a number style, 0 or 2; the letter test adds one and so runs styles 1 and 3.
class MarkerStyles : public ::testing::TestWithParam<int> {};

TEST_P(MarkerStyles, NumberStylesRunFrom1To99ThenStartAgain) {
    TestCore core;
    core.SetMarkerStyle(GetParam());
    // Of 101 labels, index 98 is the 99th ("99"), index 99 wraps to "1" and index 100 is "2".
    const QStringList labels = Labels(core, 101);
    EXPECT_EQ(labels.first(), "1");
    EXPECT_EQ(labels[98], "99");
    EXPECT_EQ(labels[99], "1");
    EXPECT_EQ(labels[100], "2");
    // The letter counter stays at 0 after 101 numbers, so numbering leaves it alone.
    EXPECT_EQ(core.GetLetterCounter(), 0);
}

TEST_P(MarkerStyles, LetterStylesRunFromAToZThenStartAgain) {
    TestCore core;
    core.SetMarkerStyle(GetParam() + 1);
    // Of 28 labels, the 26 letters come first, then indexes 26 and 27 wrap to A and B.
    const QStringList labels = Labels(core, 28);
    EXPECT_EQ(labels.first(), "A");
    EXPECT_EQ(labels[25], "Z");
    EXPECT_EQ(labels[26], "A");
    EXPECT_EQ(labels[27], "B");
    EXPECT_EQ(core.GetNumberCounter(), 0);
}

INSTANTIATE_TEST_SUITE_P(NumberStyle0And2, MarkerStyles, ::testing::Values(0, 2));

TEST(CCoreAssistMarkers, PreviewMovesNoCounterAndStylesKeepTheirOwnCounters) {
    TestCore core;
    core.SetMarkerStyle(0);
    // Three committed labels leave "4" next, and previews keep returning it.
    Labels(core, 3);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(core.NextMarkerText(false), "4");
    core.SetMarkerStyle(1);
    EXPECT_EQ(Labels(core, 2), QStringList({"A", "B"}));
    EXPECT_EQ(core.NextMarkerText(false), "C");
    core.SetMarkerStyle(2);
    // Style 2 shares the number counter with style 0 and goes on at 4; style 3 shares the letter
    // counter with style 1 and goes on at C.
    EXPECT_EQ(core.NextMarkerText(true), "4");
    core.SetMarkerStyle(3);
    EXPECT_EQ(core.NextMarkerText(true), "C");

    // The reset clears both counters, checked by a preview in each style.
    core.ResetMarkerCounters();
    EXPECT_EQ(core.NextMarkerText(false), "A");
    core.SetMarkerStyle(0);
    EXPECT_EQ(core.NextMarkerText(false), "1");
}

TEST(CCoreAssistMarkers, StyleOutsideTheRangeLetters) {
    // Each of these values gives letters, from A.
    for (int nStyle : {-1, 4, 1000}) {
        TestCore core;
        core.SetMarkerStyle(nStyle);
        EXPECT_EQ(core.NextMarkerText(true), "A") << nStyle;
    }
}

TEST(CCoreAssistMarkers, FontHeightIsTwoThirdsOfTheHeightInPointsNegated) {
    struct Case {
        int height;
        int expected;
    };
    // Two thirds truncated, then points to pixels at 96 per inch, rounded half away from zero.
    const Case cases[] = {{36, -32}, {0, 0}, {1, 0}, {2, -1}, {30, -27}, {31, -27}, {-36, 32}, {300, -267}};
    QImage image(8, 8, QImage::Format_RGB32);
    platform::DeviceContext dc(&image);
    for (const Case& c : cases) {
        // The rectangle is c.height tall; for 36 that is 24 points, 32 pixels, so -32. For 31, two
        // thirds truncates to 20 points, 26.67 pixels, which rounds to 27, so -27.
        const platform::Rect rect(10, 20, 46, 20 + c.height);
        EXPECT_EQ(CCoreAssist::GetMarkerFontHeight(&dc, rect), c.expected) << c.height;
        // A null context and an image context must give the same value.
        EXPECT_EQ(CCoreAssist::GetMarkerFontHeight(nullptr, rect), c.expected) << c.height;
    }
}

TEST(CCoreAssistStart, TabletFlagFollowsTheStylusDevices) {
    for (bool bStylus : {false, true}) {
        TestCore core(bStylus);
        ASSERT_TRUE(core.bInitialize());
        EXPECT_EQ(core.IsTablet(), bStylus);
    }
}

TEST(CCoreAssistStart, FoldersAreTheProgramsAndTheSharedDataFolder) {
    TestCore core;
    ASSERT_TRUE(core.bInitialize());
    // The trailing slash lets a file name be appended directly, as the options test does with the
    // data folder.
    EXPECT_TRUE(core.GetModuleFolder().endsWith('/'));
    EXPECT_TRUE(QFileInfo(core.GetModuleFolder()).isDir());
    EXPECT_TRUE(core.GetDataFolder().endsWith("/Orvanta/"));
    EXPECT_NE(core.GetDataFolder(), core.GetModuleFolder());
}

TEST(CCoreAssistStart, SaveOptionsNeverWritesTheOptionsFile) {
    TestCore core;
    ASSERT_TRUE(core.bInitialize());
    const QString strFile = core.GetDataFolder() + "AppOption.data";
    // Removing any earlier file first means the absence check proves SaveOptions wrote nothing,
    // even though it reports success.
    QFile::remove(strFile);
    core.GetOptions().m_nMarkerStyle = 3;
    EXPECT_TRUE(core.SaveOptions(true));
    EXPECT_FALSE(QFileInfo::exists(strFile));
}

} // namespace

TEST(CCoreAssistShortcutKeys, TheKeysShowInOneBalloonThatStaysUntilClosed) {
    TestCore core;
    core.ShowShortcutKeys(1, QPoint(200, 150), false, nullptr, 0);
    QPointer<CBalloonHelp> first = qobject_cast<CBalloonHelp*>(core.GetShortcutBalloon());
    ASSERT_FALSE(first.isNull()) << "a balloon, not a message box";
    EXPECT_TRUE(first->HasWindow());
    // The fade flags are masked out, so only the closing flags are compared.
    const uint32_t noFade = CBalloonHelp::BH_NO_FADE_IN | CBalloonHelp::BH_NO_FADE_OUT; // the balloon never fades
    EXPECT_EQ(first->GetOptions() & ~noFade, 0x481u) << "closes on a left click, a key or its close box";
    EXPECT_FALSE(first->GetOptions() & CBalloonHelp::BH_CLOSE_ON_MOUSE_MOVE);
    EXPECT_EQ(first->GetTitle(), QStringLiteral("Shortcut Keys of Screen Drawing"));
    EXPECT_TRUE(first->GetContent().startsWith(QStringLiteral("Escape\t\tSwitch to select mode\n")));

    // One at a time: a second request replaces the first.
    core.ShowShortcutKeys(1, QPoint(220, 170), false, nullptr, 0);
    // The guarded pointer goes null once the first balloon is destroyed, which shows it was
    // replaced rather than joined by a second one.
    EXPECT_TRUE(first.isNull());
    QPointer<CBalloonHelp> second = qobject_cast<CBalloonHelp*>(core.GetShortcutBalloon());
    ASSERT_FALSE(second.isNull());
    // Another notice has no keys to show: the open balloon stays.
    core.ShowShortcutKeys(2, QPoint(0, 0), false, nullptr, 0);
    EXPECT_EQ(core.GetShortcutBalloon(), second.data());
    second->close();
    // Deferred deletions are processed here, so a balloon deleted after closing is gone before the
    // check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull()) << "a closed balloon is let go";
}
