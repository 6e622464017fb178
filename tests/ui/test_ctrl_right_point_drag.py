"""A point put into a line with Ctrl and the right button, as a presenter does it on the audience monitor: a red line
drawn with Line from the "Drawing Tools" pane, chosen with Select and a click on it, then Ctrl held and the right
button pressed on the line, the pointer moved down with the button held and the button let go. The new point follows
the pointer: the line bends there (red along the two new pieces, none left where the straight line ran), and no menu
opens at the release. Read from the audience monitor's pixels; screenshots of each step go to ORV_OUT."""

import time
import unittest

import orvui
from test_drawing_pane import RED
from test_tool_after_handle_drag import HandleDragDriver


class CtrlRightPointDrag(HandleDragDriver, unittest.TestCase):
    # The line, relative to the audience monitor: left of the pane, below the presenting tool bar's reach.
    START, END = (100, 300), (500, 300)
    GRAB = (200, 300)       # on the line: the new point's place at the press
    DROP = (200, 420)       # where the pointer lets it go

    def red_near(self, point, half=6):
        x, y = self.at(*point)
        return self.red_in((x - half, y - half, 2 * half + 1, 2 * half + 1))

    @staticmethod
    def middle(a, b):
        return (a[0] + b[0]) // 2, (a[1] + b[1]) // 2

    def test_ctrl_right_drag_on_a_selected_line_moves_the_new_point(self):
        self.start_annotating(by_button=True)
        self.press("Line")
        self.drag(self.at(*self.START), self.at(*self.END))
        straight = self.middle(self.START, self.END)
        orvui.wait_until(lambda: self.red_near(straight) > 10, 10, "the straight line drawn")

        # Select, and a click on the line: its end points show handles.
        self.press("Select")
        end = self.at(*self.END)
        around = (end[0] - 10, end[1] - 10, 21, 21)
        before = orvui.settled_grab(around)
        orvui.click_at(*self.at(*straight))
        self.park()
        orvui.wait_until(lambda: sum(1 for a, b in zip(before.getdata(), orvui.grab(around).getdata())
                                     if any(abs(p - q) > 40 for p, q in zip(a, b))) > 8, 10,
                         "the handle at the line's end: the line selected")
        self.shot("ctrl-right-selected.png", self.mons["DUMMY1"])

        # Ctrl with the right button on the line, a move down with the button held, the release there.
        orvui.move_to(*self.at(*self.GRAB))
        orvui._xdotool("keydown", "ctrl")
        try:
            time.sleep(0.05)
            orvui._xdotool("mousedown", 3)
            x0, y0 = self.at(*self.GRAB)
            x1, y1 = self.at(*self.DROP)
            steps = 24
            for i in range(1, steps + 1):
                orvui._xdotool("mousemove", x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps)
                time.sleep(0.02)
            time.sleep(0.2)
            orvui._xdotool("mouseup", 3)
        finally:
            orvui._xdotool("keyup", "ctrl")
        time.sleep(0.3)
        self.shot("ctrl-right-dropped.png", self.mons["DUMMY1"])

        # No menu opens at the release: none on the bus, and no menu's text right below the pointer, where one would
        # open (the place holds nothing but the presented picture).
        x, y = self.at(*self.DROP)
        below = (x + 4, y + 4, 160, 120)

        def menu_seen():
            dark = sum(1 for p in orvui.grab(below).getdata() if max(p) < 90)
            return self.open_popup() is not None or dark > 20
        deadline = time.time() + 2.0
        seen = False
        while time.time() < deadline and not seen:
            seen = menu_seen()
            time.sleep(0.1)
        if seen:
            self.shot("ctrl-right-menu.png", self.mons["DUMMY1"])
            orvui.key("Escape")
        self.assertFalse(seen, "a menu opened at the right button's release")

        # The line bends at the dropped point: red along both new pieces, none where the straight line ran.
        self.park()
        orvui.wait_until(lambda: self.red_near(self.middle(self.START, self.DROP)) > 10 and
                         self.red_near(self.middle(self.DROP, self.END)) > 10, 10,
                         "red along both pieces of the bent line")
        orvui.wait_until(lambda: self.red_near(straight) == 0, 10, "no red left where the straight line ran")


if __name__ == "__main__":
    orvui.main()
