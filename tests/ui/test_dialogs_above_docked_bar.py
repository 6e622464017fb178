#!/usr/bin/python3
"""The controller's dialogs with its main window docked at the top, as a fresh profile starts it (a dock window, which
the window manager keeps above the others): "Orvanta Upgrade Status" from Help -> Check for Upgrade and the share
prompt that File -> Exit shows come up off the bar and above it, their buttons lie on screen where nothing covers
them, they have the keyboard, and a click on them with the pointer works (the dialog closes; after the prompt the
controller ends). Screenshots go to ORV_OUT."""

import http.server
import os
import re
import subprocess
import threading
import unittest

import orvui
from test_controller_cursor_and_messages import client_at, menu_command, own_pids, stacking
from test_desk_bar import docked_at

# Another version than this build's, announced only when the presenter asks (the start-up's own check stays silent).
UPDATE_FILE = b"[Orvanta]\r\nVersion=V0.0.1\r\nReleaseDate=2001-01-01\r\nNotify=False\r\n"


class UpdateServer(http.server.ThreadingHTTPServer):
    """Answers every request on the loopback interface with the update file."""

    def __init__(self):
        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                self.send_response(200)
                self.send_header("Content-Type", "text/plain")
                self.send_header("Content-Length", str(len(UPDATE_FILE)))
                self.end_headers()
                self.wfile.write(UPDATE_FILE)

            def log_message(self, *args):
                pass

        super().__init__(("127.0.0.1", 0), Handler)
        threading.Thread(target=self.serve_forever, daemon=True).start()

    def address(self):
        return f"http://127.0.0.1:{self.server_address[1]}/update.ini"


def active_window():
    d = orvui._x()
    prop = d.screen().root.get_full_property(d.intern_atom("_NET_ACTIVE_WINDOW"), orvui.Xatom.WINDOW)
    return prop.value[0] if prop and len(prop.value) else None


def topmost_at(x, y):
    """The managed window on top at a point of the screen."""
    for xid in reversed(stacking()):
        try:
            if orvui._inside(x, y, orvui.window_rect(xid)):
                return xid
        except (TypeError, ValueError):
            continue
    return None


class DialogsAboveDockedBar(unittest.TestCase):
    def setUp(self):
        self.profile = orvui.Profile()
        self.server = UpdateServer()
        self.proc = None
        self.presenting = orvui.monitors()["DUMMY0"]
        os.makedirs(self.profile.config, exist_ok=True)
        with open(os.path.join(self.profile.config, "Config.ini"), "w") as f:
            f.write(f"[Update]\nAddress={self.server.address()}\n")
        # A fresh profile's options (docked at the top), with the exits counted so far that make the next Exit show
        # the share prompt.
        subprocess.run([os.path.join(orvui.BIN, "presenter_options"), self.profile.config,
                        "--exits-since-share-prompt", "6"], check=True)

    def tearDown(self):
        orvui.stop(self.proc)
        self.server.shutdown()
        self.server.server_close()
        orvui.kill_on_display("ORVViewer")
        self.profile.cleanup()

    def start_docked(self):
        """Starts the controller and waits until its bar shows docked at the top of the presenting monitor; returns
        the application and the bar's rectangle there."""
        self.proc = orvui.start("ORVControl", self.profile)
        app = orvui.app("ORVControl")
        start = orvui.find(app, "Start Presenting", "push button")
        window = orvui.window_of(start)
        bar = [None]

        def docked():
            rect = orvui.window_rect(window)
            bar[0] = rect
            return docked_at(rect, self.presenting, "top", strip=0) and rect[1] == self.presenting[1]
        orvui.wait_until(docked, 30, "the bar docked at the top in view")
        orvui.settled(start)
        return app, orvui.window_rect(window)

    def check_uncovered(self, button, bar, name):
        """The button shows on a monitor, off the bar's docked rectangle, and its dialog is on top where it lies and
        has the keyboard."""
        orvui.settled(button)
        rect = orvui.check_on_screen(button)
        cx, cy = orvui.centre(rect)
        self.assertFalse(orvui._inside(cx, cy, bar), f"{name}'s button at {rect} lies under the bar at {bar}")
        dialog = client_at(orvui.extents(orvui.window_of(button)))
        orvui.wait_until(lambda: topmost_at(cx, cy) == dialog, 10, f"{name} on top at its button")
        orvui.wait_until(lambda: active_window() == dialog, 10, f"{name} the active window")
        return rect

    def test_upgrade_status_comes_up_off_the_bar_and_its_close_button_works(self):
        app, bar = self.start_docked()
        menu_command(app, "Help", re.compile(r"Check for Upgrade"))
        title = re.compile(r"Orvanta Upgrade Status")
        dialog = orvui.window_of(orvui.find(app, title, "label", timeout=30))
        close = orvui.find(dialog, "Close", "push button")
        self.check_uncovered(close, bar, "Orvanta Upgrade Status")
        orvui.screenshot("upgrade-status-with-docked-bar.png")
        orvui.click(close)
        orvui.wait_until(lambda: not orvui.find_all(app, title, "label"), 10, "the upgrade status to close")

    def test_the_share_prompt_on_exit_comes_up_off_the_bar_and_closing_it_ends_the_program(self):
        app, bar = self.start_docked()
        orvui.wait_until(lambda: own_pids("ORVViewer"), 30, "the controller to start the viewer")
        menu_command(app, "File", "Exit")
        title = orvui.find(app, re.compile(r"Help us spread the word"), "label", timeout=20)
        dialog = orvui.window_of(title)
        close = orvui.find(dialog, "Close", "push button")
        self.check_uncovered(close, bar, "the share prompt")
        orvui.screenshot("share-prompt-with-docked-bar.png")
        orvui.click(close)
        try:
            self.proc.wait(20)
        except subprocess.TimeoutExpired:
            self.fail("the controller still runs 20 s after the share prompt was closed")
        self.assertEqual(self.proc.returncode, 0)


if __name__ == "__main__":
    orvui.main()
