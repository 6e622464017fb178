"""The pointer picture chooser of the preferences as the presenter meets it: File -> Program Preferences..., the
Cursor page, a click on the "Graphics" picture opens the chooser below it, with the pictures of the pointer folder on
the accessibility bus and on screen, the picture in use marked. A click on another picture takes it; the arrows and
Enter take one with the keyboard, Esc closes the chooser taking nothing; after OK the preferences opened again mark the
picture taken. A screenshot of the open chooser goes to ORV_OUT."""

import os
import re
import unittest

import orvui
from controller_presenter_road import button
from test_view_background import in_view

OUT = os.environ.get("ORV_OUT", ".")


def pictures(app):
    """The chooser's list and its items, once the chooser shows."""
    chooser = orvui.find(app, "Graphics", "list")
    items = orvui.wait_until(lambda: orvui.find_all(chooser, None, "list item"), what="the chooser's pictures")
    return chooser, items


def selected(items):
    return [i for i in items if i.getState().contains(orvui.pyatspi.STATE_SELECTED)]


def marked_on_screen(item):
    """The cell's left edge, halfway down, is the dark line of the mark (the cell is filled edge to edge otherwise)."""
    x, y, w, h = orvui.extents(item)
    r, g, b = orvui.grab((x, y + h // 2, 1, 1)).getpixel((0, 0))
    return r + g + b < 3 * 64


def swatch_pixels(swatch):
    return list(orvui.grab(orvui.extents(swatch)).getdata())


class PointerPictureChooser(unittest.TestCase):
    def setUp(self):
        self.profile = orvui.Profile()
        self.controller = orvui.start("ORVControl", self.profile)
        self.app = orvui.app("ORVControl")
        self.presenting = orvui.monitors()["DUMMY0"]
        self.window = orvui.window_of(button(self.app, "Start Presenting"))

    def tearDown(self):
        orvui.stop(self.controller)
        for pid in orvui.pids_in_profile("ORVViewer", self.profile):
            os.kill(pid, 9)
        self.profile.cleanup()

    def open_cursor_page(self):
        orvui.click(in_view(self.app, self.window, self.presenting, "File"))
        orvui.click(orvui.find(self.app, re.compile(r"^Program Preferences"), "menu item"))
        sheet = orvui.find(self.app, "Program Preferences", "dialog")
        orvui.click(orvui.find(sheet, "Cursor", "page tab"))
        swatch = orvui.find(sheet, "Graphics", "push button")
        orvui.check_not_blank(swatch)
        return sheet, swatch

    def open_chooser(self, swatch):
        orvui.click(swatch)
        chooser, items = pictures(self.app)
        rect = orvui.check_not_blank(chooser)
        sx, sy, sw, sh = orvui.extents(swatch)
        self.assertEqual((rect[0], rect[1]), (sx, sy + sh), "the chooser opens below the picture")
        for item in items:
            orvui.check_on_screen(item)
        return chooser, items

    def closed(self):
        return not orvui.find_all(self.app, "Graphics", "list")

    def test_pictures_shown_marked_and_chosen_by_pointer_and_keyboard(self):
        try:
            sheet, swatch = self.open_cursor_page()
            first = swatch_pixels(swatch)

            # The chooser shows the five pictures of the pointer folder, the one in use marked.
            chooser, items = self.open_chooser(swatch)
            names = [orvui._name(i) for i in items]
            self.assertEqual(sorted(names), ["arrow-blue-0", "arrow-red-0", "hand-0", "star", "target"])
            marked = selected(items)
            self.assertEqual(len(marked), 1, "one picture marked")
            self.assertTrue(marked_on_screen(marked[0]), "the picture in use is marked on screen")
            self.assertFalse(any(marked_on_screen(i) for i in items if i is not marked[0]))
            sheet_rect = orvui.extents(orvui.window_of(sheet))
            cx, cy, cw, ch = orvui.extents(chooser)
            left, top = min(sheet_rect[0], cx), min(sheet_rect[1], cy)
            right = max(sheet_rect[0] + sheet_rect[2], cx + cw)
            bottom = max(sheet_rect[1] + sheet_rect[3], cy + ch)
            orvui.screenshot("preferences-cursor-chooser.png", (left, top, right - left, bottom - top))

            # A click on another picture takes it: the chooser closes and the Graphics picture shows it.
            star = next(i for i in items if orvui._name(i) == "star")
            self.assertIsNot(star, marked[0], "the fresh profile's picture is not the star")
            orvui.click(star)
            orvui.wait_until(self.closed, what="the chooser to close")
            orvui.wait_until(lambda: swatch_pixels(swatch) != first, what="the Graphics picture to show the star")
            with_star = swatch_pixels(swatch)

            # Opened again, the star is marked; Right and Enter take the next picture.
            chooser, items = self.open_chooser(swatch)
            order = [orvui._name(i) for i in items]
            self.assertEqual([orvui._name(i) for i in selected(items)], ["star"])
            orvui.key("Right")
            following = order[(order.index("star") + 1) % len(order)]
            orvui.wait_until(lambda: [orvui._name(i) for i in selected(items)] == [following],
                             what="the selection on %s" % following)
            self.assertTrue(marked_on_screen(items[order.index(following)]))
            orvui.key("Return")
            orvui.wait_until(self.closed, what="the chooser to close on Enter")
            orvui.wait_until(lambda: swatch_pixels(swatch) not in (with_star, first),
                             what="the Graphics picture to show %s" % following)
            taken = swatch_pixels(swatch)

            # Esc closes it taking nothing, whatever the arrows selected.
            self.open_chooser(swatch)
            orvui.key("Left")
            orvui.key("Escape")
            orvui.wait_until(self.closed, what="the chooser to close on Esc")
            self.assertEqual(swatch_pixels(swatch), taken, "Esc takes nothing")
            self.assertTrue(orvui.find_all(self.app, "Program Preferences", "dialog"), "Esc keeps the sheet open")

            # OK keeps it: the preferences opened again mark the picture taken.
            orvui.click(orvui.find(sheet, "OK", "push button"))
            orvui.wait_until(lambda: not orvui.find_all(self.app, "Program Preferences", "dialog"),
                             what="the sheet to close")
            sheet, swatch = self.open_cursor_page()
            self.assertEqual(swatch_pixels(swatch), taken)
            chooser, items = self.open_chooser(swatch)
            self.assertEqual([orvui._name(i) for i in selected(items)], [following])
            orvui.key("Escape")
            orvui.wait_until(self.closed, what="the chooser to close")
            orvui.click(orvui.find(sheet, "Cancel", "push button"))
        except AssertionError:
            orvui.screenshot(os.path.join(OUT, "pointer-chooser-failure.png"))
            raise


if __name__ == "__main__":
    orvui.main()
