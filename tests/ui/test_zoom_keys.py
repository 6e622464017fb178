"""The zoom keys on the audience monitor, as a presenter presses them: a red rectangle drawn from the "Drawing Tools"
pane, then Ctrl with the numeric keypad's plus: the picture zooms in by a quarter (the rectangle's red frame a quarter
larger), Ctrl with the keypad's minus brings it back as it was. Ctrl with the main keyboard's = and - do the same (they
act at the key's release, Ctrl still held). Screenshots of each step go to ORV_OUT."""

import time
import unittest

import orvui
from test_drawing_pane import RED
from test_tool_after_handle_drag import HandleDragDriver


class ZoomKeys(HandleDragDriver, unittest.TestCase):
    def red_box(self):
        """The bounds of the red pixels on the audience monitor, left of the pane: (left, top, right, bottom)."""
        ax, ay, aw, ah = self.mons["DUMMY1"]
        img = orvui.grab((ax, ay + 150, aw - 300, ah - 150))
        w, h = img.size
        xs, ys = [], []
        px = img.load()
        for y in range(0, h, 2):
            for x in range(0, w, 2):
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

    def zoomed(self, key, before, factor, what):
        """Presses Ctrl with the key, the pointer at the frame's top-left corner (the zoom keeps the picture's point
        under the pointer where it is); waits until the red frame's width is factor times what it was."""
        orvui.move_to(*self.at(self.FRAME[0] - 10, self.FRAME[1] - 10))
        self.press_with_ctrl(key)
        width = before[2] - before[0]

        def at_scale():
            box = self.red_box()
            return box if box and abs((box[2] - box[0]) - width * factor) <= 4 else None
        return orvui.wait_until(at_scale, 10, what)

    def test_ctrl_with_the_keypads_and_the_main_keyboards_plus_and_minus_zoom(self):
        self.start_annotating(by_button=True)
        x, y, w, h = self.FRAME
        self.press("Rectangle")
        self.drag(self.at(x, y), self.at(x + w, y + h))
        self.frame_at(self.FRAME, "drawn")
        at_100 = orvui.wait_until(self.red_box, 10, "the red frame")
        self.shot("zoom-keys-100.png", self.mons["DUMMY1"])

        for plus, minus, keys in (("KP_Add", "KP_Subtract", "keypad"), ("equal", "minus", "main keyboard")):
            with self.subTest(keys=keys):
                self.zoomed(plus, at_100, 1.25, f"the frame a quarter larger after Ctrl with the {keys}'s plus")
                self.shot(f"zoom-keys-{keys.replace(' ', '-')}-125.png", self.mons["DUMMY1"])
                back = self.zoomed(minus, at_100, 1.0, f"the frame as drawn after Ctrl with the {keys}'s minus")
                self.assertLessEqual(max(abs(a - b) for a, b in zip(back, at_100)), 2)


if __name__ == "__main__":
    orvui.main()
