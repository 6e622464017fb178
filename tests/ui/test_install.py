"""The installed program: `cmake --install` into a fresh prefix gives a desktop entry that validates and names the
installed controller, and the program icon at the desktop's sizes; the controller started from the entry's Exec line
shows its window with its own icon and the class the entry names, starts the installed viewer, and presents on the
audience monitor with the hot key."""

import configparser
import os
import shlex
import shutil
import signal
import subprocess
import tempfile
import unittest

from PIL import Image
from Xlib import Xatom

import orvui

BUILD = os.path.dirname(os.environ.get("ORV_BIN", "").rstrip("/"))
CMAKE = os.environ.get("ORV_CMAKE", "cmake")
ICON_SIZES = (16, 32, 48, 64, 128)
PROBE = (0x10, 0x60, 0xd0)


def desktop_entry(path):
    parser = configparser.RawConfigParser(interpolation=None, strict=True)
    parser.optionxform = str  # keys are case-sensitive
    parser.read(path, encoding="utf-8")
    return parser["Desktop Entry"]


def exec_argv(value):
    """The Exec key's command line: the string value's own escapes first, then the quoting of the arguments."""
    value = value.replace("\\\\", "\x00")
    assert "%" not in value, "the controller takes no arguments: no field codes"
    return [a.replace("\x00", "\\") for a in shlex.split(value)]


def window_property(xid, name, kind):
    d = orvui._x()
    prop = d.create_resource_object("window", xid).get_full_property(d.intern_atom(name), kind)
    return prop.value if prop else None


class Installed(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # A prefix with a space in it: the entry's Exec must quote the path.
        cls.root = tempfile.mkdtemp(prefix="orv-install-")
        cls.prefix = os.path.join(cls.root, "my programs")
        subprocess.run([CMAKE, "--install", BUILD, "--prefix", cls.prefix], check=True, stdout=subprocess.DEVNULL)
        cls.entry_path = os.path.join(cls.prefix, "share", "applications", "orvanta.desktop")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root, ignore_errors=True)

    def installed_viewers(self):
        """The viewers running from this prefix (other test displays on the machine run viewers of their own)."""
        def exe(pid):
            try:
                return os.path.realpath(f"/proc/{pid}/exe")
            except OSError:
                return ""
        return [pid for pid in orvui.pids_of("ORVViewer") if exe(pid).startswith(self.prefix + os.sep)]

    def test_entry_validates_and_names_the_installed_controller_and_icon(self):
        result = subprocess.run(["desktop-file-validate", self.entry_path], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertEqual(result.stdout.strip(), "", "no warnings or hints")
        entry = desktop_entry(self.entry_path)
        self.assertEqual(entry["Type"], "Application")
        self.assertEqual(entry["Name"], "Orvanta")
        self.assertEqual(exec_argv(entry["Exec"]), [os.path.join(self.prefix, "bin", "ORVControl")])
        self.assertEqual(entry["StartupWMClass"], "OrvantaControl")
        icons = os.path.join(self.prefix, "share", "icons", "hicolor")
        self.assertTrue(os.path.isfile(os.path.join(icons, "scalable", "apps", entry["Icon"] + ".svg")))
        for size in ICON_SIZES:
            with Image.open(os.path.join(icons, f"{size}x{size}", "apps", entry["Icon"] + ".png")) as png:
                self.assertEqual(png.size, (size, size))
                self.assertGreater(len(png.convert("RGBA").getcolors(maxcolors=size * size)), 2, f"{size} is blank")
        # Only the controller has a menu entry.
        self.assertEqual(os.listdir(os.path.dirname(self.entry_path)), ["orvanta.desktop"])

    def test_controller_started_from_the_entry_presents_with_the_hot_key(self):
        entry = desktop_entry(self.entry_path)
        profile = orvui.Profile()
        # The session bus starts the viewer last registered on this test display (another test's build tree):
        # without a registration the installed controller starts the viewer beside it, as on a first start after
        # installing, and that viewer registers itself.
        viewer = os.path.join(self.prefix, "bin", "ORVViewer")
        subprocess.run([viewer, "-Unregister"], env=profile.env, check=True, timeout=30)
        x, y, w, h = orvui.monitors()["DUMMY0"]
        probe = orvui.show_test_window("#%02x%02x%02x" % PROBE, (x + 40, y + 200, w - 80, h - 260), "InstallProbe")
        proc = subprocess.Popen(exec_argv(entry["Exec"]), env=profile.env, cwd=profile.root,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            app = orvui.app("ORVControl")
            file_menu = orvui.find(app, "File", "menu item")
            orvui.check_on_screen(file_menu)

            # The window carries the entry's class and its own icon.
            def main_window():
                for xid in orvui.client_list():
                    cls = window_property(xid, "WM_CLASS", Xatom.STRING)
                    if cls and bytes(cls).split(b"\0")[1:2] == [entry["StartupWMClass"].encode()]:
                        return xid
                return None
            xid = orvui.wait_until(main_window, 10, "a window of class " + entry["StartupWMClass"])
            icon = window_property(xid, "_NET_WM_ICON", Xatom.CARDINAL)
            self.assertTrue(icon is not None and len(icon) > 2, "the window has no icon of its own")

            # The installed viewer presents the presenting monitor on the audience monitor.
            orvui.wait_for_viewer()
            self.assertTrue(self.installed_viewers(), "the viewer that runs is not the installed one")
            orvui.wait_for_hot_keys(app)
            orvui.key("ctrl+shift+9")
            audience = orvui.monitors()["DUMMY1"]
            orvui.wait_until(lambda: orvui.colour_share(orvui.grab(audience), PROBE) > 0.3, 20,
                             "the probe window's colour on the audience monitor")
            orvui.screenshot("install-audience.png", audience)
            self.assertTrue(self.installed_viewers(), "the viewer that runs is not the installed one")
            orvui.key("ctrl+shift+0")
        finally:
            probe.close()
            orvui.stop(proc)
            for pid in self.installed_viewers():
                os.kill(pid, signal.SIGKILL)
            orvui.wait_until(lambda: not self.installed_viewers(), 10, "the killed installed viewer to end")
            subprocess.run([viewer, "-Unregister"], env=profile.env, timeout=30)
            profile.cleanup()


if __name__ == "__main__":
    orvui.main()
