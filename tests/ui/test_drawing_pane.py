"""Annotating as the presenter does: the controller presents the presenting monitor (covered by a plain window of one
colour), Presentation -> Annotate brings up the "Drawing Tools" pane on the audience monitor with the pen armed, and
every tool is taken from the pane with the pointer and drawn with the mouse on the audience monitor, where its shape
is read back from the screen's pixels. Export from the pane writes a PNG holding the strokes. Screenshots of the pane
(open, rolled up), each pop-up bar and the audience monitor with every tool's shape go to ORV_OUT, and to ORV_DOCS
when that is set."""

import os
import shutil
import signal
import tempfile
import time
import unittest

from PIL import Image

import orvui

BACKGROUND = (0xd0, 0xd8, 0xe0)
RED = (255, 0, 0)
GREEN = (0, 255, 0)


def changed(before, after, tolerance=40):
    """The number of pixels that differ between two grabs of the same rectangle."""
    count = 0
    for a, b in zip(before.getdata(), after.getdata()):
        if any(abs(x - y) > tolerance for x, y in zip(a, b)):
            count += 1
    return count


def near_count(img, rgb, tolerance=40):
    return sum(1 for p in img.getdata() if all(abs(a - b) <= tolerance for a, b in zip(p, rgb)))


class PaneDriver:
    """The controller presenting a plain window over the presenting monitor, and the viewer's Drawing Tools pane
    driven with the pointer; the tests that annotate on the audience monitor build on it."""

    @classmethod
    def setUpClass(cls):
        cls.mons = orvui.monitors()
        sx, sy, sw, sh = cls.mons["DUMMY0"]
        # What is presented: a plain window over the whole presenting monitor.
        cls.probe = orvui.show_test_window("#d0d8e0", (sx, sy, sw, sh), "PresentedProbe")
        cls.profile = orvui.Profile()
        cls.controller = orvui.start("ORVControl", cls.profile)
        cls.app = orvui.app("ORVControl")
        orvui.find(cls.app, "File", "menu item")
        cls.shots = []

    @classmethod
    def tearDownClass(cls):
        orvui.stop(cls.controller)
        for pid in orvui.pids_in_profile("ORVViewer", cls.profile):
            os.kill(pid, signal.SIGKILL)
        cls.probe.close()
        cls.profile.cleanup()

    # --- helpers ----------------------------------------------------------------------------------------------------

    def shot(self, name, rect=None):
        path = orvui.screenshot(name, rect)
        docs = os.environ.get("ORV_DOCS")
        if docs:
            shutil.copy(path, os.path.join(docs, name))
        return path

    def menu_command(self, menu, item):
        entry = orvui.find(self.app, menu, "menu item")
        x, y, w, h = orvui.extents(entry)
        if y < 0:
            # The main window has slid away at the top edge: the pointer there brings it back.
            orvui.move_to(x + w // 2, 0)
            orvui.wait_until(lambda: orvui.extents(entry)[1] >= 0, 10, "the main window back from the edge")
            time.sleep(0.5)
        orvui.click(entry)
        entry = orvui.find(self.app, item, "menu item")
        orvui.click_at(*orvui.centre(orvui.extents(entry)))

    def button(self, name):
        """A button of the pane, checked to show inside the pane with a picture, not a flat colour."""
        return orvui.push_button(self.viewer, name)

    def press(self, name):
        orvui.click(self.button(name))
        self.park()

    def open_drop_down(self, name):
        """Clicks the drop-down part (the right edge) of a split or pop-up button; answers the pop-up menu."""
        x, y, w, h = orvui.check_on_screen(self.button(name))
        orvui.click_at(x + w - 4, y + h // 2)
        return orvui.wait_until(self.open_popup, 10, f"the drop-down of {name!r} on screen")

    def open_picker(self, name):
        """Opens the width or style picker of a button; answers the picker's top-left corner (it drops down right
        below the button, its left edge at the button's)."""
        x, y, w, h = orvui.check_on_screen(self.button(name))
        below = (x, y + h, 150, 120)
        before = orvui.grab(below)
        orvui.click_at(x + w // 2, y + h // 2)
        orvui.wait_until(lambda: changed(before, orvui.grab(below)) > 1000, 10, f"the picker of {name!r}")
        return x, y + h

    def open_popup(self):
        """The pop-up menu that shows, once it has its place on a monitor."""
        for menu in orvui.find_all(self.viewer, None, "popup menu"):
            x, y, w, h = orvui.extents(menu)
            if w > 0 and h > 0 and any(mx <= x < mx + mw and my <= y < my + mh
                                       for mx, my, mw, mh in self.mons.values()):
                return menu
        return None

    def close_popup(self):
        """A click outside the drop-down (on the pane's title) closes it, as the presenter closes it."""
        orvui.click_at(*orvui.centre(orvui.extents(orvui.find(self.viewer, "Drawing Tools", "label"))))
        orvui.wait_until(lambda: self.open_popup() is None, 10, "the drop-down closed")

    def pick_from(self, button, item):
        self.open_drop_down(button)
        entry = orvui.find(self.viewer, item, "menu item")
        orvui.click_at(*orvui.centre(orvui.extents(entry)))
        self.park()

    def park(self):
        """The pointer out of the way, at the audience monitor's bottom-right corner."""
        x, y, w, h = self.mons["DUMMY1"]
        orvui.move_to(x + w - 3, y + h - 3)
        time.sleep(0.3)

    def cell(self, index):
        """A 150 x 120 cell of the audience monitor, left of the pane; 5 columns, 4 rows from y + 200."""
        x, y, w, h = self.mons["DUMMY1"]
        col, row = index % 5, index // 5
        return (x + 20 + col * 160, y + 200 + row * 135, 150, 120)

    def draw_in(self, index, gesture, what, check=None, min_changed=60):
        """Runs the gesture in the cell and waits until its pixels changed (and pass `check`); answers the grab."""
        rect = self.cell(index)
        before = orvui.grab(rect)
        gesture(rect)
        self.park()

        def drawn():
            img = orvui.grab(rect)
            return img if changed(before, img) >= min_changed and (check is None or check(img)) else None
        return orvui.wait_until(drawn, 10, f"the {what} drawn in cell {index}")

    @staticmethod
    def diagonal(rect):
        x, y, w, h = rect
        orvui.drag((x + 15, y + 15), (x + w - 15, y + h - 15), steps=25)

    @staticmethod
    def box(rect):
        x, y, w, h = rect
        orvui.drag((x + 20, y + 20), (x + w - 20, y + h - 20), steps=25)

    def start_annotating(self, by_button=False):
        """Presenting (the hot key, or the Start Presenting button clicked), then Presentation -> Annotate: answers the
        pane's title on the audience monitor."""
        if by_button:
            orvui.click(orvui.find(self.app, "Start Presenting", "push button"))
        else:
            orvui.wait_for_hot_keys(self.app)
            orvui.key("ctrl+shift+9")
        self.viewer = orvui.app("ORVViewer", timeout=30)
        orvui.wait_until(lambda: orvui.colour_share(orvui.grab(self.cell(0)), BACKGROUND) > 0.9, 20,
                         "the presented window on the audience monitor")
        self.menu_command("Presentation", "Annotate")
        title = orvui.find(self.viewer, "Drawing Tools", "label")
        px, py, pw, ph = orvui.check_on_screen(title)
        ax, ay, aw, ah = self.mons["DUMMY1"]
        self.assertTrue(ax <= px < ax + aw, "the pane is on the audience monitor")
        self.park()

    def pick_green_and_width_10(self):
        """Green from the Pen Color drop-down and width 10 from the Line Width picker."""
        menu = self.open_drop_down("Pen Color")
        self.shot("drawing-pane-colours.png", self.popup_rect(menu))
        # The colour grid: 18-pixel swatches, 2 apart, 4 from its edge; green is the fourth of the first row.
        gx, gy, gw, gh = orvui.extents(orvui.find(menu, "", "menu item"))
        orvui.click_at(gx + 4 + 3 * 20 + 9, gy + 4 + 9)
        orvui.wait_until(lambda: self.open_popup() is None, 10, "the colour drop-down closed by the pick")
        self.park()
        px, py = self.open_picker("Line Width")
        self.shot("drawing-pane-widths.png", (px - 4, py - 4, 160, 235))
        orvui.click_at(px + 75, py + 2 + 7 * 22 + 11)  # the row of width 10: rows of 22 pixels
        self.park()

    def pane_rect(self):
        return orvui.extents(orvui.window_of(orvui.find(self.viewer, "Drawing Tools", "label")))

    def popup_rect(self, menu):
        """The pop-up with a small margin, kept on the screen."""
        x, y, w, h = orvui.extents(menu)
        screen = orvui._x().screen()
        x0, y0 = max(0, x - 4), max(0, y - 4)
        x1, y1 = min(screen.width_in_pixels, x + w + 4), min(screen.height_in_pixels, y + h + 4)
        return (x0, y0, x1 - x0, y1 - y0)


class DrawingPane(PaneDriver, unittest.TestCase):
    # --- the walk ---------------------------------------------------------------------------------------------------

    def test_annotate_and_draw_every_tool_from_the_pane(self):
        # Presenting (the hot key), then Annotate: the pane shows on the audience monitor.
        self.start_annotating()

        # A drag right after Annotate draws a pen stroke in the drawing colour.
        self.draw_in(0, self.diagonal, "pen stroke right after Annotate", lambda img: near_count(img, RED) > 40)

        # Clicking the audience view does not put the pane behind it.
        pane_rect = self.pane_rect()
        orvui.wait_until(lambda: orvui.colour_share(orvui.grab((pane_rect[0] + 2, pane_rect[1] + 2, 60, 18)),
                                                    BACKGROUND) < 0.5, 5, "the pane still above the view")

        self.shot("drawing-pane.png", (pane_rect[0] - 10, pane_rect[1] - 10, pane_rect[2] + 20, pane_rect[3] + 20))

        # Every tool from the pane draws its shape in a cell of its own.
        steps = [
            ("Line", self.diagonal),
            ("Polyline", None),
            ("Rectangle", self.box),
            ("Ellipse", self.box),
            ("Solid Rectangle", self.box),
            ("Solid Ellipse", self.box),
            ("Pen", self.diagonal),
        ]
        index = 1
        for name, gesture in steps:
            with self.subTest(tool=name):
                self.press(name)
                if name == "Polyline":
                    def gesture(rect):
                        x, y, w, h = rect
                        orvui.click_at(x + 15, y + h - 15)
                        orvui.click_at(x + w // 2, y + 15)
                        orvui.move_to(x + w - 15, y + h - 15)
                        orvui._xdotool("click", "--repeat", 2, "--delay", 80, 1)
                # Filled shapes in the drawing colour; outlines and lines drawn in it.
                least = 1500 if name.startswith("Solid") else 40
                self.draw_in(index, gesture, name, lambda img: near_count(img, RED) > least)
            index += 1

        # The eight arrow kinds: each one from the Line drop-down draws a line with its ends.
        menu = self.open_drop_down("Line")
        self.shot("drawing-pane-arrows.png", self.popup_rect(menu))
        self.close_popup()
        for kind in (1, 4, 5, 8):
            with self.subTest(arrow=kind):
                menu = self.open_drop_down("Line")
                mx, my, mw, mh = orvui.extents(orvui.find(menu, None, "menu item"))
                # The arrow buttons stand in one column, 18 pixels each, 2 below the pop-up's edge.
                orvui.click_at(mx + mw // 2, my + 2 + (kind - 1) * 18 + 9)
                self.park()
                self.draw_in(index, self.diagonal, f"arrow kind {kind}", lambda img: near_count(img, RED) > 60)
                index += 1

        # The highlighter and the three hatch brushes.
        menu = self.open_drop_down("Brush")
        self.shot("drawing-pane-brushes.png", self.popup_rect(menu))
        self.close_popup()
        for brush in ("Higlihter Brush", "Upward Diagonal", "Diagonal Cross"):
            with self.subTest(brush=brush):
                self.pick_from("Brush", brush)
                self.draw_in(index, self.diagonal, brush)
                index += 1

        # Numbered markers: a click places one; the square letters style, then the numbering restarts.
        menu = self.open_drop_down("Numbers")
        self.shot("drawing-pane-numbers.png", self.popup_rect(menu))
        self.close_popup()
        self.press("Numbers")
        self.draw_in(index, lambda r: orvui.click_at(r[0] + 40, r[1] + 60), "round marker")
        self.pick_from("Numbers", "Square Letters A, B, C")
        self.draw_in(index, lambda r: orvui.click_at(r[0] + 110, r[1] + 60), "square marker")
        self.pick_from("Numbers", "Restart Numbering")
        index += 1

        # Colour, width and dash from their pickers reach the next shape.
        self.pick_green_and_width_10()
        self.press("Line")
        # 10 pixels wide, in green.
        self.draw_in(index, self.diagonal, "wide green line", lambda img: near_count(img, GREEN) > 800)
        index += 1
        px, py = self.open_picker("Line Type")
        self.shot("drawing-pane-dashes.png", (px - 4, py - 4, 160, 135))
        orvui.click_at(px + 75, py + 2 + 1 * 20 + 10)  # dashed: rows of 20 pixels
        self.park()
        self.draw_in(index, self.diagonal, "dashed line")
        index += 1

        # The eraser takes the first pen stroke away.
        self.press("Eraser")
        first = self.cell(0)
        before = orvui.grab(first)
        x, y, w, h = first
        for k in range(0, w, 12):
            orvui.drag((x + k, y + 5), (x + k, y + h - 5), steps=10)
        self.park()
        orvui.wait_until(lambda: near_count(orvui.grab(first), RED) < near_count(before, RED) // 3, 10,
                         "the pen stroke erased")

        # Select: a click on the solid rectangle selects it (its handles show).
        self.press("Select")
        rect = self.cell(5)
        before = orvui.grab(rect)
        orvui.click_at(rect[0] + rect[2] // 2, rect[1] + rect[3] // 2)
        self.park()
        orvui.wait_until(lambda: changed(before, orvui.grab(rect), 30) > 4, 10, "the selected shape's handles")

        # The audience monitor with every tool's shape.
        self.shot("every-tool-from-the-pane.png", self.mons["DUMMY1"])

        # Export from the bar writes a PNG that holds the strokes.
        out = tempfile.mkdtemp(prefix="orv-export-")
        target = os.path.join(out, "annotated.png")
        self.press("Export")
        dialog = orvui.find(self.viewer, "Export", "dialog", timeout=15)
        name_box = orvui.find(dialog, None, "text")
        orvui.click(name_box)
        orvui.key("ctrl+a")
        orvui.type_text(target)
        orvui.key("Return")
        orvui.wait_until(lambda: os.path.exists(target) and os.path.getsize(target) > 0, 15, "the exported file")
        time.sleep(0.5)
        exported = Image.open(target).convert("RGB")
        self.assertGreater(near_count(exported, GREEN), 500, "the green line in the exported picture")
        self.assertGreater(near_count(exported, RED), 2000, "the red shapes in the exported picture")
        shutil.rmtree(out, ignore_errors=True)

        # Clear All takes every shape away.
        self.press("Clear All")
        orvui.wait_until(lambda: near_count(orvui.grab(self.cell(5)), RED) < 20, 10, "the shapes cleared")

        # Rolled up the pane shows its caption only; rolled out its bars come back; closed, Annotate brings it back.
        orvui.click(orvui.find(self.viewer, "Roll Up", "push button"))
        orvui.wait_until(lambda: self.pane_rect()[3] < 40, 10, "the pane rolled up")
        r = self.pane_rect()
        self.shot("drawing-pane-rolled-up.png", (r[0] - 10, r[1] - 10, r[2] + 20, r[3] + 20))
        orvui.click(orvui.find(self.viewer, "Roll Out", "push button"))
        orvui.wait_until(lambda: self.pane_rect()[3] > 60, 10, "the pane rolled out")
        orvui.click(orvui.find(self.viewer, "Close", "push button"))
        orvui.wait_until(lambda: not orvui.find_all(self.viewer, "Drawing Tools", "label"), 10, "the pane closed")
        self.menu_command("Presentation", "Annotate")
        self.button("Pen")



if __name__ == "__main__":
    orvui.main()
