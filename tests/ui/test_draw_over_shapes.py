"""Drawing over a frame, as a presenter does: a red rectangle drawn from the "Drawing Tools" pane on the audience
monitor, then Line and Numbers taken from the pane and a line and a marker drawn inside it; with "Draw over the shape
without drag it" on (a fresh profile's choice) the rectangle stays where it is. Then the box is turned off on the
Drawing page of File -> Program Preferences with the pointer and the sheet closed with OK: the same tools, dragged
from inside the rectangle, now move it; turned on again with Apply and then Cancel, Line draws inside it again. Each
result is read from the audience monitor's pixels; screenshots of each step and of the Drawing page go to ORV_OUT."""

import re
import unittest

import orvui
from test_drawing_pane import RED, PaneDriver, near_count

DRAW_OVER = "Draw over the shape without drag it"
WHITE = (255, 255, 255)


def is_checked(acc):
    return acc.getState().contains(orvui.pyatspi.STATE_CHECKED)


def set_draw_over(app, on, shot=None, apply_then_cancel=False):
    """File -> Program Preferences on the controller `app`, the Drawing page, the box clicked with the pointer unless
    it already says `on`, a screenshot of the sheet to ORV_OUT/`shot`, then OK (or Apply and Cancel); answers once the
    sheet has closed (the options file is saved then, and a running viewer has them)."""
    entry = orvui.find(app, "File", "menu item")
    orvui.bring_into_view(entry)
    orvui.click(entry)
    orvui.click_at(*orvui.centre(orvui.extents(orvui.find(app, re.compile(r"^Program Preferences"), "menu item"))))
    sheet = orvui.find(app, "Program Preferences", "dialog", timeout=15)
    orvui.click(orvui.find(sheet, "Drawing", "page tab"))
    box = orvui.find(sheet, DRAW_OVER, "check box")
    orvui.check_on_screen(box)
    if is_checked(box) != on:
        orvui.click(box)
        orvui.wait_until(lambda: is_checked(box) == on, 10, f"the box {'on' if on else 'off'}")
    if shot:
        orvui.screenshot(shot, orvui.window_rect(orvui.window_of(sheet)))
    if apply_then_cancel:
        orvui.click(orvui.find(sheet, "Apply", "push button"))
        orvui.click(orvui.find(sheet, "Cancel", "push button"))
    else:
        orvui.click(orvui.find(sheet, "OK", "push button"))
    orvui.wait_until(lambda: not orvui.find_all(app, "Program Preferences", "dialog"), 10, "the sheet closed")


class DrawOverShapes(PaneDriver, unittest.TestCase):
    # The frame, relative to the audience monitor: left of the pane, below the presenting tool bar's reach.
    FRAME = (60, 220, 300, 200)

    def at(self, dx, dy):
        ax, ay, _, _ = self.mons["DUMMY1"]
        return ax + dx, ay + dy

    def red_in(self, rect, colour=RED):
        return near_count(orvui.grab(rect), colour)

    def edge_strips(self, frame):
        """The red pixels along the top and the left edge of a frame (x, y, w, h, monitor relative)."""
        x, y, w, h = frame
        ax, ay = self.at(0, 0)
        top = (ax + x + 20, ay + y - 4, w - 40, 9)
        left = (ax + x - 4, ay + y + 20, 9, h - 40)
        return self.red_in(top), self.red_in(left)

    def frame_at(self, frame, what):
        """Waits until the frame's top and left edges show red at the frame's place."""
        _, _, w, h = frame
        orvui.wait_until(lambda: all(n > 0.8 * length for n, length in zip(self.edge_strips(frame), (w - 40, h - 40))),
                         10, f"the rectangle's edges at {frame[:2]} ({what})")

    def frame_gone(self, frame, what):
        """Waits until the frame's top edge shows no red at the frame's place (the other shapes keep clear of it)."""
        orvui.wait_until(lambda: self.edge_strips(frame)[0] < 10, 10, f"the rectangle's top edge gone from {frame[:2]} "
                         f"({what})")

    def drag_from(self, point, offset):
        x, y = self.at(*point)
        orvui.drag((x, y), (x + offset[0], y + offset[1]), steps=25)
        self.park()

    def test_tools_draw_inside_the_frame_with_the_option_on_and_move_it_with_the_option_off(self):
        self.start_annotating(by_button=True)
        x, y, w, h = self.FRAME
        self.press("Rectangle")
        self.drag_from((x, y), (w, h))
        self.frame_at(self.FRAME, "drawn")

        # The option on: a line and a marker inside it, the rectangle where it was.
        self.press("Line")
        self.drag_from((x + 40, y + 40), (150, 120))
        self.press("Numbers")
        mx, my = self.at(x + 230, y + 130)
        orvui.click_at(mx, my)
        self.park()
        line_mid = self.at(x + 40 + 75, y + 40 + 60)
        orvui.wait_until(lambda: self.red_in((line_mid[0] - 6, line_mid[1] - 6, 13, 13)) > 10, 10,
                         "the line inside the rectangle")
        marker = (mx - 12, my - 12, 25, 25)
        orvui.wait_until(lambda: self.red_in(marker) > 60 and self.red_in(marker, WHITE) > 3, 10,
                         "the marker (red with its white label) inside the rectangle")
        self.frame_at(self.FRAME, "the line and the marker drawn over it")
        self.shot("draw-over-on.png", self.mons["DUMMY1"])

        # The option off through the controller's sheet: Line, then Numbers, dragged from an empty place inside the
        # rectangle, move it; the line and the marker drawn before stay where they are.
        set_draw_over(self.app, False, "draw-over-preferences-off.png")
        self.press("Line")
        self.drag_from((x + 20, y + h - 20), (120, 60))
        moved = (x + 120, y + 60, w, h)
        self.frame_at(moved, "moved by the Line tool")
        self.frame_gone(self.FRAME, "moved by the Line tool")
        self.shot("draw-over-off-line.png", self.mons["DUMMY1"])
        self.press("Numbers")
        self.drag_from((moved[0] + w - 20, moved[1] + h - 20), (-100, 70))
        moved_again = (moved[0] - 100, moved[1] + 70, w, h)
        self.frame_at(moved_again, "moved by the Numbers tool")
        self.frame_gone(moved, "moved by the Numbers tool")
        self.assertGreater(self.red_in((line_mid[0] - 6, line_mid[1] - 6, 13, 13)), 10, "the line stayed")
        self.assertGreater(self.red_in(marker), 60, "the marker stayed")
        self.shot("draw-over-off-numbers.png", self.mons["DUMMY1"])

        # On again through the sheet, with Apply and then Cancel (Cancel keeps what Apply took): the Line tool draws
        # inside the rectangle once more, which stays.
        set_draw_over(self.app, True, "draw-over-preferences-on.png", apply_then_cancel=True)
        self.press("Line")
        self.drag_from((moved_again[0] + w - 40, moved_again[1] + 30), (-60, 60))
        self.frame_at(moved_again, "a line drawn over it again")
        end = self.at(moved_again[0] + w - 70, moved_again[1] + 60)
        orvui.wait_until(lambda: self.red_in((end[0] - 6, end[1] - 6, 13, 13)) > 10, 10, "the second line")
        self.shot("draw-over-on-again.png", self.mons["DUMMY1"])


if __name__ == "__main__":
    orvui.main()
