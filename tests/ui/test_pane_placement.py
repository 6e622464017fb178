"""Start after Start, the viewer's windows stand where the program believes they are: the presenting window over the
audience monitor and the Drawing Tools pane where it shows there (the rectangles the accessibility bus reports are the
X windows' own), and a drop-down of the pane (Line or Pen Color), opened with the pointer where the pane shows, drops
down from the pane. Presenting starts and stops with the controller's hot keys, as a presenter does."""

import re
import subprocess
import unittest

import orvui

PROBE = (0x30, 0x90, 0x50)
STARTS = 20


def shown_window(*query):
    """(x, y, w, h) of the viewer's visible window that xdotool finds by the query, as the X server has it (what the
    screen shows), or None while it is unmapped."""
    ids = subprocess.run(["xdotool", "search", "--onlyvisible", *query], capture_output=True, text=True).stdout.split()
    return orvui.window_rect(int(ids[0])) if len(ids) == 1 else None


class PanePlacement(unittest.TestCase):
    def setUp(self):
        self.seen = []

    def believed_where_shown(self, acc, shown, where):
        """Waits until the window of the control is on the bus where the X server shows it, on the audience
        monitor; answers that rectangle."""
        def same():
            believed, actual = orvui.extents(orvui.window_of(acc)), shown()
            self.seen[:] = [believed, actual]
            return actual if actual == believed and orvui._inside(*orvui.centre(actual), self.audience) else None
        try:
            return orvui.wait_until(same, 10, where)
        except AssertionError as e:
            orvui.screenshot("pane-placement-failure.png")
            raise AssertionError(f"{e}; believed at {self.seen[0]}, shown at {self.seen[1]}") from None

    def open_popup(self, viewer):
        for menu in orvui.find_all(viewer, None, "popup menu"):
            if orvui.extents(menu)[2] > 0:
                return menu
        return None

    def test_the_pane_and_its_drop_downs_stand_where_they_show_start_after_start(self):
        with orvui.annotating(PROBE, "PlacementProbe") as (viewer, audience):
            self.audience = audience
            title = orvui.find(viewer, "Drawing Tools", "label", timeout=30)
            for start in range(1, STARTS + 1):
                where = f"start {start}"
                if start > 1:
                    # Stop, and Start again: the pane comes back with the presenting window.
                    orvui.key("ctrl+shift+0")
                    orvui.wait_until(lambda: not orvui.find_all(viewer, "Drawing Tools", "label"), 20,
                                     f"the pane gone at stop {start - 1}")
                    orvui.key("ctrl+shift+9")
                    title = orvui.find(viewer, "Drawing Tools", "label", timeout=30)
                    orvui.wait_until(lambda: orvui.colour_share(orvui.grab(audience), PROBE) > 0.3, 20,
                                     f"the probe window presented at {where}")
                # The presenting window covers the audience monitor, and the bus says so.
                frame = orvui.find(viewer, "Orvanta", None, timeout=30)
                self.believed_where_shown(frame, lambda: shown_window("--classname", "^orvanta$"),
                                          f"the presenting window at {where}")
                self.assertEqual(orvui.extents(frame), audience, f"the presenting window at {where}")
                pane = self.believed_where_shown(title, lambda: shown_window("--name", "^Drawing Tools$"),
                                                 f"the pane at {where}")

                # A drop-down opened with the pointer on the button the screen shows drops down from it.
                name = ("Line", "Pen Color")[start % 2]
                button = orvui.push_button(viewer, name)
                bx, by, bw, bh = orvui.settled(button)
                self.assertTrue(orvui._inside(*orvui.centre((bx, by, bw, bh)), pane), f"{name} inside the pane")
                orvui.click_at(bx + bw - 4, by + bh // 2)
                menu = orvui.wait_until(lambda: self.open_popup(viewer), 10, f"the drop-down of {name} at {where}")
                mx, my, mw, mh = orvui.settled(menu)
                if start == 1:
                    orvui.screenshot("pane-placement-drop-down.png", audience)
                self.assertTrue(orvui._inside(mx + 2, my + 2, audience) and bx - mw <= mx <= bx + bw and
                                by <= my <= by + bh + 10,
                                f"the drop-down of {name} at {(mx, my, mw, mh)}, its button at {(bx, by, bw, bh)}, "
                                f"at {where}")
                orvui.key("Escape")
                orvui.wait_until(lambda: self.open_popup(viewer) is None, 10, f"the drop-down of {name} closed")
            orvui.key("ctrl+shift+0")


if __name__ == "__main__":
    orvui.main()
