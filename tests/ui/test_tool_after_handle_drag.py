"""A drawing tool stays armed after it resized a shape by its handle, as a presenter sees it: with "Draw over the shape
without drag it" on (a fresh profile's choice), a red rectangle drawn from the "Drawing Tools" pane on the audience
monitor is chosen with Select and clicked, Line is taken from the pane with the pointer, and the rectangle's
bottom-right handle is dragged away: the rectangle grows. Line is still armed: the next drag on an empty place draws a
line there, and one inside the rectangle draws another and leaves the rectangle where it is; the pointer over the view
shows Line's cursor throughout (the pane marks no armed tool; the cursor it shows must not promise a tool that is gone).
Each result is read from the audience monitor's pixels; screenshots of each step go to ORV_OUT."""

import time
import unittest

import orvui
from test_drawing_pane import RED, PaneDriver, changed, near_count


class HandleDragDriver(PaneDriver):
    """A red rectangle drawn on the audience monitor, chosen with Select, and its handles found on screen."""
    # The rectangle, relative to the audience monitor: left of the pane, below the presenting tool bar's reach.
    FRAME = (60, 220, 300, 200)
    GROWTH = (80, 50)

    def at(self, dx, dy):
        ax, ay, _, _ = self.mons["DUMMY1"]
        return ax + dx, ay + dy

    def red_in(self, rect):
        return near_count(orvui.grab(rect), RED)

    def right_and_bottom(self, frame):
        """The red pixels along the right and the bottom edge of a frame (x, y, w, h, monitor relative)."""
        x, y, w, h = frame
        rx, by = self.at(x + w, y + h)
        right = (rx - 4, by - h + 20, 9, h - 40)
        bottom = (rx - w + 20, by - 4, w - 40, 9)
        return self.red_in(right), self.red_in(bottom)

    def frame_at(self, frame, what):
        _, _, w, h = frame
        orvui.wait_until(lambda: all(n > 0.8 * length for n, length in zip(self.right_and_bottom(frame),
                                                                          (h - 40, w - 40))),
                         10, f"the rectangle's right and bottom edges at {frame} ({what})")

    def drag(self, start, end):
        orvui.drag(start, end, steps=25)
        self.park()

    @staticmethod
    def pointer_picture():
        """The picture the pointer shows now (XFixes): its size, hot spot and pixels."""
        d = orvui._x()
        d.xfixes_query_version()  # a client must say its version before it asks anything else
        image = d.xfixes_get_cursor_image(d.screen().root)
        return image.width, image.height, image.xhot, image.yhot, tuple(image.cursor_image)

    def line_at(self, start, end, what):
        """Waits until the middle of the line from start to end (screen points) shows red."""
        mx, my = (start[0] + end[0]) // 2, (start[1] + end[1]) // 2
        orvui.wait_until(lambda: self.red_in((mx - 6, my - 6, 13, 13)) > 10, 10, what)

    def drawn_and_selected(self):
        """Presenting and annotating, the rectangle drawn, then Select and a click inside the hollow rectangle, which
        shows its handles: answers the screen point of its bottom-right handle."""
        self.start_annotating(by_button=True)
        x, y, w, h = self.FRAME
        self.press("Rectangle")
        self.drag(self.at(x, y), self.at(x + w, y + h))
        self.frame_at(self.FRAME, "drawn")

        self.press("Select")
        corner = self.at(x + w, y + h)
        around = (corner[0] - 10, corner[1] - 10, 21, 21)
        before = orvui.settled_grab(around)
        orvui.click_at(*self.at(x + w // 2, y + h // 2))
        self.park()
        orvui.wait_until(lambda: changed(before, orvui.grab(around)) > 8, 10,
                         "the handle at the rectangle's bottom-right corner")
        shown = orvui.settled_grab(around)
        # The handle's centre: the middle of the pixels it changed.
        pixels = [(i % 21, i // 21) for i, (a, b) in enumerate(zip(before.getdata(), shown.getdata()))
                  if any(abs(p - q) > 40 for p, q in zip(a, b))]
        return (around[0] + (min(px for px, _ in pixels) + max(px for px, _ in pixels)) // 2,
                around[1] + (min(py for _, py in pixels) + max(py for _, py in pixels)) // 2)


class ToolAfterHandleDrag(HandleDragDriver, unittest.TestCase):
    def test_line_stays_armed_after_it_resized_the_rectangle_by_its_handle(self):
        handle = self.drawn_and_selected()
        x, y, w, h = self.FRAME
        self.shot("tool-after-handle-selected.png", self.mons["DUMMY1"])
        select_pointer = self.pointer_picture()
        time.sleep(0.6)  # the press that follows is no double click

        # Line from the pane; the pointer parked over an empty place of the view shows Line's cursor. Its press on
        # the handle resizes the rectangle.
        self.press("Line")
        line_pointer = orvui.wait_until(lambda: (lambda p: p if p != select_pointer else None)(self.pointer_picture()),
                                        10, "Line's cursor over the view")
        dx, dy = self.GROWTH
        self.drag(handle, (handle[0] + dx, handle[1] + dy))
        grown = (x, y, w + dx, h + dy)
        self.frame_at(grown, "grown by its handle")
        self.shot("tool-after-handle-resized.png", self.mons["DUMMY1"])
        orvui.wait_until(lambda: self.pointer_picture() == line_pointer, 10, "Line's cursor over the view again")

        # Line is still armed: a drag on an empty place (below the rectangle, left of the pane) draws a line there.
        start, end = self.at(x + w + dx + 120, y + h + dy + 40), self.at(x + w + dx + 320, y + h + dy + 200)
        self.drag(start, end)
        self.line_at(start, end, "a line drawn on an empty place after the resize")
        # And inside the rectangle: another line, the rectangle where the resize left it.
        start, end = self.at(x + 40, y + 40), self.at(x + 200, y + 160)
        self.drag(start, end)
        self.line_at(start, end, "a line drawn inside the rectangle after the resize")
        self.frame_at(grown, "after the lines")
        self.shot("tool-after-handle-lines.png", self.mons["DUMMY1"])


if __name__ == "__main__":
    orvui.main()
