"""The presenter's pen survives the preferences: green and 10 wide from the Drawing Tools pane, then File -> Program
Preferences... and Cancel on the controller; the Pen taken again from the pane draws a stroke on the audience monitor
that is still green and 10 wide; and a highlight colour chosen on the sheet's Cursor page shows at once.
Screenshots of the sheet and of the strokes go to ORV_OUT."""

import re
import unittest

from PIL import Image

import orvui
from test_controller_cursor_and_messages import HIGHLIGHT_OPACITY, blend
from test_drawing_pane import BACKGROUND, GREEN, RED, PaneDriver, near_count


class PenThroughPreferences(PaneDriver, unittest.TestCase):
    def test_pen_keeps_its_colour_and_width_after_the_preferences(self):
        self.start_annotating()
        self.pick_green_and_width_10()
        # A diagonal over a 150 x 120 cell: about 1,500 pixels at width 10, under 500 at the first width of 3.
        wide_green = lambda img: near_count(img, GREEN) > 800 and near_count(img, RED) < 20
        self.draw_in(0, self.diagonal, "wide green stroke before the preferences", wide_green)

        self.menu_command("File", re.compile(r"^Program Preferences"))
        sheet = orvui.find(self.app, "Program Preferences", "dialog", timeout=15)
        cancel = orvui.find(sheet, "Cancel", "push button")
        orvui.check_on_screen(cancel)
        self.shot("pen-through-preferences-sheet.png", orvui.window_rect(orvui.window_of(sheet)))
        orvui.click(cancel)
        orvui.wait_until(lambda: not orvui.find_all(self.app, "Program Preferences", "dialog"), 10,
                         "the sheet closed")

        # The pen taken again from the pane is armed from the drawing settings the sheet left.
        self.press("Pen")
        self.draw_in(1, self.diagonal, "wide green stroke after Cancel", wide_green)
        ax, ay, aw, ah = self.mons["DUMMY1"]
        self.shot("pen-through-preferences.png", (ax, ay + 180, 360, 160))

        # What the sheet's Cursor page changes reaches the viewer at once: the highlight spot turns green.
        self.menu_command("Cursor", "Highlight Cursor")
        sx, sy, sw, sh = self.mons["DUMMY0"]

        def spot_in(rgb):
            orvui.move_to(sx + sw // 2, sy + sh // 2)
            img = orvui.grab(self.mons["DUMMY1"])
            small = img.resize((img.width // 4, img.height // 4), Image.NEAREST)
            return near_count(small, blend(BACKGROUND, rgb, HIGHLIGHT_OPACITY), 12) > 40
        orvui.wait_until(lambda: spot_in(RED), 20, "the red highlight spot on the audience monitor")
        self.menu_command("File", re.compile(r"^Program Preferences"))
        sheet = orvui.find(self.app, "Program Preferences", "dialog", timeout=15)
        orvui.click(orvui.find(sheet, "Cursor", "page tab"))
        orvui.click(orvui.find(sheet, "Color", "push button"))
        chooser = orvui.find(self.app, "Select Color", "dialog")
        html = orvui.find(chooser, "HTML:", "text")
        orvui.click(html)
        orvui.key("ctrl+a")
        orvui.type_text("#00ff00")
        orvui.click(orvui.find(chooser, "OK", "push button"))
        orvui.wait_until(lambda: not orvui.find_all(self.app, "Select Color", "dialog"), 10, "the colour dialog closed")
        orvui.click(orvui.find(sheet, "OK", "push button"))
        orvui.wait_until(lambda: spot_in(GREEN), 20, "the green highlight spot on the audience monitor")
        self.shot("pen-through-preferences-highlight.png", self.mons["DUMMY1"])


if __name__ == "__main__":
    orvui.main()
