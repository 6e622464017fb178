// The bands of full rows that a changed part of the screen is copied as: clipped to the frame's area, sorted, rows
// that overlap or lie a few apart merged, nothing for changes outside the area.
#include "platform/X11ScreenCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::Rect;
using platform::X11ScreenCapture;

TEST(ScreenCaptureBands, FullRowsClippedSortedAndMerged) {
    const Rect frame(100, 50, 500, 350);
    const struct {
        const char* name;
        std::vector<Rect> changes;
        std::vector<Rect> bands;
    } cases[] = {
        {"nothing", {}, {}},
        {"outside the area", {Rect(0, 0, 90, 40), Rect(600, 100, 700, 120), Rect(120, 350, 130, 400)}, {}},
        {"one change, full width", {Rect(200, 100, 210, 110)}, {Rect(100, 100, 500, 110)}},
        {"clipped to the area",
         {Rect(0, 0, 2000, 60), Rect(450, 340, 900, 900)},
         {Rect(100, 50, 500, 60), Rect(100, 340, 500, 350)}},
        {"overlapping rows, any order",
         {Rect(300, 130, 310, 140), Rect(120, 100, 130, 135)},
         {Rect(100, 100, 500, 140)}},
        {"a few rows apart merged", {Rect(120, 100, 130, 110), Rect(120, 118, 130, 120)}, {Rect(100, 100, 500, 120)}},
        {"far apart kept apart",
         {Rect(120, 100, 130, 110), Rect(120, 119, 130, 120)},
         {Rect(100, 100, 500, 110), Rect(100, 119, 500, 120)}},
        {"empty change", {Rect(120, 100, 120, 110)}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(X11ScreenCapture::BandsFor(frame, c.changes), c.bands) << c.name;
}

} // namespace
