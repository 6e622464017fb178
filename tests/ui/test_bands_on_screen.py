"""The bands of the drawing tools on the audience monitor, as a presenter meets them.

Presenting, Polyline from the "Drawing Tools" pane: after the first click the piece from that point to the pointer
follows the pointer on the audience monitor, and so does each next piece; the double click leaves the red polyline and
nothing of the pieces.

Paused (Ctrl+Shift+9 again, the picture holds), a red rectangle drawn and Select taken from the pane: a select band is
dragged from outside the rectangle over it, and Ctrl+Z, the button still held, takes the rectangle away under the band.
The band goes on with the pointer; after the release nothing is left of it, and the place shows the presented window
as before the rectangle. Screenshots of each step go to ORV_OUT."""

import time
import unittest

import orvui
from test_drawing_pane import BACKGROUND, RED, changed, near_count
from test_tool_after_handle_drag import HandleDragDriver


class BandsOnScreen(HandleDragDriver, unittest.TestCase):
    def dark_in(self, rect):
        """The pixels of a rectangle that are neither the presented window's colour nor red: the bands."""
        img = orvui.grab(rect)
        return img.width * img.height - near_count(img, BACKGROUND) - near_count(img, RED)

    def drawn_in(self, rect):
        """The pixels of a rectangle that are not the presented window's colour."""
        img = orvui.grab(rect)
        return img.width * img.height - near_count(img, BACKGROUND)

    def piece_shows(self, start, end, what):
        """Waits until the middle third of the piece from start to end shows a band's pixels (in the drawing colour
        while presenting)."""
        x0, y0 = start[0] + (end[0] - start[0]) // 3, start[1] + (end[1] - start[1]) // 3
        x1, y1 = start[0] + 2 * (end[0] - start[0]) // 3, start[1] + 2 * (end[1] - start[1]) // 3
        rect = (min(x0, x1) - 3, min(y0, y1) - 3, abs(x1 - x0) + 7, abs(y1 - y0) + 7)
        orvui.wait_until(lambda: self.drawn_in(rect) > 10, 10, what)

    def test_bands_while_presenting_and_on_a_held_picture(self):
        self.start_annotating(by_button=True)
        self.polyline_pieces_follow_the_pointer()
        self.band_over_a_shape_undone_under_it()

    def polyline_pieces_follow_the_pointer(self):
        self.press("Polyline")
        a, b, c = self.at(120, 260), self.at(420, 300), self.at(300, 520)
        area = (a[0] - 20, a[1] - 20, b[0] - a[0] + 40, c[1] - a[1] + 40)
        self.assertEqual(self.drawn_in(area), 0)

        orvui.click_at(*a)
        for i in range(1, 21):
            orvui.move_to(a[0] + (b[0] - a[0]) * i // 20, a[1] + (b[1] - a[1]) * i // 20)
        self.piece_shows(a, b, "the first piece, from the first click to the pointer")
        self.shot("bands-polyline-first-piece.png", self.mons["DUMMY1"])

        orvui.click_at(*b)
        for i in range(1, 21):
            orvui.move_to(b[0] + (c[0] - b[0]) * i // 20, b[1] + (c[1] - b[1]) * i // 20)
        self.piece_shows(b, c, "the second piece")
        time.sleep(0.6)  # the double click that follows is not taken with the click at b
        orvui._xdotool("click", "--repeat", 2, "--delay", 80, 1)
        self.park()
        self.line_at(a, b, "the polyline's first piece in red")
        self.line_at(b, c, "the polyline's second piece in red")
        self.shot("bands-polyline-drawn.png", self.mons["DUMMY1"])
        self.press("Undo")
        orvui.wait_until(lambda: self.drawn_in(area) == 0, 10, "the polyline undone, nothing left of its pieces")

    def band_over_a_shape_undone_under_it(self):
        orvui.key("ctrl+shift+9")  # pause: the picture holds
        time.sleep(1.0)
        x, y, w, h = self.FRAME
        area = (self.at(x - 40, y - 40)[0], self.at(x - 40, y - 40)[1], w + 160, h + 160)
        self.assertEqual(self.dark_in(area), 0)
        before = orvui.settled_grab(area)
        self.press("Rectangle")
        self.drag(self.at(x, y), self.at(x + w, y + h))
        self.frame_at(self.FRAME, "drawn")
        self.press("Select")
        time.sleep(0.6)  # the press that follows is no double click

        start, middle, end = self.at(x - 30, y - 30), self.at(x + w // 2, y + h // 2), self.at(x + w + 60, y + h + 60)
        # The band's right edge at the middle runs down through the rectangle's inside.
        edge = (middle[0] - 3, start[1] + 40, 7, middle[1] - start[1] - 50)
        orvui.move_to(*start)
        orvui._xdotool("mousedown", 1)
        try:
            for i in range(1, 21):
                orvui._xdotool("mousemove", start[0] + (middle[0] - start[0]) * i // 20,
                               start[1] + (middle[1] - start[1]) * i // 20)
                time.sleep(0.01)
            orvui.wait_until(lambda: self.dark_in(edge) > 20, 10, "the select band's right edge")
            self.shot("bands-select-band.png", self.mons["DUMMY1"])
            orvui._xdotool("key", "ctrl+z")
            orvui.wait_until(lambda: self.red_in(area) == 0, 10, "the rectangle undone under the band")
            orvui.wait_until(lambda: self.dark_in(edge) > 20, 10, "the band still whole after the undo")
            for i in range(1, 21):
                orvui._xdotool("mousemove", middle[0] + (end[0] - middle[0]) * i // 20,
                               middle[1] + (end[1] - middle[1]) * i // 20)
                time.sleep(0.01)
            # Where the band was before the move nothing of it is left.
            orvui.wait_until(lambda: self.dark_in(edge) == 0, 10, "nothing of the band where it was before the move")
            self.shot("bands-select-band-moved-on.png", self.mons["DUMMY1"])
        finally:
            orvui._xdotool("mouseup", 1)
        self.park()
        orvui.wait_until(lambda: changed(before, orvui.grab(area)) == 0, 10,
                         "the place as before the rectangle, nothing of the band")
        self.shot("bands-select-band-released.png", self.mons["DUMMY1"])
        orvui.key("ctrl+shift+9")  # presenting again


if __name__ == "__main__":
    orvui.main()
