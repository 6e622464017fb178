// Without a display the screen capture, cursor source and window tracker exist and answer "nothing".
#include "platform/CursorSource.h"
#include "platform/ScreenCapture.h"
#include "platform/WindowTracker.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace {

using namespace platform;

// Each test runs with DISPLAY removed, and the saved value is put back afterwards; a DISPLAY that
// was unset or empty before stays unset.
class WithoutDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* display = std::getenv("DISPLAY"))
            m_saved = display;
        ::unsetenv("DISPLAY");
    }
    void TearDown() override {
        if (!m_saved.isEmpty())
            ::setenv("DISPLAY", m_saved.constData(), 1);
    }
    QByteArray m_saved;
};

TEST_F(WithoutDisplay, ScreenCaptureCapturesNothing) {
    const std::unique_ptr<ScreenCapture> capture = ScreenCapture::Create();
    ASSERT_NE(capture, nullptr);
    // With no display, a 100 by 100 capture gives a null image and the screen rectangle is empty.
    EXPECT_TRUE(capture->Capture(Rect(0, 0, 100, 100)).IsNull());
    EXPECT_TRUE(capture->ScreenRect().IsRectEmpty());
}

TEST_F(WithoutDisplay, CursorSourceKnowsNoCursor) {
    const std::unique_ptr<CursorSource> cursor = CursorSource::Create();
    ASSERT_NE(cursor, nullptr);
    // Without a display there is no cursor handle, no image and no position.
    EXPECT_EQ(cursor->CurrentHandle(), 0u);
    EXPECT_TRUE(cursor->Current().IsNull());
    EXPECT_FALSE(cursor->Position().has_value());
}

TEST_F(WithoutDisplay, WindowTrackerKnowsNoWindows) {
    const std::unique_ptr<WindowTracker> tracker = WindowTracker::Create();
    ASSERT_NE(tracker, nullptr);
    // Without a display every query gives its empty answer, whatever window id is asked about.
    EXPECT_TRUE(tracker->ClientWindows().empty());
    EXPECT_EQ(tracker->ActiveWindow(), 0u);
    EXPECT_FALSE(tracker->IsWindow(0x400001));
    EXPECT_FALSE(tracker->IsVisible(0x400001));
    EXPECT_TRUE(tracker->Title(0x400001).isEmpty());
    EXPECT_FALSE(tracker->WindowRect(0x400001).has_value());
    EXPECT_EQ(tracker->MonitorOf(0x400001), 0u);
    EXPECT_EQ(tracker->TopLevelAt(Point(10, 10)), 0u);
}

// Not part of the fixture, so DISPLAY is left alone; canonical paths are compared so that links in
// either path do not matter, and process 0 gives an empty path.
TEST(ProcessImagePath, NamesOurOwnProgramAndNothingForNoProcess) {
    const QString path = WindowTracker::ProcessImagePath(uint32_t(::getpid()));
    EXPECT_EQ(QFileInfo(path).canonicalFilePath(),
              QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
    EXPECT_TRUE(WindowTracker::ProcessImagePath(0).isEmpty());
}

} // namespace
