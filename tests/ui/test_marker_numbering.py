"""Restart Numbering keeps the Numbers tool, as the presenter uses it: Numbers armed from the "Drawing Tools" pane with
the pointer, two markers put with clicks on the audience monitor ("1" and "2"), Restart Numbering chosen from the
Numbers drop-down with the pointer, then a click on an empty place of the audience monitor puts a marker there, and
it shows the first marker's label again ("1", the same pixels as the first marker, not as the second). Esc in the
open Numbers drop-down closes it. Screenshots
of the pane's drop-down and of the audience monitor go to ORV_OUT."""

import time
import unittest

import orvui

PROBE = (0xd0, 0xd8, 0xe0)
RED = (255, 0, 0)
# A marker is 36 x 36 around the click; the grab around a click holds it with a margin.
AROUND = 30


def near_count(img, rgb, tolerance=40):
    return sum(1 for p in img.getdata() if all(abs(a - b) <= tolerance for a, b in zip(p, rgb)))


def around(point):
    return (point[0] - AROUND, point[1] - AROUND, 2 * AROUND, 2 * AROUND)


class MarkerNumbering(unittest.TestCase):
    def park(self):
        ax, ay, aw, ah = self.audience
        orvui.move_to(ax + aw - 3, ay + ah - 3)
        time.sleep(0.3)

    def put_marker(self, point, what):
        """Clicks the place and waits until a red marker shows there; answers its pixels."""
        before = orvui.grab(around(point))
        self.assertLess(near_count(before, RED), 10, f"{what}: the place is empty")
        orvui.click_at(*point)
        self.park()
        return orvui.wait_until(
            lambda: (lambda img: img if near_count(img, RED) > 400 else None)(orvui.grab(around(point))),
            10, f"the marker {what}")

    def arm_numbers(self, viewer):
        """Arms Numbers with the pointer; answers the button's place."""
        orvui.find(viewer, "Drawing Tools", "label", timeout=15)
        numbers = orvui.find(viewer, "Numbers", "push button")
        orvui.check_not_blank(numbers)
        nx, ny, nw, nh = orvui.settled(numbers)
        orvui.check_on_screen(numbers)
        # The button's own part (left of its drop-down arrow) arms the tool.
        orvui.click_at(nx + nh // 2, ny + nh // 2)
        self.park()
        return nx, ny, nw, nh

    def test_restart_numbering_keeps_the_numbers_tool(self):
        with orvui.annotating(PROBE, "NumbersProbe") as (viewer, audience):
            self.audience = audience
            ax, ay, aw, ah = audience
            park, put_marker = self.park, self.put_marker
            nx, ny, nw, nh = self.arm_numbers(viewer)

            places = [(ax + 120, ay + 300), (ax + 220, ay + 300), (ax + 320, ay + 300)]
            first = put_marker(places[0], "1")
            second = put_marker(places[1], "2")
            self.assertNotEqual(list(first.getdata()), list(second.getdata()), "the second marker shows 2")

            # Restart Numbering from the drop-down (the button's right edge), with the pointer.
            orvui.click_at(nx + nw - 4, ny + nh // 2)
            entry = orvui.find(viewer, "Restart Numbering", "menu item")
            rect = orvui.check_on_screen(entry)
            mx, my, mw, mh = orvui.extents(orvui.window_of(entry))
            orvui.screenshot("marker-numbering-drop-down.png", (mx, my, mw, mh))
            orvui.click_at(*orvui.centre(rect))
            orvui.wait_until(lambda: not orvui.find_all(viewer, "Restart Numbering", "menu item"), 10,
                             "the drop-down closed")
            park()

            # The tool is still armed: a click on an empty place puts the next marker, numbered from 1 again.
            third = put_marker(places[2], "after Restart Numbering")
            orvui.screenshot("marker-numbering.png", audience)
            self.assertEqual(list(third.getdata()), list(first.getdata()), "the marker after the restart shows 1")

    def test_esc_in_the_drop_down_closes_it(self):
        """Numbers armed, its drop-down opened with the pointer, Esc pressed on the keyboard: the drop-down closes."""
        with orvui.annotating(PROBE, "NumbersEscProbe") as (viewer, audience):
            self.audience = audience
            nx, ny, nw, nh = self.arm_numbers(viewer)
            orvui.click_at(nx + nw - 4, ny + nh // 2)
            entry = orvui.find(viewer, "Restart Numbering", "menu item")
            orvui.check_on_screen(entry)
            orvui.key("Escape")
            orvui.wait_until(lambda: not orvui.find_all(viewer, "Restart Numbering", "menu item"), 10,
                             "the drop-down closed by Esc")


if __name__ == "__main__":
    orvui.main()
