// Which pointer devices count as a stylus: a name that says stylus, pen or eraser as a word, or the pressure and tilt
// valuators of a tablet; mice, touchpads and touch screens do not.
#include "platform/StylusDevices.h"

#include <gtest/gtest.h>

namespace {

TEST(StylusDevices, NamesAndValuatorsOfTabletsCount) {
    struct Case {
        const char* name;
        QStringList labels;
        bool expected;
    };
    const QStringList mouse = {"Rel X", "Rel Y", "Rel Horiz Wheel", "Rel Vert Wheel"};
    const QStringList tablet = {"Abs X", "Abs Y", "Abs Pressure", "Abs Tilt X", "Abs Tilt Y", "Abs Wheel"};
    const Case cases[] = {
        {"Wacom Intuos Pro M Pen stylus", tablet, true},
        {"Wacom Intuos Pro M Pen eraser", tablet, true},
        {"ELAN9008:00 04F3:2C82 Stylus", {"Abs X", "Abs Y", "Abs Pressure"}, true},
        {"HUION Huion Tablet_H640P Pen Pen (0)", {"Abs X", "Abs Y"}, true},
        {"Unnamed tablet", tablet, true},
        {"Virtual core pointer", {"Rel X", "Rel Y"}, false},
        {"Virtual core XTEST pointer", {"Rel X", "Rel Y"}, false},
        {"Logitech USB Optical Mouse", mouse, false},
        {"OpenRGB Keyboard Penguin", mouse, false},
        {"SynPS/2 Synaptics TouchPad", {"Rel X", "Rel Y", "Abs MT Pressure"}, false},
        {"ELAN Touchscreen", {"Abs MT Position X", "Abs MT Position Y", "Abs Pressure"}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::IsStylusDevice(c.name, c.labels), c.expected) << c.name;
}

TEST(StylusDevices, FixedAnswer) {
    EXPECT_TRUE(platform::FixedStylusDevices(true).HasStylus());
    EXPECT_FALSE(platform::FixedStylusDevices(false).HasStylus());
}

} // namespace
