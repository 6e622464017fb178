"""The view's background colour as the presenter changes it: a small window presented at 100 % leaves room around
the picture on the audience monitor; File -> Program Preferences..., the "Background of the view window" swatch, a
colour typed into the colour dialog, OK and OK: the room around the picture turns to the new colour at once while the
picture stays as it was. Screenshots of the preferences and of the audience monitor go to ORV_OUT."""

import os
import re
import unittest

import orvui
from controller_presenter_road import bring_back, button, find_any, near

OUT = os.environ.get("ORV_OUT", ".")
PROBE = (0x10, 0x60, 0xd0)
BLACK = (0, 0, 0)
CHOSEN = (0x30, 0xc0, 0x50)


def box_of(img, rgb, origin):
    """The bounding box (left, top, right, bottom) in screen coordinates of the pixels near a colour, or None."""
    px = img.load()
    xs, ys = [], []
    for y in range(0, img.height, 2):
        for x in range(0, img.width, 2):
            if near(px[x, y], rgb, 8):
                xs.append(x)
                ys.append(y)
    if not xs:
        return None
    return (origin[0] + min(xs), origin[1] + min(ys), origin[0] + max(xs), origin[1] + max(ys))


def around(audience, picture):
    """The pixels of the audience monitor outside the picture's box, a few pixels clear of its edges."""
    img = orvui.grab(audience)
    px = img.load()
    left, top, right, bottom = (picture[0] - audience[0] - 4, picture[1] - audience[1] - 4,
                                picture[2] - audience[0] + 4, picture[3] - audience[1] + 4)
    return [px[x, y] for y in range(0, img.height, 8) for x in range(0, img.width, 8)
            if not (left <= x <= right and top <= y <= bottom)]


def share_near(pixels, rgb):
    return sum(1 for p in pixels if near(p, rgb, 8)) / float(len(pixels))


def in_view(app, window, presenting, name=None, role="menu item"):
    """A control of the main window once the window is fully in view (it slides to an edge when left alone)."""
    def ready():
        try:
            bring_back(window, presenting)
        except AssertionError:
            return None  # still sliding
        acc = button(app, name) if role is None else orvui.find(app, name, role)
        x, y, w, h = orvui.extents(acc)
        return acc if orvui._inside(x + w // 2, y + h // 2, presenting) else None
    return orvui.wait_until(ready, 20, "%r in view" % (name,))


class ViewBackground(unittest.TestCase):
    def test_background_colour_from_the_preferences_shows_around_the_picture(self):
        profile = orvui.Profile()
        presenting = orvui.monitors()["DUMMY0"]
        audience = orvui.monitors()["DUMMY1"]
        px, py, pw, ph = presenting
        # A small window at the presenting monitor's bottom right, clear of the main window and the dialogs.
        probe = orvui.show_test_window("#%02x%02x%02x" % PROBE, (px + pw - 380, py + ph - 300, 320, 240))
        controller = orvui.start("ORVControl", profile)
        try:
            app = orvui.app("ORVControl")
            window = orvui.window_of(button(app, "Start Presenting"))

            # The small window picked from the Application drop-down, presented, then shown at 100 %.
            x, y, w, h = orvui.extents(button(app, "Application"))
            orvui.click_at(x + w - 5, y + h // 2)
            orvui.click(find_any(app, "OrvUiProbe", ("check menu item", "menu item", "radio menu item")))
            orvui.wait_until(lambda: "OrvUiProbe" in orvui.find(app, re.compile("Select Window"), "label").name,
                             what="the picked window in the status text")
            orvui.click(in_view(app, window, presenting, "Start Presenting", None))
            orvui.click(in_view(app, window, presenting, "100%", None))

            picture = None

            def small_picture():
                nonlocal picture
                picture = box_of(orvui.grab(audience), PROBE, audience)
                return picture and picture[2] - picture[0] < 340 and picture[3] - picture[1] < 260 and \
                    share_near(around(audience, picture), BLACK) > 0.95
            orvui.wait_until(small_picture, 20, "the window at 100 %% with black around it: %s" % (picture,))
            before = orvui.grab((picture[0], picture[1], picture[2] - picture[0], picture[3] - picture[1]))

            # File -> Program Preferences...: the sheet opens on its Presenting page.
            orvui.click(in_view(app, window, presenting, "File"))
            orvui.click(orvui.find(app, re.compile(r"^Program Preferences"), "menu item"))
            sheet = orvui.find(app, "Program Preferences", "dialog")
            swatch = orvui.find(sheet, "Background of the view window", "push button")
            orvui.check_on_screen(swatch)

            # The swatch opens the colour dialog; the colour typed into its HTML box, then its OK.
            orvui.click(swatch)
            chooser = orvui.find(app, "Select Color", "dialog")
            html = orvui.find(chooser, "HTML:", "text")
            orvui.check_on_screen(html)
            orvui.click(html)
            orvui.key("ctrl+a")
            orvui.type_text("#%02x%02x%02x" % CHOSEN)
            orvui.click(orvui.find(chooser, "OK", "push button"))
            orvui.wait_until(lambda: not orvui.find_all(app, "Select Color", "dialog"), what="the colour dialog closed")
            orvui.wait_until(lambda: near(orvui.grab((orvui.centre(orvui.extents(swatch))) + (1, 1)).getpixel((0, 0)),
                                          CHOSEN, 8), what="the swatch showing the chosen colour")
            orvui.screenshot(os.path.join(OUT, "preferences-presenting.png"), orvui.window_rect(orvui.window_of(sheet)))

            # OK on the sheet: the audience monitor shows the new colour around the unchanged picture.
            orvui.click(orvui.find(sheet, "OK", "push button"))
            orvui.wait_until(lambda: share_near(around(audience, picture), CHOSEN) > 0.95, 10,
                             "the chosen colour around the picture")
            self.assertEqual(box_of(orvui.grab(audience), PROBE, audience), picture, "the picture stays in place")
            after = orvui.grab((picture[0], picture[1], picture[2] - picture[0], picture[3] - picture[1]))
            self.assertEqual(list(before.getdata()), list(after.getdata()), "the picture itself unchanged")
            orvui.screenshot(os.path.join(OUT, "audience-background.png"), audience)
            orvui.key("ctrl+shift+0")
        except AssertionError:
            orvui.screenshot(os.path.join(OUT, "view-background-failure.png"))
            raise
        finally:
            orvui.stop(controller)
            for pid in orvui.pids_in_profile("ORVViewer", profile):
                os.kill(pid, 9)
            probe.close()
            profile.cleanup()


if __name__ == "__main__":
    orvui.main()
