"""The hot keys while the controller's own menu is open, as the presenter meets them: a fresh profile, both programs
running, the controller's File menu clicked open. Ctrl+Shift+9 starts presenting (the presented window shows on the
audience monitor) with the menu still open and still taking its keys (Esc closes it); Ctrl+Shift+0 stops. Screenshots
go to ORV_OUT."""

import os
import unittest

import orvui

PROBE = (0x60, 0xa0, 0x30)


class HotKeysWithMenu(unittest.TestCase):
    def test_start_and_stop_with_the_controllers_menu_open(self):
        profile = orvui.Profile()
        x, y, w, h = orvui.monitors()["DUMMY0"]
        probe = orvui.show_test_window("#%02x%02x%02x" % PROBE, (x + 40, y + 200, w - 80, h - 260), "MenuHotKeyProbe")
        viewer = orvui.start("ORVViewer", profile)
        orvui.wait_for_viewer()
        control = orvui.start("ORVControl", profile)
        try:
            app = orvui.app("ORVControl")
            orvui.wait_for_hot_keys(app)
            audience = orvui.monitors()["DUMMY1"]

            def open_menus():
                """The File menu's last item, while it shows on screen."""
                return [m for m in orvui.find_all(app, "Exit", "menu item") if orvui.is_showing(m)
                        and orvui.extents(m)[2] > 0 and orvui.extents(m)[3] > 0]

            self.assertFalse(open_menus(), "the File menu closed at first")
            orvui.click(orvui.find(app, "File", "menu item"))
            orvui.wait_until(open_menus, 10, "the File menu open")
            orvui.key("ctrl+shift+9")
            orvui.wait_until(lambda: orvui.colour_share(orvui.grab(audience), PROBE) > 0.3, 20,
                             "presenting started by Ctrl+Shift+9 with the File menu open")
            orvui.screenshot(os.path.join(os.environ.get("ORV_OUT", "."), "hot-key-with-menu.png"))
            self.assertTrue(open_menus(), "the File menu still open")
            orvui.key("Escape")
            orvui.wait_until(lambda: not open_menus(), 10, "the File menu closed by Esc")
            orvui.key("ctrl+shift+0")
            orvui.wait_until(lambda: orvui.colour_share(orvui.grab(audience), PROBE) < 0.05, 20,
                             "presenting stopped by Ctrl+Shift+0")
        finally:
            probe.close()
            orvui.stop(control)
            orvui.stop(viewer)
            profile.cleanup()


if __name__ == "__main__":
    orvui.main()
