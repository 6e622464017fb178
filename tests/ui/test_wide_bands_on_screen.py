"""Wide bands on the audience monitor, as a presenter draws: Line Width 15 from the "Drawing Tools" pane's picker, then
arrows of two kinds from the Line drop-down (the circle at the start with an arrow head at the end, and the plain
arrow head) and a rectangle, each drawn with a short pause after the press and some sixty moves out and back, while
presenting and on a held picture (Ctrl+Shift+9). After each release the place shows what a whole repaint shows (the
picture presented again repaints the view): no fragment of a band is left beside the shape. And the Pen at Line Width 30
("More..." below the picker's list) on a held picture: a click, and a scribble too short to keep two points, make no
shape and leave the place as a whole repaint shows it. Screenshots of each step go to ORV_OUT."""

import time
import unittest

import orvui
from test_drawing_pane import RED, changed, near_count
from test_tool_after_handle_drag import HandleDragDriver


class WideBandsDriver(HandleDragDriver):
    def pick_width_15(self):
        px, py = self.open_picker("Line Width")
        orvui.click_at(px + 75, py + 2 + 8 * 22 + 11)  # the row of width 15: rows of 22 pixels
        self.park()

    def pick_arrow(self, kind):
        menu = self.open_drop_down("Line")
        mx, my, mw, mh = orvui.extents(orvui.find(menu, None, "menu item"))
        # The arrow buttons stand in one column, 18 pixels each, 2 below the pop-up's edge.
        orvui.click_at(mx + mw // 2, my + 2 + (kind - 1) * 18 + 9)
        self.park()

    def draw_as_a_person(self, start, far, end):
        """Press, a short pause, thirty moves out to `far`, thirty back to `end`, release."""
        orvui.move_to(*start)
        orvui._xdotool("mousedown", 1)
        try:
            time.sleep(0.3)
            for a, b in ((start, far), (far, end)):
                for i in range(1, 31):
                    orvui._xdotool("mousemove", a[0] + (b[0] - a[0]) * i // 30, a[1] + (b[1] - a[1]) * i // 30)
                    time.sleep(0.02)
        finally:
            orvui._xdotool("mouseup", 1)
        self.park()

    def pick_width_30(self):
        """"More..." below the picker's widths, and 30 typed into the dialog it opens."""
        px, py = self.open_picker("Line Width")
        orvui.click_at(px + 75, py + 2 + 9 * 22 + 11)  # "More...": the row below width 15
        field = orvui.find(self.viewer, None, "spin button", timeout=10)
        orvui.check_on_screen(field)
        orvui.key("ctrl+a")
        orvui.type_text("30")
        orvui.key("Return")
        orvui.wait_until(lambda: not orvui.find_all(self.viewer, None, "spin button"), 10, "the width dialog closed")
        self.park()

    def repainted(self, paused):
        """The view repainted whole: presenting starts again (and pauses again when it was paused)."""
        orvui.key("ctrl+shift+9")
        time.sleep(1.0)
        if paused:
            orvui.key("ctrl+shift+9")
            time.sleep(1.0)

    def area(self, index):
        """A 300 x 210 area of the audience monitor, left of the pane: two columns, two rows."""
        return (*self.at(40 + (index % 2) * 330, 150 + (index // 2) * 240), 300, 210)


class WideBandsOnScreen(WideBandsDriver, unittest.TestCase):
    def test_wide_arrows_and_rectangles_leave_nothing_of_their_bands(self):
        self.start_annotating(by_button=True)
        self.pick_width_15()
        for paused in (False, True):
            mode = "paused" if paused else "presenting"
            if paused:
                orvui.key("ctrl+shift+9")  # the picture holds
                time.sleep(1.0)
            drawings = (("circle and arrow", lambda: self.pick_arrow(8)), ("arrow", lambda: self.pick_arrow(1)),
                        ("rectangle", lambda: self.press("Rectangle")))
            for index, (name, arm) in enumerate(drawings):
                with self.subTest(mode=mode, drawing=name):
                    arm()
                    x, y, w, h = rect = self.area(index)
                    start = (x + 110, y + 60)
                    self.draw_as_a_person(start, (x + w - 30, y + h - 30), (x + 200, y + 140))
                    after = orvui.settled_grab(rect)
                    self.assertGreater(near_count(after, RED), 100, f"the {name} drawn")
                    self.shot(f"wide-bands-{mode}-{name.replace(' ', '-')}.png", rect)
                    self.repainted(paused)
                    whole = orvui.settled_grab(rect)
                    self.assertEqual(changed(after, whole), 0,
                                     f"the {name} ({mode}) as a whole repaint shows it: nothing of its band")
            self.press("Clear All")
            if paused:
                orvui.key("ctrl+shift+9")  # presenting again
                time.sleep(1.0)


class PenClickOnScreen(WideBandsDriver, unittest.TestCase):
    def test_a_pen_click_and_a_short_scribble_at_width_30_leave_nothing_on_a_held_picture(self):
        self.start_annotating(by_button=True)
        self.pick_width_30()
        orvui.key("ctrl+shift+9")  # the picture holds
        time.sleep(1.0)
        self.press("Pen")
        # Offsets from the press: every point stays in the square around it, so the stroke keeps one point.
        gestures = (("click", ()), ("short scribble", ((2, 1), (3, -1), (1, 2), (-2, 2))))
        for index, (name, moves) in enumerate(gestures):
            with self.subTest(gesture=name):
                x, y, w, h = rect = self.area(index)
                before = orvui.settled_grab(rect)
                sx, sy = x + w // 2, y + h // 2
                orvui.move_to(sx, sy)
                orvui._xdotool("mousedown", 1)
                try:
                    time.sleep(0.3)
                    for dx, dy in moves:
                        orvui._xdotool("mousemove", sx + dx, sy + dy)
                        time.sleep(0.05)
                finally:
                    orvui._xdotool("mouseup", 1)
                self.park()
                after = orvui.settled_grab(rect)
                self.shot(f"pen-{name.replace(' ', '-')}-width-30-paused.png", rect)
                self.repainted(paused=True)
                whole = orvui.settled_grab(rect)
                self.assertEqual(changed(after, whole), 0,
                                 f"the pen's {name} (paused) as a whole repaint shows it: nothing of its band")
                self.assertEqual(changed(before, whole), 0, f"the pen's {name} makes no shape")
        orvui.key("ctrl+shift+9")  # presenting again
        time.sleep(1.0)


if __name__ == "__main__":
    orvui.main()
