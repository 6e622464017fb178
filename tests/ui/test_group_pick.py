"""A pen colour picked from the "Drawing Tools" pane for a selected group shows on the audience monitor: the
controller presents the presenting monitor (covered by a plain window of one colour), Annotate brings up the pane, a
program offers a group (a red rectangle, and a group holding a red ellipse) on the clipboard, Select and Ctrl+V paste
it on the audience monitor (the pasted group stays selected), and green picked from the pane's Pen Color drop-down
turns the red of both members green on the screen. A screenshot of the audience monitor before and after the pick
goes to ORV_OUT."""

import os
import tempfile
import unittest

import orvui
from test_drawing_pane import GREEN, RED, PaneDriver, near_count


class GroupPick(PaneDriver, unittest.TestCase):
    def test_pen_colour_from_the_pane_shows_on_the_members_of_a_pasted_group(self):
        self.start_annotating()
        ready = os.path.join(tempfile.mkdtemp(prefix="orv-group-"), "offered")
        offer = orvui.start("group_record_offer", self.profile, ready)
        try:
            orvui.wait_until(lambda: os.path.exists(ready), 20, "the group offered on the clipboard")
            audience = self.mons["DUMMY1"]
            self.press("Select")
            orvui.key("ctrl+v")

            def red_shown():
                img = orvui.grab(audience)
                return img if near_count(img, RED) > 400 else None
            pasted = orvui.wait_until(red_shown, 15, "the pasted group's red members on the audience monitor")
            red_before = near_count(pasted, RED)
            green_before = near_count(pasted, GREEN)
            self.shot("group-pasted.png", audience)

            # Green from the Pen Color drop-down: the colour grid's 18-pixel swatches, 2 apart, 4 from its edge;
            # green is the fourth of the first row.
            menu = self.open_drop_down("Pen Color")
            gx, gy, gw, gh = orvui.extents(orvui.find(menu, "", "menu item"))
            orvui.click_at(gx + 4 + 3 * 20 + 9, gy + 4 + 9)
            orvui.wait_until(lambda: self.open_popup() is None, 10, "the colour drop-down closed by the pick")
            self.park()

            # Both members, the one at the top of the group and the one in the group within it, turn green.
            def recoloured():
                img = orvui.grab(audience)
                red, green = near_count(img, RED), near_count(img, GREEN)
                return img if red < red_before // 10 and green - green_before > red_before // 2 else None
            after = orvui.wait_until(recoloured, 10, "the group's members green on the audience monitor")
            self.shot("group-recoloured.png", audience)
            self.assertIsNotNone(after)
        finally:
            orvui.stop(offer)


if __name__ == "__main__":
    orvui.main()
