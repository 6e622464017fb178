#!/usr/bin/python3
"""Find Application on screen and by the pointer: chosen from the Application button's drop-down, it frames the
window under the pointer with a red outline on the presenting monitor, the outline follows the pointer to another
window, Esc ends picking and takes the outline away, and a left click picks the outlined window. Screenshots go to
ORV_OUT."""

import os
import unittest

import orvui
from controller_presenter_road import bring_back, button, find_any, fully_on, on_monitor, red_box, status
from Xlib import Xatom

OUT = os.environ.get("ORV_OUT", ".")


def frame_rect(window):
    """(left, top, right, bottom) of a managed window with the window manager's frame around it."""
    x, y, w, h = orvui.window_rect(window.xid)
    d = orvui._x()
    extents = window.window.get_full_property(d.intern_atom("_NET_FRAME_EXTENTS"), Xatom.CARDINAL)
    left, right, top, bottom = list(extents.value) if extents else (0, 0, 0, 0)
    return x - left, y - top, x + w + right, y + h + bottom


def outlined(frame):
    """True when a red outline, a few pixels thick, lies along the inside of the frame rectangle on all four sides,
    and the window's inside shows through it."""
    left, top, right, bottom = frame
    box = red_box((left - 20, top - 20, right - left + 40, bottom - top + 40))
    if box is None or any(abs(a - b) > 1 for a, b in zip(box, (left, top, right - 1, bottom - 1))):
        return False
    cx, cy = (left + right) // 2, (top + bottom) // 2
    sides = [(left + 1, cy), (right - 2, cy), (cx, top + 1), (cx, bottom - 2)]
    red = (255, 0, 0)
    if any(orvui.grab((x, y, 1, 1)).getpixel((0, 0)) != red for x, y in sides):
        return False
    return orvui.grab((cx, cy, 1, 1)).getpixel((0, 0)) != red


class FindApplication(unittest.TestCase):
    def setUp(self):
        self.profile = orvui.Profile()
        px, py, pw, ph = self.presenting = orvui.monitors()["DUMMY0"]
        self.first = orvui.show_test_window("#1060d0", (px + 120, py + 260, 420, 300), "OrvPickFirst")
        self.second = orvui.show_test_window("#20a040", (px + 680, py + 420, 400, 320), "OrvPickSecond")
        self.proc = orvui.start("ORVControl", self.profile)
        self.app = orvui.app("ORVControl")
        self.window = orvui.window_of(button(self.app, "Start Presenting"))

    def tearDown(self):
        orvui.screenshot("find-application-end.png")
        orvui.stop(self.proc)
        orvui.kill_on_display("ORVViewer")
        self.first.close()
        self.second.close()
        self.profile.cleanup()

    def bar_back(self):
        """The bar back in view, once it has come to rest in view or slid away to its strip."""
        def at_rest():
            rect = orvui.window_rect(self.window)
            strip = on_monitor(rect, self.presenting)
            return fully_on(rect, self.presenting) or (strip and min(strip[2] - strip[0], strip[3] - strip[1]) <= 8)
        orvui.wait_until(at_rest, what="the bar at rest")
        bring_back(self.window, self.presenting)

    def find_application(self):
        """The Application button's arrow, then "Find Application" in its menu."""
        self.bar_back()
        x, y, w, h = orvui.settled(button(self.app, "Application"))
        orvui.click_at(x + w - 5, y + h // 2)
        orvui.click(find_any(self.app, "Find Application", ("menu item",)))

    def test_the_outline_follows_the_window_under_the_pointer(self):
        self.find_application()
        first, second = frame_rect(self.first), frame_rect(self.second)
        orvui.move_to((first[0] + first[2]) // 2, (first[1] + first[3]) // 2)
        orvui.wait_until(lambda: outlined(first), what="the red outline around the first window")
        orvui.screenshot(os.path.join(OUT, "find-application-outline.png"))

        # To the other window: the outline goes along.
        orvui.move_to((second[0] + second[2]) // 2, (second[1] + second[3]) // 2)
        orvui.wait_until(lambda: outlined(second), what="the red outline around the second window")
        orvui.wait_until(lambda: not outlined(first), what="the outline gone from the first window")

        # Esc ends picking: no outline is left on the screen.
        orvui.key("Escape")
        orvui.wait_until(lambda: red_box((second[0] - 20, second[1] - 20, second[2] - second[0] + 40,
                                          second[3] - second[1] + 40)) is None,
                         what="the outline gone after Esc")

        # Again, and a click picks the outlined window.
        self.find_application()
        orvui.move_to((first[0] + first[2]) // 2, (first[1] + first[3]) // 2)
        orvui.wait_until(lambda: outlined(first), what="the outline around the first window again")
        orvui.click_at((first[0] + first[2]) // 2 + 3, (first[1] + first[3]) // 2)
        orvui.wait_until(lambda: "OrvPickFirst" in status(self.app), what="the picked window in the status text")
        orvui.wait_until(lambda: red_box((first[0] - 20, first[1] - 20, first[2] - first[0] + 40,
                                          first[3] - first[1] + 40)) is None,
                         what="the outline gone after the pick")


if __name__ == "__main__":
    orvui.main()
