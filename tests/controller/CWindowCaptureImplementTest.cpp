// The window picker's answers to the input monitor's records, without a display: which records pick, cancel or do
// nothing, and how the monitor turns raw records into the listener's slots.
#include "controller/CWindowCaptureImplement.h"

#include "platform/FixedScreenSource.h"
#include "platform/NullWindowTracker.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using platform::RawInputEvent;
using platform::WindowId;

// The fixture installs a NullWindowTracker and a FixedScreenSource as the current platform
// services, so the picker runs with no display. TearDown installs null again, so no later test
// reaches these members after they are destroyed.
class PickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::WindowTracker::Install(&tracker);
        platform::ScreenSource::Install(&screens);
    }
    void TearDown() override {
        platform::WindowTracker::Install(nullptr);
        platform::ScreenSource::Install(nullptr);
    }

    platform::NullWindowTracker tracker;
    platform::FixedScreenSource screens;
    std::vector<WindowId> results;
    // The picker's callback appends each window it reports. A 0 means nothing was chosen.
    CWindowCaptureImplement picker{nullptr, [this](WindowId w) { results.push_back(w); }};
};

TEST_F(PickerTest, OnlyAnActivePickerAnswersAndEscCancelsOnRelease) {
    // Activate fails before Initialize, and an inactive picker ignores a left-button release.
    EXPECT_FALSE(picker.Activate(true)) << "not ready before Initialize";
    picker.OnLButtonUp(1, 10, 10);
    EXPECT_TRUE(results.empty());

    ASSERT_TRUE(picker.Initialize());
    ASSERT_TRUE(picker.Activate(true));
    ASSERT_NE(picker.Hint(), nullptr);
    // Esc on its own does not cancel: the press reports nothing and only the release reports 0.
    picker.OnKeyDown(CInputMonitor::KeyEscape, 0, 0);
    EXPECT_TRUE(results.empty()) << "Esc cancels on release, not on press";
    picker.OnKeyUp(CInputMonitor::KeyEscape, 0, 0);
    picker.OnRButtonDown(2, 10, 10);
    picker.OnLButtonUp(1, 10, 10); // nothing outlined: like a cancel
    // Three reports of 0 are expected. One comes from the Esc release and one from the right
    // press, which cancels. The third comes from the left release: with the null tracker nothing
    // is outlined, so it counts as a cancel.
    EXPECT_EQ(results, (std::vector<WindowId>{0, 0, 0}));

    // After deactivation the hint box is gone, and neither a left release nor an Esc release adds
    // a report, so the count stays at 3.
    ASSERT_TRUE(picker.Activate(false));
    EXPECT_EQ(picker.Hint(), nullptr);
    picker.OnLButtonUp(1, 10, 10);
    picker.OnKeyUp(CInputMonitor::KeyEscape, 0, 0);
    EXPECT_EQ(results.size(), 3u);
}

// Records what reaches it.
class Recorder : public CFunImplementBase {
public:
    // The lifecycle stubs just succeed, so that only the input slots record anything.
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    bool Activate(bool) override { return true; }
    void OnMouseMove(unsigned f, int, int) override { calls.push_back("move " + std::to_string(f)); }
    void OnLButtonDown(unsigned f, int, int) override { calls.push_back("ldown " + std::to_string(f)); }
    void OnLButtonUp(unsigned f, int, int) override { calls.push_back("lup " + std::to_string(f)); }
    void OnRButtonDown(unsigned f, int, int) override { calls.push_back("rdown " + std::to_string(f)); }
    void OnRButtonUp(unsigned f, int, int) override { calls.push_back("rup " + std::to_string(f)); }
    void OnMouseWheel(unsigned, int d, int, int) override { calls.push_back("wheel " + std::to_string(d)); }
    void OnMButtonDown(unsigned f, int, int) override { calls.push_back("mdown " + std::to_string(f)); }
    void OnMButtonUp(unsigned f, int, int) override { calls.push_back("mup " + std::to_string(f)); }
    void OnKeyDown(uint32_t k, uint32_t, uint32_t) override { calls.push_back("kdown " + std::to_string(k)); }
    void OnKeyUp(uint32_t k, uint32_t, uint32_t) override { calls.push_back("kup " + std::to_string(k)); }
    std::vector<std::string> calls;
};

TEST(InputMonitor, RawRecordsReachTheListenerSlots) {
    CInputMonitor monitor;
    Recorder recorder;
    monitor.AddListener(&recorder);
    // Button 1 maps to the left slots with flag 1, and button 3 to the right slots with flag 2. A
    // release of button 2 becomes a middle release with flag 16, and a press of button 5 becomes a
    // wheel step of -120. The release of button 5 and the press of button 8 reach no slot. Key 9
    // arrives in both key slots as 1.
    const RawInputEvent records[] = {
        {RawInputEvent::Motion, 0, 0, 0},       {RawInputEvent::ButtonPress, 1, 0, 0},
        {RawInputEvent::ButtonRelease, 1, 0, 0}, {RawInputEvent::ButtonPress, 3, 0, 0},
        {RawInputEvent::ButtonRelease, 2, 0, 0}, {RawInputEvent::ButtonPress, 5, 0, 0},
        {RawInputEvent::ButtonRelease, 5, 0, 0}, {RawInputEvent::ButtonPress, 8, 0, 0},
        {RawInputEvent::KeyPress, 9, 0, 0},      {RawInputEvent::KeyRelease, 9, 0, 0},
    };
    for (const RawInputEvent& r : records)
        monitor.Dispatch(r);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"move 0", "ldown 1", "lup 1", "rdown 2", "mup 16",
                                                        "wheel -120", "kdown 1", "kup 1"}));
}

} // namespace

namespace {

// The picker's hint box keeps its 200-pixel width and grows to hold every line of its text, whatever the font.
TEST(PickerHint, TheBoxIsTallEnoughForItsWholeText) {
    // There are two cases: an empty text, which keeps the default instructions, and a seven-line
    // text with one line long enough to wrap at 200 pixels.
    const QString texts[] = {
        QString(), // the default instructions
        QStringLiteral("Find Application\nOne line.\nA second line that is long enough to wrap over several lines "
                       "of the box at its width.\nA third line.\nA fourth line.\nA fifth line.\nA sixth line."),
    };
    for (const QString& text : texts) {
        CWindowCapture hint;
        if (!text.isEmpty())
            hint.SetText(text);
        ASSERT_TRUE(hint.Create());
        EXPECT_EQ(hint.width(), 200);
        EXPECT_GE(hint.height(), 120);
        // The box is at least 120 pixels tall. It must also be taller than the value LayOutText
        // returns for width 200 with a 65536-pixel limit, so the whole text fits with room to
        // spare.
        EXPECT_GT(hint.height(), hint.LayOutText(nullptr, 200, 1 << 16)) << text.toStdString();
    }
}

} // namespace
