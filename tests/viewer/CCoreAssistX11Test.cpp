// The tablet flag on the test display: its input devices are the server's core and test devices, none a stylus, so
// the device list answers no and the viewer's core is not a tablet computer.
#include "platform/StylusDevices.h"
#include "viewer/CCoreAssist.h"

#include <gtest/gtest.h>

namespace {

class FreshCore : public CCoreAssist {};

TEST(CCoreAssistX11, TestDisplayHasNoStylusSoTheCoreIsNoTablet) {
    EXPECT_FALSE(platform::OpenStylusDevices()->HasStylus());
    FreshCore core;
    ASSERT_TRUE(core.bInitialize());
    EXPECT_FALSE(core.IsTablet());
}

TEST(CCoreAssistX11, NoDisplayAnswersNo) {
    EXPECT_FALSE(platform::OpenStylusDevices(":9999")->HasStylus());
}

} // namespace
