"""The zoom keys on the audience monitor, as a presenter presses them: a red rectangle drawn from the "Drawing Tools"
pane, then Ctrl with the numeric keypad's plus: the picture zooms in by a quarter (the rectangle's red frame a quarter
larger), Ctrl with the keypad's minus brings it back as it was. Ctrl with the main keyboard's = and - do the same (they
act at the key's release, Ctrl still held). Back at 100 % the frame is where it was to the pixel. Scrolled by a step in,
a step in and out again about a point whose position plus the scroll is a multiple of 4 gives the view back to the
pixel; about another point the step in's truncation leaves the view a pixel short on the way back, the frame a pixel
right of and below where it was. Screenshots of each step go to ORV_OUT."""

import time
import unittest

import orvui
from test_drawing_pane import RED
from test_tool_after_handle_drag import HandleDragDriver


class ZoomKeys(HandleDragDriver, unittest.TestCase):
    def red_box(self, step=2, settled=False):
        """The bounds of the red pixels on the audience monitor, left of the pane: (left, top, right, bottom), looking
        at every step-th pixel of every step-th row; settled: with the pointer parked, once the screen is still."""
        ax, ay, aw, ah = self.mons["DUMMY1"]
        rect = (ax, ay + 150, aw - 300, ah - 150)
        if settled:
            self.park()
        img = orvui.settled_grab(rect) if settled else orvui.grab(rect)
        w, h = img.size
        xs, ys = [], []
        px = img.load()
        for y in range(0, h, step):
            for x in range(0, w, step):
                p = px[x, y]
                if all(abs(a - b) <= 40 for a, b in zip(p[:3], RED)):
                    xs.append(x)
                    ys.append(y)
        return (min(xs), min(ys), max(xs), max(ys)) if xs else None

    def press_with_ctrl(self, key):
        orvui._xdotool("keydown", "ctrl")
        time.sleep(0.05)
        orvui._xdotool("keydown", key)
        time.sleep(0.1)
        orvui._xdotool("keyup", key)
        time.sleep(0.05)
        orvui._xdotool("keyup", "ctrl")

    def zoomed(self, key, before, factor, what, point=None):
        """Presses Ctrl with the key, the pointer at the point (monitor relative; by default near the frame's top-left
        corner: the zoom keeps the picture's point under the pointer where it is); waits until the red frame's height
        is factor times what it was (its left edge may lie outside the view)."""
        orvui.move_to(*self.at(*(point or (self.FRAME[0] - 10, self.FRAME[1] - 10))))
        self.press_with_ctrl(key)
        height = before[3] - before[1]

        def at_scale():
            box = self.red_box()
            return box if box and abs((box[3] - box[1]) - height * factor) <= 4 else None
        return orvui.wait_until(at_scale, 10, what)

    def test_ctrl_with_the_keypads_and_the_main_keyboards_plus_and_minus_zoom(self):
        self.start_annotating(by_button=True)
        x, y, w, h = self.FRAME
        self.press("Rectangle")
        self.drag(self.at(x, y), self.at(x + w, y + h))
        self.frame_at(self.FRAME, "drawn")
        at_100 = orvui.wait_until(self.red_box, 10, "the red frame")
        exact_100 = self.red_box(1, settled=True)
        self.shot("zoom-keys-100.png", self.mons["DUMMY1"])

        for plus, minus, keys in (("KP_Add", "KP_Subtract", "keypad"), ("equal", "minus", "main keyboard")):
            with self.subTest(keys=keys):
                self.zoomed(plus, at_100, 1.25, f"the frame a quarter larger after Ctrl with the {keys}'s plus")
                self.shot(f"zoom-keys-{keys.replace(' ', '-')}-125.png", self.mons["DUMMY1"])
                self.zoomed(minus, at_100, 1.0, f"the frame as drawn after Ctrl with the {keys}'s minus")
                self.assertEqual(self.red_box(1, settled=True), exact_100)

        # A step in about (500, 400) scrolls the view to (125, 100) at 125 %; the frame's left edge is out of view.
        self.zoomed("KP_Add", at_100, 1.25, "the frame a quarter larger, the view scrolled", (500, 400))
        for point, shift in (((51, 208), 0), ((50, 210), 1)):
            with self.subTest(point=point):
                scrolled = self.red_box(1, settled=True)
                self.zoomed("KP_Add", at_100, 1.5625, f"the frame at 156 % about {point}", point)
                self.zoomed("KP_Subtract", at_100, 1.25, f"the frame at 125 % again about {point}", point)
                back = self.red_box(1, settled=True)
                self.assertEqual(back[1:], (scrolled[1] + shift, scrolled[2] + shift, scrolled[3] + shift))
        self.shot("zoom-keys-scrolled-125.png", self.mons["DUMMY1"])


if __name__ == "__main__":
    orvui.main()
