"""The Drawing Tools pane names a button when the pointer rests on it, right after Annotate was clicked in the
controller: the controller is then the active window, not the viewer, and the names show all the same."""

import unittest

import orvui

PROBE = (0x10, 0x60, 0xd0)


class PaneToolTips(unittest.TestCase):
    def test_a_pane_button_shows_its_name_while_the_controller_is_the_active_window(self):
        with orvui.annotating(PROBE, "TipProbe") as (viewer, audience):
            for name in ("Polyline", "Export"):
                button = orvui.find(viewer, name, "push button")
                orvui.check_on_screen(button)
                x, y = orvui.centre(orvui.extents(button))
                # Into the button, then at rest on it.
                orvui.move_to(x - 4, y - 4)
                orvui.move_to(x, y)
                tips = orvui.wait_until(lambda: orvui.find_all(viewer, name, "tool tip"), 10,
                                        "the name %r shown by its button" % name)
                orvui.check_on_screen(tips[0])
            orvui.key("ctrl+shift+0")


if __name__ == "__main__":
    orvui.main()
