"""Every way a Stop comes darkens the audience monitor within a second, whatever the viewer's user-interface thread
does, and the next Start shows the presenting monitor again.

One table: the controller's Stop button and Stop hot key, File -> Exit of the controller, SIGTERM to the controller
and kill -9 of it, each over both of the controller's links to the viewer (the session bus; X messages, when the
controller's session bus is one the viewer is not on); the Stop of a second session-bus client of the viewer's remote
control, SIGTERM and SIGINT to the viewer, and SIGINT to the controller. Each row runs while the viewer's
user-interface thread is held in a redraw (the viewer's test hold, engaged once presenting runs: a paint waits while
the hold file exists) and while it is idle. The buttons and menu items are found by their accessible names, checked to
show inside their windows and clicked with the pointer; the audience monitor is judged by its pixels as the X server
has them: the presented window's colour while presenting, none of it and no Drawing Tools pane within a second of the
Stop. Each row prints how long the audience took to go dark; the table is printed at the end and saved as
ORV_OUT/stop-table.txt. ORV_STOP_ROWS=<regular expression> runs only the rows whose names it matches."""

import os
import re
import signal
import subprocess
import sys
import time
import unittest

from gi.repository import Gio, GLib

import orvui

# The presented window's two colours: the picture the audience sees, and the one it changes to when a held viewer is
# to be shown something new (which it then does not draw).
SHOWN = (0xC8, 0x28, 0xA0)
CHANGED = (0x28, 0xB4, 0xC8)
DARK_WITHIN = 1.0  # seconds from the Stop
DARK_WAIT = 6.0  # how long a row looks for the dark audience before it reports the time as missing
START_WAIT = 60  # starting a program, or presenting, on a loaded two-core machine

BUS, MESSAGE = "bus", "message"
VIEWER_SERVICE = "ORVViewer.ORVVControl"

# (way, the controller's link to the viewer); each runs held and idle.
ROWS = [
    ("Stop button", BUS),
    ("Stop hot key", BUS),
    ("File Exit", BUS),
    ("second bus client", BUS),
    ("SIGTERM to the viewer", BUS),
    ("SIGINT to the viewer", BUS),
    ("SIGTERM to the controller", BUS),
    ("SIGINT to the controller", BUS),
    ("kill -9 of the controller", BUS),
    ("Stop button", MESSAGE),
    ("Stop hot key", MESSAGE),
    ("File Exit", MESSAGE),
    ("SIGTERM to the controller", MESSAGE),
    ("kill -9 of the controller", MESSAGE),
]


# A session bus of its own for the controller that links by X messages: the viewer is not on it (and it starts no
# programs), and it names the desktop's accessibility bus as the session bus does, so that the controller's controls
# are found there as ever.
PRIVATE_BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={folder}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


def serve_accessibility_bus_address(bus_address, a11y_address):
    """Run as a program of its own (the argument --serve-a11y): owns org.a11y.Bus on the bus at bus_address and
    answers the desktop accessibility bus's address, and that accessibility is on."""
    import dbus
    import dbus.mainloop.glib
    import dbus.service
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.bus.BusConnection(bus_address)

    class A11yBus(dbus.service.Object):
        @dbus.service.method("org.a11y.Bus", out_signature="s")
        def GetAddress(self):
            return a11y_address

        @dbus.service.method("org.freedesktop.DBus.Properties", in_signature="ss", out_signature="v")
        def Get(self, interface, name):
            return dbus.Boolean(name == "IsEnabled")

        @dbus.service.method("org.freedesktop.DBus.Properties", in_signature="s", out_signature="a{sv}")
        def GetAll(self, interface):
            return {"IsEnabled": dbus.Boolean(True), "ScreenReaderEnabled": dbus.Boolean(False)}

    A11yBus(bus, "/org/a11y/bus")
    owner = dbus.service.BusName("org.a11y.Bus", bus)
    print("ready", flush=True)
    GLib.MainLoop().run()
    del owner  # the name is held while the program runs


class PrivateBus:
    """A bus daemon in the folder with the accessibility bus named on it; its address is `address`."""

    def __init__(self, folder):
        os.makedirs(folder, exist_ok=True)
        config = os.path.join(folder, "bus.conf")
        with open(config, "w") as f:
            f.write(PRIVATE_BUS_CONFIG.format(folder=folder))
        self.daemon = subprocess.Popen(["dbus-daemon", "--nofork", "--print-address", "--config-file", config],
                                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.address = self.daemon.stdout.readline().strip()
        a11y = subprocess.run(["dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus",
                               "/org/a11y/bus", "org.a11y.Bus.GetAddress"], capture_output=True, text=True,
                              check=True).stdout.strip()
        self.server = subprocess.Popen([sys.executable, os.path.abspath(__file__), "--serve-a11y", self.address,
                                        a11y], stdout=subprocess.PIPE, text=True)
        assert self.server.stdout.readline().strip() == "ready", "the accessibility bus named on the private bus"

    def close(self):
        for proc in (self.server, self.daemon):
            proc.terminate()
            proc.wait(10)
            proc.stdout.close()


def on_session_bus(pid):
    """Whether a connection of the process is on the session bus (the one the viewer serves on)."""
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def call(method, args, reply):
        return bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method, args,
                             GLib.VariantType(reply), Gio.DBusCallFlags.NONE, 10000, None).unpack()[0]
    for name in call("ListNames", None, "(as)"):
        try:
            if name.startswith(":") and call("GetConnectionUnixProcessID", GLib.Variant("(s)", (name,)),
                                             "(u)") == pid:
                return True
        except GLib.Error:  # a connection that left meanwhile
            pass
    return False


def shares(image):
    """The shares of the presented window's two colours in the image."""
    total = image.width * image.height
    counts = [0, 0]
    for count, c in image.getcolors(maxcolors=total):
        for i, rgb in enumerate((SHOWN, CHANGED)):
            if all(abs(a - b) <= 24 for a, b in zip(c[:3], rgb)):
                counts[i] += count
    return counts[0] / total, counts[1] / total


def plain(image):
    """Whether the image is all but one colour (nothing of a window's face on it)."""
    colours = image.getcolors(maxcolors=image.width * image.height)
    return max(count for count, _ in colours) >= 0.97 * image.width * image.height


def visible_windows(*query):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", *query], capture_output=True, text=True).stdout
    return [int(w) for w in out.split()]


class SecondClient:
    """A client of the viewer's remote control over a session-bus connection of its own: it makes its object while
    the viewer answers, and asks for Stop when the row says (without waiting for the answer)."""

    def __init__(self):
        address = Gio.dbus_address_get_for_bus_sync(Gio.BusType.SESSION, None)
        self.bus = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None, None)
        reply = self.bus.call_sync(VIEWER_SERVICE, "/ORVVControl", "ORVViewer.IClassFactory", "CreateInstance", None,
                                   GLib.VariantType("(o)"), Gio.DBusCallFlags.NO_AUTO_START, 30000, None)
        self.path = reply.unpack()[0]

    def stop(self):
        self.bus.call(VIEWER_SERVICE, self.path, "ORVViewer.IORVVControl", "Stop", None, None,
                      Gio.DBusCallFlags.NO_AUTO_START, 120000, None, None, None)
        self.bus.flush_sync(None)

    def close(self):
        self.bus.close_sync(None)


class Programs:
    """The viewer and the controller of one profile, started when a row needs them and shared between rows while they
    run: the viewer first (with the test hold), then the controller linked to it over the session bus, or by X
    messages (the controller's session bus is then one of its own, which the viewer is not on)."""

    def __init__(self, profile):
        self.profile = profile
        self.viewer = None
        self.controller = None
        self.link = None
        self.control = None  # the controller's application on the accessibility bus
        self.private_bus = None

    @staticmethod
    def running(proc):
        return proc is not None and proc.poll() is None

    def end_controller(self):
        if self.running(self.controller):
            self.controller.terminate()
            try:
                self.controller.wait(30)
            except subprocess.TimeoutExpired:
                self.controller.kill()
                self.controller.wait()
        self.controller = None
        self.control = None

    def end_all(self):
        self.end_controller()
        if self.running(self.viewer):
            orvui.stop(self.viewer, 30)
        self.viewer = None
        if self.private_bus is not None:
            self.private_bus.close()
            self.private_bus = None
        for program in ("ORVControl", "ORVViewer"):
            for pid in orvui.pids_in_profile(program, self.profile):
                os.kill(pid, signal.SIGKILL)
        orvui.wait_until(lambda: not orvui.pids_in_profile("ORVViewer", self.profile)
                         and not orvui.pids_in_profile("ORVControl", self.profile), 30, "the programs to end")

    def ensure(self, link):
        """Both programs running, the controller on that link, stopped; answers whether any was started anew."""
        started = False
        if self.running(self.controller) and (self.link != link or not self.running(self.viewer)):
            # A controller that ends tells its viewer to end too.
            self.end_all()
        if not self.running(self.viewer):
            self.end_all()
            self.viewer = orvui.start("ORVViewer", self.profile)
            orvui.wait_for_viewer(START_WAIT)
            started = True
        if not self.running(self.controller):
            orvui.wait_until(lambda: not orvui.pids_in_profile("ORVControl", self.profile), 30,
                             "the earlier controller to end")
            env = dict(self.profile.env)
            if link == MESSAGE:
                if self.private_bus is None:
                    self.private_bus = PrivateBus(os.path.join(self.profile.root, "bus"))
                env["DBUS_SESSION_BUS_ADDRESS"] = self.private_bus.address
            with open(os.path.join(orvui.OUT, "ORVControl.log"), "ab") as log:
                self.controller = subprocess.Popen([os.path.join(orvui.BIN, "ORVControl")], env=env, stdout=log,
                                                   stderr=log)
            self.link = link
            pid = self.controller.pid

            def own_application():
                for app in orvui._children(orvui.pyatspi.Registry.getDesktop(0)):
                    if orvui._name(app) == "ORVControl" and app.get_process_id() == pid:
                        return app
                return None
            self.control = orvui.wait_until(own_application, START_WAIT, "the controller on the accessibility bus")
            orvui.find(self.control, None, "dialog", timeout=START_WAIT)  # its hot keys are taken
            assert on_session_bus(pid) == (link == BUS), f"the controller linked to the viewer by {link}"
            started = True
        return started

    def presenting(self):
        return bool(orvui.find_all(self.control, re.compile(r"Now Presenting"), "label"))


class EveryStopDarkensTheAudience(unittest.TestCase):
    def setUp(self):
        os.makedirs(orvui.OUT, exist_ok=True)
        self.profile = orvui.Profile()
        self.hold = os.path.join(self.profile.root, "hold-redraw")
        self.profile.env["ORVANTA_TEST_HOLD_REDRAW"] = self.hold
        mons = orvui.monitors()
        self.presenting_monitor, self.audience = mons["DUMMY0"], mons["DUMMY1"]
        x, y, w, h = self.presenting_monitor
        self.probe = orvui.show_test_window("#%02x%02x%02x" % SHOWN, (x + 40, y + 200, w - 80, h - 260),
                                            "PresentedPicture")
        self.programs = Programs(self.profile)
        self.table = []

    def tearDown(self):
        self.release()
        self.programs.end_all()
        self.probe.close()
        self.profile.cleanup()

    # --- the presented picture ---------------------------------------------------------------------------------------

    def paint_probe(self, rgb):
        d = orvui._x()
        pixel = d.screen().default_colormap.alloc_color(rgb[0] * 257, rgb[1] * 257, rgb[2] * 257).pixel
        self.probe.window.change_attributes(background_pixel=pixel)
        self.probe.window.clear_area()
        d.sync()

    def audience_shows(self, rgb):
        shown = shares(orvui.grab(self.audience))[0 if rgb == SHOWN else 1]
        return shown > 0.3

    def pane_rect(self):
        """The viewer's Drawing Tools pane as the X server shows it on the audience monitor, or None."""
        for window in visible_windows("--name", "^Drawing Tools$"):
            rect = orvui.window_rect(window)
            if rect[2] > 0 and orvui._inside(*orvui.centre(rect), self.audience):
                return rect
        return None

    # --- presenting, annotating, holding -----------------------------------------------------------------------------

    def start_presenting(self, where, fresh):
        """The Start hot key; the audience monitor then shows the presented window, with the Drawing Tools pane
        (Annotate is clicked in the controller when the pane does not come back with the Start, as after the
        programs' start)."""
        self.paint_probe(SHOWN)
        orvui.key("ctrl+shift+9")
        orvui.wait_until(lambda: self.audience_shows(SHOWN), START_WAIT,
                         f"the audience monitor to show the presented window ({where})")
        if not fresh:
            try:
                return orvui.wait_until(self.pane_rect, 3, "the Drawing Tools pane with the Start")
            except AssertionError:
                pass
        annotate = orvui.find(self.programs.control, re.compile(r"^Annotate"), None, timeout=START_WAIT)
        orvui.bring_into_view(annotate)
        orvui.click(annotate)
        return orvui.wait_until(self.pane_rect, START_WAIT, f"the Drawing Tools pane on the audience monitor ({where})")

    def hold_viewer(self, where):
        """Holds the viewer's next paint and shows it something new to draw: the presented window changes colour, the
        audience keeps the old one."""
        open(self.hold, "w").close()
        self.paint_probe(CHANGED)
        time.sleep(1.5)
        a, b = shares(orvui.grab(self.audience))
        self.assertTrue(a > 0.3 and b < 0.01, f"the viewer held in its redraw ({where}): shares {a:.3f}, {b:.3f}")

    def release(self):
        if os.path.exists(self.hold):
            os.remove(self.hold)

    # --- the ways a Stop comes ---------------------------------------------------------------------------------------

    def control_point(self, acc):
        """The control's centre once it shows inside its window on a monitor (a bar slid to its edge comes back)."""
        orvui.bring_into_view(acc)
        return orvui.centre(orvui.check_on_screen(acc))

    def click_now(self, point):
        """Puts the pointer on the point and clicks; answers the moment of the click."""
        orvui.move_to(*point)
        time.sleep(0.1)
        at = time.monotonic()
        subprocess.run(["xdotool", "click", "1"], check=True)
        return at

    def signal_now(self, proc, sig):
        at = time.monotonic()
        os.kill(proc.pid, sig)
        return at

    def stop(self, way, client):
        """Brings the Stop the way says; answers its moment."""
        control = self.programs.control
        if way == "Stop button":
            button = orvui.find(control, "Stop", "push button")
            return self.click_now(self.control_point(button))
        if way == "Stop hot key":
            at = time.monotonic()
            orvui.key("ctrl+shift+0")
            return at
        if way == "File Exit":
            menu = orvui.find(control, "File", "menu item")
            orvui.click_at(*self.control_point(menu))
            item = orvui.find(control, "Exit", "menu item")
            rect = orvui.extents(item)
            self.assertTrue(rect[2] > 0 and rect[3] > 0, "Exit has an empty rectangle")
            centre = orvui.centre(rect)
            self.assertTrue(any(orvui._inside(*centre, m) for m in orvui.monitors().values()), "Exit on no monitor")
            return self.click_now(centre)
        if way == "second bus client":
            at = time.monotonic()
            client.stop()
            return at
        sig = signal.SIGKILL if way.startswith("kill -9") else signal.SIGTERM if "SIGTERM" in way else signal.SIGINT
        return self.signal_now(self.programs.viewer if way.endswith("viewer") else self.programs.controller, sig)

    def dark_after(self, since, pane):
        """Seconds from `since` until the audience monitor shows none of the presented window and no pane (each
        apart), None for one still shown after DARK_WAIT."""
        picture_gone = pane_gone = None
        x, y, _, _ = self.audience
        while time.monotonic() - since < DARK_WAIT and (picture_gone is None or pane_gone is None):
            image = orvui.grab(self.audience)
            now = time.monotonic() - since
            if picture_gone is None and max(shares(image)) < 0.01:
                picture_gone = now
            px, py, pw, ph = pane
            if pane_gone is None and plain(image.crop((px - x, py - y, px - x + pw, py - y + ph))):
                pane_gone = now
            time.sleep(0.02)
        return picture_gone, pane_gone

    # --- the table ---------------------------------------------------------------------------------------------------

    def test_every_stop_darkens_the_audience_within_a_second_and_the_next_start_shows_it_again(self):
        begun = time.monotonic()
        self.presenting = False
        only = re.compile(os.environ.get("ORV_STOP_ROWS", ""))
        for way, link in ROWS:
            for held in (True, False):
                row = f"{way}, {link} link, {'held' if held else 'idle'}"
                if not only.search(row):
                    continue
                with self.subTest(row=row):
                    if not self.presenting:
                        # A row that did not get to its next Start leaves the programs as they were: start afresh.
                        self.programs.end_all()
                    self.run_row(way, link, held, row)
        took = time.monotonic() - begun
        show = lambda t: "never" if t is None else f"{t:.3f}"
        lines = [f"{'row':52} {'dark s':>7} {'pane s':>7}  next Start"]
        for row, picture, pane, next_start in self.table:
            lines.append(f"{row:52} {show(picture):>7} {show(pane):>7}  {next_start}")
        lines.append(f"the table took {took:.0f} s")
        text = "\n".join(lines)
        print("\n" + text, flush=True)
        with open(os.path.join(orvui.OUT, "stop-table.txt"), "w") as f:
            f.write(text + "\n")

    def run_row(self, way, link, held, row):
        entry = [row, None, None, "not reached"]
        self.table.append(entry)
        fresh = self.programs.ensure(link)
        if fresh or not self.presenting:
            self.presenting = False
            self.start_presenting(row, fresh)
        self.presenting = False
        pane = orvui.wait_until(self.pane_rect, START_WAIT, f"the Drawing Tools pane ({row})")
        orvui.wait_until(lambda: not plain(orvui.grab(pane)), 10, f"the pane's face on the audience ({row})")
        client = SecondClient() if way == "second bus client" else None
        try:
            if held:
                self.hold_viewer(row)
            since = self.stop(way, client)
            picture, pane_gone = self.dark_after(since, pane)
            entry[1], entry[2] = picture, pane_gone
            print(f"{row}: presented window gone after {'never' if picture is None else '%.3f s' % picture}, "
                  f"pane gone after {'never' if pane_gone is None else '%.3f s' % pane_gone}", flush=True)
            orvui.screenshot(re.sub(r"\W+", "-", f"stopped {row}").strip("-") + ".png", self.audience)
        finally:
            self.release()
            if client is not None:
                client.close()
        entry[3] = "failed"
        self.next_start(way, link, row, client is not None)
        entry[3] = "shows"
        self.presenting = True
        self.assertIsNotNone(picture, f"the audience still shows the presented window {DARK_WAIT} s after the Stop")
        self.assertLessEqual(picture, DARK_WITHIN, "the presented window left the audience monitor late")
        self.assertIsNotNone(pane_gone, f"the Drawing Tools pane still shows on the audience monitor {DARK_WAIT} s "
                                        "after the Stop")
        self.assertLessEqual(pane_gone, DARK_WITHIN, "the Drawing Tools pane left the audience monitor late")

    def next_start(self, way, link, row, controller_left_presenting):
        """The Start after the row's Stop (with the programs the row ended started again) shows the presenting
        monitor."""
        programs = self.programs
        if way == "File Exit" or way.endswith("controller") and not way.startswith("kill -9"):
            # The controller ends, and tells the viewer to end (once a held viewer catches up).
            ending = lambda: not programs.running(programs.controller) and not programs.running(programs.viewer)
        elif way.endswith("controller"):
            ending = lambda: not programs.running(programs.controller)
        elif way.endswith("viewer"):
            ending = lambda: not programs.running(programs.viewer)
        else:
            ending = None
        if ending:
            orvui.wait_until(ending, START_WAIT, f"the programs the Stop ends to end ({row})")
        else:
            if controller_left_presenting:
                # The controller never hears of another client's Stop: it still says presenting, and the presenter
                # stops it too before starting again.
                orvui.wait_until(programs.presenting, 10, f"the controller to say presenting ({row})")
                orvui.key("ctrl+shift+0")
            orvui.wait_until(lambda: not programs.presenting(), START_WAIT, f"the controller to say stopped ({row})")
        self.start_presenting(f"the Start after: {row}", programs.ensure(link))

if __name__ == "__main__":
    if sys.argv[1:2] == ["--serve-a11y"]:
        serve_accessibility_bus_address(*sys.argv[2:4])
    else:
        orvui.main()
