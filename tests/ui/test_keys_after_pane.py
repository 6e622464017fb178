"""The keys act on the drawing view again after a command from the "Drawing Tools" pane, without a click on the
view in between: two solid rectangles are drawn from the pane on the audience monitor; the upper one is selected,
dragged away and, with Undo clicked in the pane, put back (selected again), and the Right arrow then moves it; the
lower one is selected, given blue from the Pen Color drop-down's colour grid, and Delete then removes it. Every control
is found by its accessible name and clicked with the pointer, every key pressed through XTest, and the results are
read from the audience monitor's pixels. Screenshots go to ORV_OUT."""

import os
import time
import unittest

import orvui

BACKGROUND = (0xd8, 0xd0, 0xc0)
RED = (255, 0, 0)
BLUE = (0, 0, 255)
# The blue swatch's column in the colour grid.
BLUE_COLUMN = 5
STEPS = 16


def near(p, rgb, tolerance=40):
    return all(abs(a - b) <= tolerance for a, b in zip(p, rgb))


def colour_box(img, origin, rgb):
    """(x, y, w, h) on the screen of the pixels of the colour in a grab taken at origin, or None."""
    xs, ys = [], []
    w = img.width
    for i, p in enumerate(img.getdata()):
        if near(p, rgb):
            xs.append(i % w)
            ys.append(i // w)
    if len(xs) < 50:
        return None
    return origin[0] + min(xs), origin[1] + min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1


class KeysAfterPane(unittest.TestCase):
    def park(self):
        """The pointer out of the way, at the audience monitor's bottom-left corner."""
        x, y, w, h = self.audience
        orvui.move_to(x + 3, y + h - 3)
        time.sleep(0.3)

    def button(self, name):
        return orvui.push_button(self.viewer, name)

    def press(self, name):
        orvui.click(self.button(name))
        self.park()

    def box_in(self, rect, rgb):
        return colour_box(orvui.settled_grab(rect), rect, rgb)

    def wait_box(self, rect, rgb, what, accept=lambda box: box is not None):
        """The box of the colour in rect once accept takes it (None, the colour gone, may be what it waits for)."""
        def found():
            box = colour_box(orvui.grab(rect), rect, rgb)
            return (box,) if accept(box) else None
        return orvui.wait_until(found, 10, what)[0]

    def select(self, rect, rgb):
        """A click on empty picture ends any selection, a click on the shape selects it (its handles show)."""
        ax, ay, aw, ah = self.audience
        orvui.click_at(ax + aw // 2, ay + ah - 60)
        self.park()
        box = self.box_in(rect, rgb)
        before = orvui.settled_grab(rect)
        orvui.click_at(*orvui.centre(box))
        self.park()
        orvui.wait_until(lambda: sum(1 for a, b in zip(before.getdata(), orvui.grab(rect).getdata()) if a != b) > 4,
                         10, "the handles of the selected shape")
        time.sleep(0.6)  # the press that may follow is no double click
        return box

    def shot(self, name):
        orvui.grab(self.audience).save(os.path.join(orvui.OUT, name))

    def test_delete_and_arrows_act_after_pane_commands(self):
        with orvui.annotating(BACKGROUND, "PaneKeysProbe") as (viewer, audience):
            self.viewer, self.audience = viewer, audience
            orvui.find(viewer, "Drawing Tools", "label")
            ax, ay, aw, ah = audience
            # Two areas on the left half, where the pane is not.
            upper = (ax + 40, ay + 150, 360, 200)
            lower = (ax + 40, ay + 420, 360, 200)
            self.park()

            self.press("Solid Rectangle")
            for area in (upper, lower):
                x, y, w, h = area
                orvui.drag((x + 60, y + 60), (x + 160, y + 130), steps=25)
                self.park()
                self.wait_box(area, RED, "the rectangle drawn from the pane")
            self.press("Select")

            # The upper rectangle moved with the pointer, then put back by Undo from the pane: selected again.
            placed = self.select(upper, RED)
            cx, cy = orvui.centre(placed)
            orvui.drag((cx, cy), (cx + 120, cy + 30), steps=25)
            self.park()
            self.wait_box(upper, RED, "the rectangle dragged away", lambda box: box is not None and box != placed)
            self.press("Undo")
            self.wait_box(upper, RED, "the rectangle back by Undo", lambda box: box == placed)
            for _ in range(STEPS):
                orvui.key("Right")
            moved = self.wait_box(upper, RED, "the selected rectangle moved by the Right arrow after Undo in the pane",
                                  lambda box: box is not None and box[0] - placed[0] >= STEPS // 2)
            # One logical unit a key, on the view's scale: no more than the steps, and straight to the right.
            self.assertLessEqual(moved[0] - placed[0], STEPS + 1)
            self.assertLessEqual(abs(moved[1] - placed[1]), 1)
            self.shot("keys-after-pane-undo-arrows.png")

            # The lower rectangle made blue from the colour grid of the Pen Color drop-down, then removed by Delete.
            self.select(lower, RED)
            x, y, w, h = orvui.check_on_screen(self.button("Pen Color"))
            orvui.click_at(x + w - 4, y + h // 2)  # the drop-down part of the split button
            menu = orvui.wait_until(lambda: next((m for m in orvui.find_all(viewer, None, "popup menu")
                                                  if orvui.extents(m)[2] > 0), None), 10, "the colour drop-down")
            # The colour grid is the drop-down's first item, read out without a name: 18-pixel swatches 2 apart, 4
            # from its edge, blue the sixth of the first row.
            gx, gy, gw, gh = orvui.extents(orvui.find(menu, "", "menu item"))
            orvui.click_at(gx + 4 + BLUE_COLUMN * 20 + 9, gy + 4 + 9)
            self.park()
            self.wait_box(lower, BLUE, "the selected rectangle made blue from the colour grid")
            orvui.key("Delete")
            self.wait_box(lower, BLUE, "the selected rectangle removed by Delete after the colour pick",
                          lambda box: box is None)
            self.shot("keys-after-pane-colour-delete.png")


if __name__ == "__main__":
    orvui.main()
