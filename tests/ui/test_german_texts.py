#!/usr/bin/python3
"""The main window in German on screen: the capture panel's heading "Bereich für die Präsentation auswählen" shows
whole inside its label (its ink keeps clear of the label's edges, as a text cut at both ends would not), clear of the
Change Monitors button, and the panel works as before (Area puts the red brackets on the presenting monitor).
Screenshots go to ORV_OUT."""

import os
import unittest

import orvui
from controller_presenter_road import bring_back, button, red_box

OUT = os.environ.get("ORV_OUT", ".")
HEADING = "Bereich für die Präsentation auswählen"


def ink_box(rect):
    """The bounding box (left, top, right, bottom, exclusive) of the pixels that differ from the rectangle's most
    common colour, in the rectangle's own coordinates, or None."""
    image = orvui.grab(rect)
    background = max(image.getcolors(maxcolors=image.width * image.height))[1]
    pixels = image.load()
    xs, ys = [], []
    for y in range(image.height):
        for x in range(image.width):
            if sum(abs(a - b) for a, b in zip(pixels[x, y], background)) > 96:
                xs.append(x)
                ys.append(y)
    if not xs:
        return None
    return min(xs), min(ys), max(xs) + 1, max(ys) + 1


class GermanTexts(unittest.TestCase):
    def setUp(self):
        self.profile = orvui.Profile()
        os.makedirs(self.profile.config, mode=0o700)
        with open(os.path.join(self.profile.config, "Config.ini"), "w") as config:
            config.write("[Main]\nLanguage=1031\n")
        self.presenting = orvui.monitors()["DUMMY0"]
        self.proc = orvui.start("ORVControl", self.profile)
        self.app = orvui.app("ORVControl")

    def tearDown(self):
        orvui.stop(self.proc)
        orvui.kill_on_display("ORVViewer")
        self.profile.cleanup()

    def test_the_panels_heading_shows_whole(self):
        heading = orvui.find(self.app, HEADING, "label", timeout=20)
        window = orvui.window_of(heading)
        bring_back(window, self.presenting)
        orvui.settled(heading)
        orvui.check_on_screen(heading)
        orvui.screenshot(os.path.join(OUT, "german-main-window.png"), rect=orvui.window_rect(window))

        x, y, w, h = orvui.extents(heading)
        ink = orvui.wait_until(lambda: ink_box((x, y, w, h)), what="the heading drawn")
        self.assertGreater(ink[0], 0, "the heading's first letter is cut")
        self.assertLess(ink[2], w, "the heading's last letter is cut")
        self.assertGreater(ink[1], 0, "the heading is cut at the top")
        self.assertLess(ink[3], h, "the heading is cut at the bottom")
        cx, cy, cw, ch = orvui.extents(button(self.app, "Change Monitors"))
        self.assertLessEqual(x + w, cx, "the heading reaches under the Change Monitors button")

        orvui.click(button(self.app, "Area"))
        orvui.wait_until(lambda: red_box(self.presenting), what="the brackets on the presenting monitor")


if __name__ == "__main__":
    orvui.main()
