#!/usr/bin/python3
"""The presenting and audience monitors on screen and by the pointer: in area mode, another presenting monitor chosen
with Change Monitors takes the red brackets along onto it (none stay on the monitor that now shows the audience
view); with one monitor left the panel shows its warning in place of the Change Monitors button, and both come back
with the second monitor; another audience monitor chosen with "View On:" while annotating takes the "Drawing Tools"
pane along to its top right. Screenshots go to ORV_OUT."""

import os
import re
import subprocess
import unittest

import orvui
from controller_presenter_road import bring_back, button, fully_on, red_box

OUT = os.environ.get("ORV_OUT", ".")
ONE_MONITOR = re.compile(r"^It is for use with multiple monitors")


def xrandr(*args):
    subprocess.run(["xrandr", *args], check=True)


class Monitors(unittest.TestCase):
    def setUp(self):
        self.profile = orvui.Profile()
        self.presenting = orvui.monitors()["DUMMY0"]
        self.audience = orvui.monitors()["DUMMY1"]
        self.proc = orvui.start("ORVControl", self.profile)
        self.app = orvui.app("ORVControl")
        self.start_button = button(self.app, "Start Presenting")
        self.window = orvui.window_of(self.start_button)
        orvui.settled(self.start_button)

    def tearDown(self):
        orvui.screenshot("monitors-end.png")
        orvui.stop(self.proc)
        orvui.kill_on_display("ORVViewer")
        self.profile.cleanup()

    def choose_source(self, name):
        """Change Monitors, the presenting monitor chosen by name in its list, OK."""
        bring_back(self.window, self.presenting)
        orvui.click(button(self.app, "Change Monitors"))
        dialog = orvui.find(self.app, "Change Monitors", "dialog")
        # A combo box is named after the monitor it shows; the presenting monitor's list comes first.
        source = orvui.find_all(dialog, re.compile("Monitor"), "combo box")[0]
        orvui.click(source)
        orvui.click(orvui.find(self.app, name, "list item"))
        orvui.wait_until(lambda: source.name == name, what="%s chosen as the presenting monitor" % name)
        orvui.click(orvui.find(dialog, "OK", "push button"))
        orvui.wait_until(lambda: not orvui.is_showing(dialog), what="the dialog closed")

    def test_another_presenting_monitor_takes_the_brackets_along(self):
        orvui.click(button(self.app, "Area"))
        orvui.wait_until(lambda: red_box(self.presenting), what="the brackets on the presenting monitor")

        self.choose_source("External Monitor 1")
        x, y, w, h = self.audience
        box = orvui.wait_until(lambda: red_box(self.audience), what="the brackets on the new presenting monitor")
        # The area is centred on it.
        self.assertLess(abs((box[0] + box[2]) // 2 - (x + w // 2)), 12, box)
        self.assertLess(abs((box[1] + box[3]) // 2 - (y + h // 2)), 12, box)
        orvui.wait_until(lambda: red_box(self.presenting) is None, what="no brackets left on the old one")
        orvui.screenshot(os.path.join(OUT, "monitors-brackets-moved.png"))

        # And back.
        self.choose_source("Primary Monitor")
        orvui.wait_until(lambda: red_box(self.presenting), what="the brackets back on the primary monitor")
        orvui.wait_until(lambda: red_box(self.audience) is None, what="none left on the external one")

    def test_another_audience_monitor_takes_the_drawing_pane_along(self):
        # A third monitor to the right of the audience monitor, so that "View On:" has another one to offer.
        def third_monitor_off():
            xrandr("--output", "DUMMY2", "--off")
            orvui.wait_until(lambda: "DUMMY2" not in orvui.monitors(), what="the third monitor off")
        subprocess.run(["xrandr", "--addmode", "DUMMY2", "1024x768"], stderr=subprocess.DEVNULL)
        self.addCleanup(third_monitor_off)
        xrandr("--output", "DUMMY2", "--mode", "1024x768", "--right-of", "DUMMY1")
        third = orvui.wait_until(lambda: orvui.monitors().get("DUMMY2"), what="the third monitor on")

        orvui.click(self.start_button)
        annotate = button(self.app, "Annotate")
        bring_back(self.window, self.presenting)
        orvui.click(annotate)
        viewer = orvui.app("ORVViewer")
        title = orvui.find(viewer, "Drawing Tools", "label", timeout=20)
        orvui.wait_until(lambda: fully_on(orvui.window_rect(orvui.window_of(title)), self.audience),
                         what="the pane on the audience monitor")

        bring_back(self.window, self.presenting)
        view_on = orvui.find(self.window, "External Monitor 1", "combo box")
        orvui.click(view_on)
        # The list opens in a pop-up below the status bar, outside the main window.
        item = orvui.settled(orvui.find(self.app, "External Monitor 2", "list item"))
        orvui.click_at(*orvui.centre(item))
        orvui.wait_until(lambda: view_on.name == "External Monitor 2", what="External Monitor 2 chosen")

        def pane_at_top_right():
            x, y, w, h = orvui.window_rect(orvui.window_of(title))
            return fully_on((x, y, w, h), third) and x + w > third[0] + third[2] // 2 and y < third[1] + third[3] // 2
        orvui.wait_until(pane_at_top_right, what="the pane at the top right of the new audience monitor")
        orvui.check_on_screen(orvui.find(viewer, "Pen", "push button"))
        orvui.screenshot(os.path.join(OUT, "monitors-pane-moved.png"))

    def test_one_monitor_left_shows_the_warning_in_place_of_change_monitors(self):
        change = button(self.app, "Change Monitors")
        orvui.check_on_screen(change)
        self.assertFalse(orvui.find_all(self.app, ONE_MONITOR, "label"), "the warning with two monitors")

        def second_monitor_back():
            xrandr("--output", "DUMMY1", "--mode", "1024x768", "--right-of", "DUMMY0")
            orvui.wait_until(lambda: orvui.monitors().get("DUMMY1") == self.audience, what="the second monitor back")
        self.addCleanup(second_monitor_back)
        xrandr("--output", "DUMMY1", "--off")
        orvui.wait_until(lambda: "DUMMY1" not in orvui.monitors(), what="the second monitor off")
        bring_back(self.window, self.presenting)
        warning = orvui.find(self.app, ONE_MONITOR, "label")
        orvui.check_on_screen(warning)
        orvui.wait_until(lambda: not orvui.is_showing(change), what="Change Monitors hidden")
        orvui.screenshot(os.path.join(OUT, "monitors-one-left.png"), rect=orvui.window_rect(self.window))

        second_monitor_back()
        bring_back(self.window, self.presenting)
        orvui.wait_until(lambda: orvui.is_showing(change), what="Change Monitors back")
        orvui.check_on_screen(change)
        orvui.wait_until(lambda: not orvui.is_showing(warning), what="the warning gone")


if __name__ == "__main__":
    orvui.main()
