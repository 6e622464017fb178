"""The controller as the presenter sees it: its message boxes come up above its always-on-top main window and stay
there, the pointer the audience sees while presenting (the highlight spot, blended into the picture at its opacity,
and the graphics cursor, whose picture a fresh profile finds), and File -> Exit ends the program at once while its
update check waits for a server that never answers."""

import os
import re
import signal
import socket
import subprocess
import threading
import time
import unittest

import orvui

BLUE = (0x10, 0x60, 0xD0)
RED = (0xFF, 0x00, 0x00)  # the default highlight colour
HIGHLIGHT_OPACITY = 0.25  # the default highlight opacity, 25 %


def blend(under, over, share):
    return tuple(round(u * (1 - share) + o * share) for u, o in zip(under, over))


def own_pids(program):
    """The processes of this build's program on this test display (other builds and displays run their own)."""
    exe = os.path.realpath(os.path.join(orvui.BIN, program))
    mine = []
    for pid in orvui.pids_of(program):
        try:
            with open(f"/proc/{pid}/environ", "rb") as f:
                env = dict(e.split(b"=", 1) for e in f.read().split(b"\0") if b"=" in e)
            if os.path.realpath(f"/proc/{pid}/exe") == exe and env.get(b"DISPLAY", b"").decode() == \
                    os.environ.get("DISPLAY"):
                mine.append(pid)
        except OSError:
            pass
    return mine


def stacking():
    """The managed windows, bottom to top."""
    d = orvui._x()
    prop = d.screen().root.get_full_property(d.intern_atom("_NET_CLIENT_LIST_STACKING"), orvui.Xatom.WINDOW)
    return list(prop.value) if prop else []


def client_at(rect):
    """The managed window whose rectangle is nearest to rect (a top-level window's extents)."""
    def distance(xid):
        try:
            return sum(abs(a - b) for a, b in zip(orvui.window_rect(xid), rect))
        except (TypeError, ValueError):
            return 1 << 30
    return min(orvui.client_list(), key=distance)


def menu_command(app, menu, item):
    """Opens the menu bar's menu and clicks its item, as a person does. The item lies in the menu's own pop-up
    window, which the accessibility tree puts under the main window: it is checked to show on a monitor. A main window
    slid away at its edge is brought back first, as the presenter does with the pointer."""
    entry = orvui.find(app, menu, "menu item")
    orvui.bring_into_view(entry)
    orvui.click(entry)
    entry = orvui.find(app, item, "menu item")
    rect = orvui.extents(entry)
    assert rect[2] > 0 and rect[3] > 0, f"menu item {item} has an empty rectangle"
    cx, cy = orvui.centre(rect)
    assert any(orvui._inside(cx, cy, m) for m in orvui.monitors().values()), f"menu item {item} is on no monitor"
    orvui.click_at(cx, cy)


class ControllerScreen(unittest.TestCase):
    def setUp(self):
        self.profile = orvui.Profile()
        self.proc = None
        self.probe = None
        # The controller would link to a viewer left running by an earlier test instead of starting its own.
        self.assertEqual(own_pids("ORVViewer"), [], "a viewer left running by an earlier test")

    def tearDown(self):
        orvui.stop(self.proc)
        # The viewer ends with the controller; one that does not is ended here, before the next test starts its own.
        try:
            orvui.wait_until(lambda: not own_pids("ORVViewer"), 10, "the viewer to end with the controller")
        finally:
            for pid in own_pids("ORVViewer"):
                os.kill(pid, signal.SIGKILL)
        if self.probe:
            self.probe.close()
        self.profile.cleanup()

    def test_a_message_box_comes_up_above_the_main_window_and_stays_there(self):
        self.proc = orvui.start("ORVControl", self.profile)
        app = orvui.app("ORVControl")
        main = orvui.window_of(orvui.find(app, "Help", "menu item"))
        main_xid = client_at(orvui.extents(main))

        # Check for Upgrade without an update address says so.
        menu_command(app, "Help", re.compile(r"Check for Upgrade"))
        text = orvui.find(app, re.compile(r"No update address is set"), "label")
        box = orvui.window_of(text)
        box_xid = client_at(orvui.extents(box))
        self.assertNotEqual(box_xid, main_xid)
        orvui.screenshot("message-box-above-main-window.png")

        def above():
            order = stacking()
            return main_xid in order and box_xid in order and order.index(box_xid) > order.index(main_xid)
        orvui.wait_until(above, 10, "the message box above the main window")
        # The main window raises itself every five seconds; the box stays above it.
        time.sleep(6)
        self.assertTrue(above(), "the message box is still above the main window after it raised itself")

        # A person closes it with its OK button, where it shows.
        orvui.click(orvui.find(box, "OK", "push button"))
        orvui.wait_until(lambda: not orvui.find_all(app, re.compile(r"No update address is set"), "label"), 10,
                         "the message box to close")

    def test_the_audience_sees_the_highlight_spot_blended_and_the_graphics_cursor(self):
        mons = orvui.monitors()
        presenting, audience = mons["DUMMY0"], mons["DUMMY1"]
        self.probe = orvui.show_test_window("#%02x%02x%02x" % BLUE, presenting, "PresentedProbe")
        self.proc = orvui.start("ORVControl", self.profile)
        app = orvui.app("ORVControl")
        orvui.find(app, "Cursor", "menu item")
        orvui.wait_until(lambda: own_pids("ORVViewer"), 30, "the controller to start the viewer")
        orvui.wait_for_viewer()

        # Start presenting with the hot key; the audience monitor shows the blue window.
        orvui.move_to(presenting[0] + 640, presenting[1] + 700)
        orvui.wait_for_hot_keys(app)
        orvui.key("ctrl+shift+9")
        try:
            # Below the main window, which stays on top of the presenting monitor and so shows on the audience's too.
            below = (audience[0], audience[1] + 300, audience[2], audience[3] - 300)
            orvui.wait_until(lambda: orvui.colour_share(orvui.grab(below), BLUE) > 0.9, 30,
                             "the audience monitor to show the presented blue window")
        except AssertionError:
            orvui.screenshot("not-presenting.png")
            raise

        # The audience monitor shows the presenting monitor at 100 % from its top-left corner: a point of one is the
        # same point of the other.
        px, py = 640, 600
        at = (presenting[0] + px, presenting[1] + py)
        spot = (audience[0] + px - 20, audience[1] + py - 20, 40, 40)

        # Highlight Cursor: a red spot at 25 % over the blue, neither solid red nor hiding what is under it.
        menu_command(app, "Cursor", "Highlight Cursor")
        orvui.move_to(*at)
        mixed = blend(BLUE, RED, HIGHLIGHT_OPACITY)
        orvui.wait_until(lambda: orvui.colour_share(orvui.grab(spot), mixed, 12) > 0.95, 20,
                         f"the highlight spot in {mixed} round the pointer on the audience monitor")
        orvui.screenshot("audience-highlight-cursor.png", audience)
        self.assertLess(orvui.colour_share(orvui.grab(audience), RED, 40), 0.0005, "no solid red spot")

        # Graphics Cursor on a fresh profile: the default picture is found (no "No graphics file" box) and shows
        # with its top-left corner at the pointer.
        menu_command(app, "Cursor", "Graphics Cursor")
        orvui.move_to(*at)
        picture = (audience[0] + px, audience[1] + py, 32, 32)
        orvui.wait_until(lambda: orvui.colour_share(orvui.grab(picture), BLUE) < 0.9
                         and orvui.colour_share(orvui.grab(audience), mixed, 12) < 0.0005, 20,
                         "the pointer picture instead of the highlight at the pointer on the audience monitor")
        orvui.screenshot("audience-graphics-cursor.png", audience)
        self.assertEqual(orvui.find_all(app, re.compile(r"No graphics file"), "label"), [])

        orvui.key("ctrl+shift+0")

    def start_without_a_browser(self):
        """The controller started with no program on its search path that opens web pages; answers its application."""
        for name in ("BROWSER", "DEFAULT_BROWSER"):
            self.profile.env.pop(name, None)
        self.profile.env["PATH"] = self.profile.root
        self.proc = orvui.start("ORVControl", self.profile)
        return orvui.app("ORVControl")

    @staticmethod
    def close_no_browser_message(app, box):
        orvui.click(orvui.find(box, "OK", "push button"))
        orvui.wait_until(lambda: not orvui.find_all(app, re.compile(r"No web browser"), "label"), 10,
                         "the message box to close")

    def test_f1_without_a_browser_says_so_above_the_main_window(self):
        app = self.start_without_a_browser()
        status = orvui.find(app, re.compile(r"Select Area"), "label")
        orvui.click(status)  # the main window has the keyboard
        orvui.key("F1")
        text = orvui.find(app, re.compile(r"No web browser could be started"), "label")
        self.assertIn("main-window.html", text.name, "the main window's page")
        box = orvui.window_of(text)
        orvui.screenshot("help-without-browser.png")
        self.close_no_browser_message(app, box)

    def test_visit_home_page_without_a_browser_says_so_above_the_main_window(self):
        app = self.start_without_a_browser()
        main = orvui.window_of(orvui.find(app, "Help", "menu item"))
        main_xid = client_at(orvui.extents(main))

        menu_command(app, "Help", re.compile(r"Visit Home Page"))
        text = orvui.find(app, re.compile(r"No web browser could be started"), "label")
        self.assertIn("https://", text.name, "the address that was not shown")
        box = orvui.window_of(text)
        orvui.check_on_screen(orvui.find(box, "OK", "push button"))
        box_xid = client_at(orvui.extents(box))
        self.assertNotEqual(box_xid, main_xid)

        def above():
            order = stacking()
            return main_xid in order and box_xid in order and order.index(box_xid) > order.index(main_xid)
        orvui.wait_until(above, 10, "the message box above the main window")
        orvui.screenshot("home-page-without-browser.png")
        self.close_no_browser_message(app, box)

    def test_exit_ends_the_program_while_the_update_server_never_answers(self):
        # A server on the loopback interface that takes every connection and its request, and never answers.
        listener = socket.socket()
        listener.bind(("127.0.0.1", 0))
        listener.listen(4)
        requests, held = [], []

        def serve():
            while True:
                try:
                    conn, _ = listener.accept()
                except OSError:
                    return
                held.append(conn)
                requests.append(conn.recv(4096))
        threading.Thread(target=serve, daemon=True).start()
        try:
            os.makedirs(self.profile.config, exist_ok=True)
            with open(os.path.join(self.profile.config, "Config.ini"), "w") as f:
                f.write(f"[Update]\nAddress=http://127.0.0.1:{listener.getsockname()[1]}/stalled.ini\n")
            self.proc = orvui.start("ORVControl", self.profile)
            app = orvui.app("ORVControl")
            # The start-up's automatic check asks the server.
            orvui.wait_until(lambda: any(b"/stalled.ini" in r for r in requests), 40, "the update check's request")
            menu_command(app, "File", "Exit")
            try:
                self.proc.wait(5)
            except Exception:
                self.fail("the controller still runs 5 s after Exit: it waits for the update server")
            self.assertEqual(self.proc.returncode, 0)
        finally:
            listener.close()
            for conn in held:
                conn.close()


if __name__ == "__main__":
    orvui.main()
