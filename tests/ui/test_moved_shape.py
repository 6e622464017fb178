"""A selected shape moved with the pointer on the audience monitor leaves nothing of its handles where it was: with
"Draw over the shape without drag it" turned off in the preferences, the controller presents the presenting monitor
(covered by a plain window of one colour), a solid rectangle is drawn from the "Drawing Tools" pane and dragged away
with its tool still armed (the tool is armed again: the next drag draws another), then chosen with Select, clicked
and dragged away and back, at 100 % and zoomed out below it (the pane's "Zoom -25%"). A highlighter stroke, whose
band and handles lie beyond its points, is dragged away the same way. Around the old place the audience then sees
the presented window's colour only, as the page repainted whole shows it. Screenshots of the audience monitor after
each move go to ORV_OUT."""

import os
import signal
import time
import unittest

import orvui
from test_draw_over_shapes import set_draw_over

BACKGROUND = (0xd0, 0xd8, 0xe0)
RED = (255, 0, 0)
# Red laid over the background at the highlighter's opacity (125 of 255).
HIGHLIGHTED = tuple((255 * 125 + c * 130) // 255 if i == 0 else (c * 130) // 255 for i, c in enumerate(BACKGROUND))


def near(p, rgb, tolerance):
    return all(abs(a - b) <= tolerance for a, b in zip(p, rgb))


def red_box(img, origin, colour=RED):
    """(x, y, w, h) on the screen of the red pixels (or those of the colour) of a grab taken at origin, or None."""
    xs, ys = [], []
    w = img.width
    for i, p in enumerate(img.getdata()):
        if near(p, colour, 40 if colour == RED else 12):
            xs.append(i % w)
            ys.append(i // w)
    if not xs:
        return None
    return origin[0] + min(xs), origin[1] + min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1


def grown(box, d):
    x, y, w, h = box
    return x - d, y - d, w + 2 * d, h + 2 * d


def inside(px, py, box):
    x, y, w, h = box
    return x <= px < x + w and y <= py < y + h


class MovedShape(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.mons = orvui.monitors()
        sx, sy, sw, sh = cls.mons["DUMMY0"]
        cls.probe = orvui.show_test_window("#d0d8e0", (sx, sy, sw, sh), "PresentedProbe")
        cls.profile = orvui.Profile()
        cls.controller = orvui.start("ORVControl", cls.profile)
        cls.app = orvui.app("ORVControl")
        orvui.find(cls.app, "File", "menu item")

    @classmethod
    def tearDownClass(cls):
        orvui.stop(cls.controller)
        for pid in orvui.pids_in_profile("ORVViewer", cls.profile):
            os.kill(pid, signal.SIGKILL)
        cls.probe.close()
        cls.profile.cleanup()

    def park(self):
        """The pointer out of the way, at the audience monitor's bottom-left corner."""
        x, y, w, h = self.mons["DUMMY1"]
        orvui.move_to(x + 3, y + h - 3)
        time.sleep(0.3)

    def press(self, name):
        orvui.click(orvui.push_button(self.viewer, name))
        self.park()

    def shape_box(self, colour=RED):
        """The shape's place on the audience monitor (left half, where the pane is not)."""
        ax, ay, aw, ah = self.mons["DUMMY1"]
        area = (ax, ay, aw // 2, ah)
        return orvui.wait_until(lambda: red_box(orvui.settled_grab(area), area, colour), 10, "the shape on screen")

    def move_and_check(self, label, offset, select=True, colour=RED, reach=14):
        """Selects the shape of the colour, drags it by the offset and checks the old place; reach is how far beyond
        the shape's pixels its handles go."""
        box = self.shape_box(colour)
        cx, cy = orvui.centre(box)
        if select:
            # A click on empty picture ends any selection; a click on the rectangle then shows its handles.
            ax, ay, aw, ah = self.mons["DUMMY1"]
            orvui.click_at(ax + aw // 2, ay + ah - 100)
            self.park()
            before = orvui.settled_grab(grown(box, reach - 2))
            orvui.click_at(cx, cy)
            self.park()
            orvui.wait_until(lambda: sum(1 for a, b in zip(before.getdata(), orvui.grab(grown(box, reach - 2)).getdata())
                                         if a != b) > 4, 10, f"the handles of the selected shape ({label})")
            time.sleep(0.6)  # the press that follows is no double click
        orvui.drag((cx, cy), (cx + offset[0], cy + offset[1]), steps=25)
        self.park()
        moved = orvui.wait_until(lambda: (lambda b: b if b and b != box else None)(self.shape_box(colour)), 10,
                                 f"the shape at its new place ({label})")
        audience = self.mons["DUMMY1"]
        shot = orvui.settled_grab(audience)
        shot.save(os.path.join(orvui.OUT, f"moved-shape-{label}.png"))
        # Pixels of the shape left at the old place would stretch its box back there.
        self.assertAlmostEqual(moved[0] - box[0], offset[0], delta=3)
        # Around the old place only the presented window's colour, apart from the rectangle and its handles now.
        old_area, new_area = grown(box, reach), grown(moved, reach)
        left = []
        ox, oy = audience[0], audience[1]
        x0, y0, w, h = old_area
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                if inside(x, y, new_area) or not inside(x, y, audience):
                    continue
                p = shot.getpixel((x - ox, y - oy))
                if not near(p, BACKGROUND, 30):
                    left.append((x, y, p))
        self.assertEqual(left[:10], [], f"{len(left)} pixels of the old handles left at {label}")
        return moved

    def test_moved_shape_leaves_no_handles_behind(self):
        # Presenting from the button: a hot key pressed while the controller has just come up is now and then lost.
        orvui.click(orvui.find(self.app, "Start Presenting", "push button"))
        self.viewer = orvui.app("ORVViewer", timeout=30)
        ax, ay, aw, ah = self.mons["DUMMY1"]
        orvui.wait_until(lambda: orvui.colour_share(orvui.grab((ax + 20, ay + 200, 300, 300)), BACKGROUND) > 0.9,
                         20, "the presented window on the audience monitor")
        # A drawing tool's drag moves the shape it starts on only with the draw-over option off.
        set_draw_over(self.app, False)
        entry = orvui.find(self.app, "Presentation", "menu item")
        orvui.bring_into_view(entry)
        orvui.click(entry)
        orvui.click_at(*orvui.centre(orvui.extents(orvui.find(self.app, "Annotate", "menu item"))))
        orvui.find(self.viewer, "Drawing Tools", "label")
        self.park()

        # A solid rectangle drawn from the pane, then the Select tool.
        self.press("Solid Rectangle")
        orvui.drag((ax + 100, ay + 250), (ax + 200, ay + 320), steps=25)
        self.park()
        self.shape_box()

        # Dragged with the tool still armed: the rectangle moves, and the tool is armed again for the next one,
        # which a drag on empty picture (right of the first, below the pane) then draws.
        self.move_and_check("tool-armed", (120, 70), select=False)
        right = (ax + aw // 2 + 160, ay + 420, 200, 150)
        orvui.drag((right[0] + 20, right[1] + 20), (right[0] + 150, right[1] + 110), steps=25)
        self.park()
        orvui.wait_until(lambda: red_box(orvui.grab(right), right), 10, "a second rectangle from the armed tool")
        self.press("Select")

        # At 100 %, away and back.
        self.move_and_check("100-percent", (140, 90))
        self.move_and_check("100-percent-back", (-140, -90))

        # Zoomed out below 100 % from the pane.
        self.press("Zoom -25%")
        time.sleep(0.5)
        self.move_and_check("zoomed-out", (130, 85))
        self.move_and_check("zoomed-out-back", (-131, -83))

        # A highlighter stroke at 100 % again, below the rectangle: its band and its handles lie beyond its points,
        # and all of them leave the old place.
        self.press("Zoom +25%")
        self.press("Brush")
        orvui.drag((ax + 80, ay + 520), (ax + 240, ay + 580), steps=25)
        self.park()
        self.press("Select")
        # The handles sit up to the half-width and 4 more beyond the ends of the band, and reach 3 pixels further.
        self.move_and_check("highlighter", (150, 70), colour=HIGHLIGHTED, reach=22)
        self.move_and_check("highlighter-back", (-150, -70), colour=HIGHLIGHTED, reach=22)


if __name__ == "__main__":
    orvui.main()
