"""The controller's pictures on screen: while presenting, the "Control Tools" bar's buttons are found by their
titles, lie inside the main window and show their pictures (not blank, not text alone); the tray icon shows the
presenting state (green presenting, amber paused, the program's blue stopped) and its left-button menu opens at it;
the menu bar's Share drops down a bar of the networks' pictures, one per row, found by their names, and a click
shares on that network and closes the bar."""

import os
import re
import unittest

import orvui

PROBE = (0x10, 0x60, 0xd0)
BLUE, GREEN, AMBER, RED = (0x1a, 0x73, 0xe8), (0x1e, 0x8e, 0x3e), (0xf9, 0xab, 0x00), (0xd9, 0x30, 0x25)
DARK = (0x2f, 0x33, 0x37)
# The bar's buttons by title, with a colour of their picture that no text shows.
TOOL_BAR = [("100%", BLUE), ("Fit Screen", BLUE), ("Zoom In", BLUE), ("Zoom Out", BLUE), ("Annotate", BLUE),
            ("Actual", None), ("Graphics", BLUE), ("Highlight", AMBER)]
# The share bar's buttons by network, with a colour of their picture.
SHARE_BAR = [("Facebook", BLUE), ("Twitter", BLUE), ("Email", BLUE), ("Google+", RED), ("Tumblr", DARK),
             ("Myspace", DARK), ("StumbleUpon", GREEN), ("LinkedIn", BLUE), ("Pinterest", RED), ("Digg", BLUE)]
# Checkable tool buttons are published as check boxes.
BUTTON_ROLES = ("push button", "toggle button", "check box")


def button(app, name):
    def look():
        for role in BUTTON_ROLES:
            found = orvui.find_all(app, name, role)
            if found:
                return found[0]
        return None
    return orvui.wait_until(look, 10, f"the tool button {name!r}")


def has_colour(img, rgb, tolerance=40):
    return orvui.colour_share(img, rgb, tolerance) > 0


def popup_near(rect, program="ORVControl"):
    """The rectangle of a shown pop-up window (override-redirect) of the program within 50 pixels of rect, or None."""
    d = orvui._x()
    root = d.screen().root
    x, y, w, h = rect
    for win in root.query_tree().children:
        try:
            attrs = win.get_attributes()
            cls = win.get_wm_class() or ()
        except Exception:
            continue
        if not attrs.override_redirect or attrs.map_state != 2 or not cls or cls[0] != program:
            continue
        geo = win.get_geometry()
        if geo.width < 60 or geo.height < 60:
            continue
        if geo.x - 50 <= x + w and x - 50 <= geo.x + geo.width and geo.y - 50 <= y + h and y - 50 <= geo.y + geo.height:
            return geo.x, geo.y, geo.width, geo.height
    return None


def menu_item_on_screen(item):
    """Asserts that an item of an open pop-up menu shows inside its menu and on a monitor, not one flat colour (the
    menu is a window of its own, outside the main window); returns its rectangle."""
    assert orvui.is_showing(item), f"{orvui._name(item)!r} is not showing"
    rect = orvui.extents(item)
    menu = orvui.extents(item.parent)
    cx, cy = orvui.centre(rect)
    assert rect[2] > 0 and rect[3] > 0 and orvui._inside(cx, cy, menu), f"{orvui._name(item)!r} {rect} not in {menu}"
    assert any(orvui._inside(cx, cy, m) for m in orvui.monitors().values()), f"{orvui._name(item)!r} is on no monitor"
    assert len(orvui.grab(rect).getcolors(maxcolors=1 << 16) or range(2)) > 1, f"{orvui._name(item)!r} is blank"
    return rect


class ControllerPictures(unittest.TestCase):
    def setUp(self):
        self.profile = orvui.Profile()
        # The desktop's link opener is a stand-in that notes what it was asked to open.
        self.opened = os.path.join(self.profile.root, "opened.txt")
        stub_dir = os.path.join(self.profile.root, "bin")
        os.makedirs(stub_dir)
        with open(os.path.join(stub_dir, "xdg-open"), "w") as stub:
            stub.write(f'#!/bin/sh\nprintf "%s\\n" "$@" >> "{self.opened}"\n')
        os.chmod(os.path.join(stub_dir, "xdg-open"), 0o755)
        self.profile.env["PATH"] = stub_dir + os.pathsep + self.profile.env.get("PATH", "")
        x, y, w, h = orvui.monitors()["DUMMY0"]
        self.probe = orvui.show_test_window("#%02x%02x%02x" % PROBE, (x + 40, y + 300, w - 80, h - 360), "PicProbe")
        self.proc = orvui.start("ORVControl", self.profile)
        self.app = orvui.app("ORVControl")
        orvui.find(self.app, "File", "menu item")

    def tearDown(self):
        orvui.screenshot("controller-pictures-end.png")
        self.probe.close()
        orvui.stop(self.proc)
        orvui.kill_on_display("ORVViewer")
        self.profile.cleanup()

    def tray_shows(self, rgb, what):
        def look():
            rect = orvui.tray_icon("ORVControl")
            return rect and orvui.colour_share(orvui.grab(rect), rgb, 40) > 0.15
        orvui.wait_until(look, 10, f"the tray icon {what}")

    def test_tool_bar_buttons_show_their_pictures_inside_the_window_and_the_tray_follows_the_state(self):
        self.tray_shows(BLUE, "blue while stopped")
        orvui.wait_for_viewer()
        orvui.wait_for_hot_keys(self.app)
        orvui.key("ctrl+shift+9")
        orvui.find(self.app, re.compile("Now Presenting"), "label", timeout=20)
        window = None
        for name, colour in TOOL_BAR:
            acc = button(self.app, name)
            rect = orvui.check_not_blank(acc)
            self.assertGreaterEqual(min(rect[2], rect[3]), 32, f"{name} is smaller than its picture: {rect}")
            if colour:
                self.assertTrue(has_colour(orvui.grab(rect), colour), f"{name} shows no picture")
            window = orvui.window_of(acc)
        bar = orvui.find(self.app, role="tool bar")
        orvui.screenshot("control-tools.png", orvui.check_on_screen(bar))
        orvui.screenshot("control-tools-window.png", orvui.extents(window))
        self.tray_shows(GREEN, "green while presenting")

        orvui.key("ctrl+shift+9")
        self.tray_shows(AMBER, "amber while paused")
        orvui.key("ctrl+shift+0")
        self.tray_shows(BLUE, "blue again when stopped")

        # The left button opens "Tray-Left" at the icon. Qt publishes no pop-up menu without a menu item opening it,
        # so the menu is found as the program's pop-up window beside the icon.
        tray = orvui.tray_icon("ORVControl")
        orvui.click_at(*orvui.centre(tray))
        menu = orvui.wait_until(lambda: popup_near(tray), 10, "the tray menu beside the tray icon")
        self.assertGreater(len(orvui.grab(menu).getcolors(maxcolors=1 << 16) or range(2)), 1, "the menu is blank")
        left, top = min(menu[0], tray[0]), min(menu[1], tray[1])
        right, bottom = max(menu[0] + menu[2], tray[0] + tray[2]), max(menu[1] + menu[3], tray[1] + tray[3])
        orvui.screenshot("tray-menu.png", (left - 4, top, right - left + 8, bottom - top + 4))
        orvui.key("Escape")
        orvui.wait_until(lambda: popup_near(tray) is None, 10, "the tray menu to close")

    def test_share_drops_down_a_bar_of_network_pictures_and_a_click_shares(self):
        share = orvui.find(self.app, "Share", "menu item")
        # The window manager places the main window after it maps; the click waits until the program knows where.
        orvui.wait_until(lambda: orvui.extents(orvui.window_of(share))[:2] in
                         [orvui.window_rect(w)[:2] for w in orvui.client_list()], 10, "the main window to be placed")
        orvui.click(share)
        rects = []
        for name, colour in SHARE_BAR:
            acc = orvui.find(self.app, name, "push button")
            rect = orvui.check_not_blank(acc)
            self.assertGreaterEqual(min(rect[2], rect[3]), 32, f"{name} is smaller than its picture: {rect}")
            self.assertTrue(has_colour(orvui.grab(rect), colour), f"{name} shows no picture")
            rects.append(rect)
        # One column below the Share item, each button under the one before.
        self.assertEqual({r[0] for r in rects}, {rects[0][0]}, rects)
        self.assertTrue(all(b[1] >= a[1] + a[3] for a, b in zip(rects, rects[1:])), rects)
        self.assertGreaterEqual(rects[0][1], orvui.extents(share)[1] + orvui.extents(share)[3] - 2)
        left, top = rects[0][0] - 4, rects[0][1] - 4
        orvui.screenshot("share-menu.png", (left, top, max(r[0] + r[2] for r in rects) - left + 4,
                                            rects[-1][1] + rects[-1][3] - top + 4))

        twitter = orvui.find(self.app, "Twitter", "push button")
        orvui.click(twitter)
        orvui.wait_until(lambda: not orvui.find_all(self.app, "Twitter", "push button"), 10, "the bar to close")
        orvui.wait_until(lambda: os.path.exists(self.opened), 10, "the share link to be opened")
        with open(self.opened) as f:
            links = f.read().split()
        self.assertEqual(len(links), 1, links)
        self.assertTrue(links[0].startswith("https://"), links)


if __name__ == "__main__":
    orvui.main()
