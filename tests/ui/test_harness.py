"""The screen-test tools themselves: a window's pixels are read back where it lies, and a program's controls are
found on the accessibility bus where they are on screen."""

import os
import signal
import unittest

import orvui


class Harness(unittest.TestCase):
    def test_a_window_shows_its_colour_where_it_lies(self):
        x, y, w, h = orvui.monitors()["DUMMY1"]
        win = orvui.show_test_window("#c02020", (x + 50, y + 60, 300, 200), "HarnessProbe")
        try:
            orvui.wait_until(lambda: orvui.colour_share(orvui.grab((x + 100, y + 110, 100, 80)), (0xc0, 0x20, 0x20))
                             > 0.95, 10, "the probe window's red on the audience monitor")
        finally:
            win.close()

    def test_the_controller_menu_is_found_on_screen_and_opens_by_pointer(self):
        profile = orvui.Profile()
        proc = orvui.start("ORVControl", profile)
        try:
            app = orvui.app("ORVControl")
            file_menu = orvui.find(app, "File", "menu item")
            orvui.check_on_screen(file_menu)
            orvui.click(file_menu)
            orvui.find(app, "Exit", "menu item")
            orvui.screenshot("harness-controller.png")
            orvui.key("Escape")
        finally:
            orvui.stop(proc)
            for pid in orvui.pids_of("ORVViewer"):
                os.kill(pid, signal.SIGKILL)
            profile.cleanup()


if __name__ == "__main__":
    orvui.main()
