"""The presenter's pen survives the preferences: green and 10 wide from the Drawing Tools pane, then File -> Program
Preferences... and Cancel on the controller; the Pen taken again from the pane draws a stroke on the audience monitor
that is still green and 10 wide.
Screenshots of the sheet and of the strokes go to ORV_OUT."""

import os
import re
import unittest

import orvui
from test_drawing_pane import GREEN, RED, PaneDriver, near_count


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


if __name__ == "__main__":
    orvui.main()
