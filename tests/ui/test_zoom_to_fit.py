"""A small area presented and zoomed to fit: Area in the controller's panel, the red frame's top-left corner dragged
in until the area is 40 x 40 pixels, a small window in the middle of it (inside a larger window of another
colour, so that the area's edges show that colour), Start Presenting, then "Fit Screen" on the tool bar. On the
audience monitor the picture fills the monitor's height, centred across, at the scale of the fit: the whole area
shows, and the small window shows with all four of its sides, each at the place the scale puts it. A screenshot of
the audience monitor goes to ORV_OUT."""

import os
import re
import unittest

import orvui
from controller_presenter_road import bring_back, button, red_box, status
from test_view_background import in_view

from Xlib import X

OUT = os.environ.get("ORV_OUT", ".")
EDGE = (0xe0, 0xa0, 0x20)   # the window around the area
PROBE = (0x10, 0x60, 0xd0)  # the small window in the middle of the area
SIDE = 40                   # the area's width and height
MARGIN = 10                 # the small window's distance from the area's edges


def near(p, rgb, tolerance=12):
    return all(abs(a - b) <= tolerance for a, b in zip(p, rgb))


def box_of(img, origin, colours):
    """(left, top, right, bottom), right and bottom exclusive, on the screen of the pixels near any of the colours."""
    px = img.load()
    xs, ys = [], []
    for y in range(img.height):
        for x in range(img.width):
            p = px[x, y]
            if any(near(p, c) for c in colours):
                xs.append(x)
                ys.append(y)
    if not xs:
        return None
    return origin[0] + min(xs), origin[1] + min(ys), origin[0] + max(xs) + 1, origin[1] + max(ys) + 1


def area_of(app):
    """The area (left, top, right, bottom; right and bottom exclusive) the status text names."""
    numbers = [int(n) for n in re.findall(r"-?\d+", status(app))]
    assert len(numbers) >= 4, "no area in the status text %r" % status(app)
    return tuple(numbers[-4:])


class SmallWindow:
    """A window of one colour with a child window of another colour inside it. Both lie exactly where they are put:
    the window manager leaves an override-redirect window alone."""

    def __init__(self, outer, inner):
        d = orvui._x()
        screen = d.screen()

        def pixel(rgb):
            return screen.default_colormap.alloc_color(*(c * 257 for c in rgb)).pixel

        x, y, w, h = outer
        self.outer = screen.root.create_window(x, y, w, h, 0, screen.root_depth, X.InputOutput, X.CopyFromParent,
                                               background_pixel=pixel(EDGE), override_redirect=True)
        x, y, w, h = inner
        self.inner = self.outer.create_window(x, y, w, h, 0, screen.root_depth, X.InputOutput, X.CopyFromParent,
                                              background_pixel=pixel(PROBE))
        self.inner.map()
        self.outer.map()
        d.sync()

    def inner_rect(self):
        """The child's rectangle on the screen (left, top, right, bottom)."""
        d = orvui._x()
        pos = d.screen().root.translate_coords(self.inner, 0, 0)
        geo = self.inner.get_geometry()
        return pos.x, pos.y, pos.x + geo.width, pos.y + geo.height

    def close(self):
        self.outer.destroy()
        orvui._x().sync()


class ZoomToFit(unittest.TestCase):
    def test_a_small_area_fitted_shows_whole_on_the_audience_monitor(self):
        profile = orvui.Profile()
        presenting = orvui.monitors()["DUMMY0"]
        audience = orvui.monitors()["DUMMY1"]
        controller = orvui.start("ORVControl", profile)
        probe = None
        try:
            app = orvui.app("ORVControl")
            window = orvui.window_of(button(app, "Start Presenting"))

            # Area: the red frame on the presenting monitor; its bottom-right corner square dragged in until the
            # area is SIDE x SIDE.
            bring_back(window, presenting)
            orvui.click(button(app, "Area"))
            orvui.wait_until(lambda: red_box(presenting), what="the area's red brackets")
            orvui.wait_until(lambda: "Select Area" in status(app), what="the status text Select Area")
            left, top, right, bottom = area_of(app)
            corner = (left - 4, top - 4)  # inside the top-left corner square, just outside the area
            orvui.drag(corner, (corner[0] + (right - left - SIDE), corner[1] + (bottom - top - SIDE)), steps=30)
            orvui.wait_until(lambda: (lambda a: a[2] - a[0] == SIDE and a[3] - a[1] == SIDE)(area_of(app)),
                             what="a %d x %d area in the status text: %r" % (SIDE, SIDE, status(app)))
            area = area_of(app)

            # A window around the area and its child in the middle of it, MARGIN pixels from each edge.
            outer = (area[0] - 60, area[1] - 60, SIDE + 120, SIDE + 120)
            probe = SmallWindow(outer, (60 + MARGIN, 60 + MARGIN, SIDE - 2 * MARGIN, SIDE - 2 * MARGIN))
            inner = orvui.wait_until(
                lambda: (lambda r: r if r[0] - area[0] == MARGIN and r[1] - area[1] == MARGIN else None)(
                    probe.inner_rect()), what="the small window in the middle of the area")

            orvui.click(in_view(app, window, presenting, "Start Presenting", None))
            orvui.wait_until(lambda: "Now Presenting" in status(app), what="the status text Now Presenting")
            orvui.click(in_view(app, window, presenting, "Fit Screen", None))
            orvui.move_to(presenting[0] + presenting[2] // 2, presenting[1] + presenting[3] - 5)  # off the audience

            # The fit: the area's height fills the monitor's, its width scaled alike and centred across.
            scale = min(audience[2] / SIDE, audience[3] / SIDE)
            size = int(SIDE * scale)
            expected = (audience[0] + (audience[2] - size) // 2, audience[1] + (audience[3] - size) // 2)
            expected = expected + (expected[0] + size, expected[1] + size)
            placed = tuple(expected[i % 2] + round((inner[i] - area[i % 2]) * scale) for i in range(4))
            seen = {}

            def fitted():
                img = orvui.grab(audience)
                seen["picture"] = box_of(img, audience, (EDGE, PROBE))
                seen["window"] = box_of(img, audience, (PROBE,))
                return seen["picture"] and seen["window"] and \
                    all(abs(a - b) <= 2 for a, b in zip(seen["picture"], expected)) and \
                    all(abs(a - b) <= 2 for a, b in zip(seen["window"], placed))
            try:
                orvui.wait_until(fitted, 20, "the area fitted")
            except AssertionError:
                self.fail("the area fitted: picture %r (expected %r), small window %r (expected %r)" %
                          (seen.get("picture"), expected, seen.get("window"), placed))
            finally:
                orvui.screenshot(os.path.join(OUT, "zoom-to-fit-small-area.png"), audience)

            # All four sides of the small window show, with the area's own colour beyond each of them.
            img = orvui.grab(audience)
            w_left, w_top, w_right, w_bottom = (seen["window"][0] - audience[0], seen["window"][1] - audience[1],
                                                seen["window"][2] - audience[0], seen["window"][3] - audience[1])
            mid_x, mid_y = (w_left + w_right) // 2, (w_top + w_bottom) // 2
            gap = int(MARGIN * scale) // 2
            for name, (x, y) in (("left", (w_left - gap, mid_y)), ("top", (mid_x, w_top - gap)),
                                 ("right", (w_right - 1 + gap, mid_y)), ("bottom", (mid_x, w_bottom - 1 + gap))):
                self.assertTrue(near(img.getpixel((x, y)), EDGE), "the area beyond the %s side: %r at %r" %
                                (name, img.getpixel((x, y)), (x, y)))
            orvui.key("ctrl+shift+0")
        except AssertionError:
            orvui.screenshot(os.path.join(OUT, "zoom-to-fit-failure.png"))
            raise
        finally:
            orvui.stop(controller)
            for pid in orvui.pids_in_profile("ORVViewer", profile):
                os.kill(pid, 9)
            if probe:
                probe.close()
            profile.cleanup()


if __name__ == "__main__":
    orvui.main()
