"""Screen tests the way a person works: find a control on the desktop accessibility bus by its role and name, check
that it shows inside its window, click it with the pointer (XTest through xdotool), and look at the screen's pixels.

Runs with Debian's /usr/bin/python3 (python3-pyatspi, python3-xlib, python3-pil) on the test display that
tests/x11/with-display starts; that harness also starts the accessibility bus. ctest passes ORV_BIN (the build's
bin/ folder) and ORV_OUT (a folder for screenshots and program logs).
"""

import contextlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import warnings

warnings.filterwarnings("ignore", category=DeprecationWarning)

import pyatspi
from PIL import Image
from Xlib import X, Xatom
from Xlib import display as xdisplay

BIN = os.environ.get("ORV_BIN", "")
OUT = os.environ.get("ORV_OUT", tempfile.gettempdir())

_display = None


def _x():
    global _display
    if _display is None:
        _display = xdisplay.Display()
    return _display


# --- waiting ---------------------------------------------------------------------------------------------------------

def wait_until(fn, timeout=10, what="the condition", interval=0.1):
    """Polls fn() until it returns something truthy (returned) or the time is up (AssertionError naming `what`)."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = fn()
        except Exception as e:  # a control that went away under us, an X error: try again
            value, last_error = None, e
        if value:
            return value
        if time.monotonic() >= deadline:
            shot = ""
            try:  # the whole screen as it stood, for the reader of a failed run
                shot = " (screen: " + screenshot("timed-out-" + re.sub(r"\W+", "-", what).strip("-")[:60] + ".png") + ")"
            except Exception:
                pass
            raise AssertionError(f"timed out after {timeout} s waiting for {what}"
                                 + (f" (last error: {last_error})" if last_error else "") + shot)
        time.sleep(interval)


# --- programs and profiles -------------------------------------------------------------------------------------------

class Profile:
    """A fresh user profile: settings, state and runtime folders of its own, removed again by cleanup()."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="orv-ui-")
        self.config_home = os.path.join(self.root, "config")
        self.state_home = os.path.join(self.root, "state")
        self.runtime_dir = os.path.join(self.root, "runtime")
        for d in (self.config_home, self.state_home, self.runtime_dir):
            os.makedirs(d, mode=0o700)
        self.config = os.path.join(self.config_home, "Orvanta")
        self.env = dict(os.environ)
        self.env.update({
            "XDG_CONFIG_HOME": self.config_home,
            "XDG_STATE_HOME": self.state_home,
            "XDG_RUNTIME_DIR": self.runtime_dir,
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
            "QT_QPA_PLATFORM": "xcb",
            "NO_AT_BRIDGE": "0",
        })

    def cleanup(self):
        shutil.rmtree(self.root, ignore_errors=True)


# What the session bus hands to the programs it starts (the viewer, for the controller).
_ACTIVATION_NAMES = ("DISPLAY", "HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR", "QT_QPA_PLATFORM",
                     "QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "QT_ACCESSIBILITY")


def use_profile_for_activation(profile):
    """Makes the session bus start programs with this profile, as a user's own session bus starts them with the
    user's: the bus keeps what an earlier test gave it (folders removed since, no accessibility) otherwise."""
    subprocess.run(["dbus-update-activation-environment"]
                   + [f"{n}={profile.env[n]}" for n in _ACTIVATION_NAMES if n in profile.env], check=True)


def start(program, profile, *args):
    """Starts ORV_BIN/<program> with the profile's environment (also for the programs the session bus starts for it);
    its output goes to ORV_OUT/<program>.log."""
    use_profile_for_activation(profile)
    os.makedirs(OUT, exist_ok=True)
    log = open(os.path.join(OUT, f"{program}.log"), "ab")
    return subprocess.Popen([os.path.join(BIN, program), *args], env=profile.env, stdout=log, stderr=log)


def stop(proc, timeout=5):
    """Ends a started program: terminate, and kill when it has not ended within `timeout` seconds."""
    if proc is None or proc.poll() is not None:
        return
    proc.terminate()
    try:
        proc.wait(timeout)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def _environment_of(pid):
    try:
        with open(f"/proc/{pid}/environ", "rb") as f:
            entries = f.read().split(b"\0")
    except OSError:
        return {}
    return dict(e.split(b"=", 1) for e in entries if b"=" in e)


def pids_of(program):
    """The process ids running <program> on this test display (also those the session bus started). Other test
    displays on the machine run programs of the same name: they are not ours to look at or end."""
    out = subprocess.run(["pgrep", "-x", program], capture_output=True, text=True).stdout
    display = os.environ.get("DISPLAY", "").encode()
    mine = []
    for pid in (int(p) for p in out.split()):
        env = _environment_of(pid)
        if display and env.get(b"DISPLAY") == display:
            mine.append(pid)
    return mine


def pids_on_display(program):
    """The process ids running ORV_BIN/<program> on this test's display. Other test displays on the machine run
    programs of the same name: a test ends only its own."""
    display = os.environ.get("DISPLAY", "").encode()
    mine = []
    for pid in pids_of(program):
        try:
            with open(f"/proc/{pid}/environ", "rb") as f:
                if b"DISPLAY=" + display in f.read().split(b"\0"):
                    mine.append(pid)
        except OSError:
            pass
    return mine


def kill_on_display(program, timeout=10):
    """Kills the program's processes on this test's display and waits until they are gone: a program killed but still
    holding its bus name or its single-instance lock would answer the next test's program in its place."""
    for pid in pids_on_display(program):
        try:
            os.kill(pid, 9)
        except OSError:
            pass
    wait_until(lambda: not pids_on_display(program), timeout, f"the killed {program} to end")


def bus_name_owned(name):
    """True when the name has an owner on this test's session bus."""
    out = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/",
                          "org.freedesktop.DBus.NameHasOwner", f"string:{name}"], capture_output=True, text=True)
    return out.returncode == 0 and "boolean true" in out.stdout


def wait_for_viewer(timeout=30):
    """Waits until a viewer serves on this test's session bus (the controller starts it at its own start; a hot key
    pressed before it serves finds no viewer)."""
    wait_until(lambda: bus_name_owned("ORVViewer.ORVVControl"), timeout, "the viewer on the session bus")


def pids_in_profile(program, profile):
    """The process ids running ORV_BIN/<program> with this profile's settings folder: the programs this test started
    (also those started for it by the session bus), and not those of tests running beside it on other displays."""
    mine = []
    for pid in pids_of(program):
        try:
            with open(f"/proc/{pid}/environ", "rb") as f:
                env = f.read().split(b"\0")
        except OSError:
            continue
        if f"XDG_CONFIG_HOME={profile.config_home}".encode() in env:
            mine.append(pid)
    return mine


# --- the accessibility tree ------------------------------------------------------------------------------------------

def _children(acc):
    try:
        n = acc.childCount
    except Exception:
        return []
    kids = []
    for i in range(min(n, 2000)):
        try:
            c = acc.getChildAtIndex(i)
        except Exception:
            c = None
        if c is not None:
            kids.append(c)
    return kids


def _name(acc):
    try:
        return acc.name or ""
    except Exception:
        return ""


def _role(acc):
    try:
        return acc.getRoleName()
    except Exception:
        return ""


def is_showing(acc):
    try:
        return acc.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def app(name, timeout=20):
    """The accessible application called `name` (a Qt program publishes its executable's name)."""
    def look():
        desktop = pyatspi.Registry.getDesktop(0)
        for a in _children(desktop):
            if _name(a) == name:
                return a
        return None
    return wait_until(look, timeout, f"the application {name!r} on the accessibility bus")


def _matches(acc, name, role, showing):
    if name is not None:
        n = _name(acc)
        if isinstance(name, re.Pattern):
            if not name.search(n):
                return False
        elif n != name:
            return False
    if role is not None and _role(acc) != role:
        return False
    if showing and not is_showing(acc):
        return False
    return True


def find_all(root, name=None, role=None, showing=True, limit=20000):
    """Every descendant of `root` (breadth first) with that name (a string, or a compiled regex) and role."""
    found, queue, seen = [], [root], 0
    while queue and seen < limit:
        acc = queue.pop(0)
        seen += 1
        for c in _children(acc):
            if _matches(c, name, role, showing):
                found.append(c)
            queue.append(c)
    return found


def find(root, name=None, role=None, timeout=10, showing=True):
    """Waits for the first descendant with that name and role; fails with the tree printed when none shows up."""
    try:
        return wait_until(lambda: (find_all(root, name, role, showing) or [None])[0], timeout,
                          f"a {role or 'control'} named {name!r}")
    except AssertionError:
        print(dump(root), file=sys.stderr)
        raise


def dump(root, depth=0, max_depth=12):
    """The tree under `root` as text: role, name, showing flag and extents, one line per node."""
    lines = []
    try:
        x, y, w, h = extents(root)
        where = f"{x},{y} {w}x{h}"
    except Exception:
        where = "?"
    lines.append(f"{'  ' * depth}[{_role(root)}] {_name(root)!r} {'showing' if is_showing(root) else 'hidden'} "
                 f"{where}")
    if depth < max_depth:
        for c in _children(root):
            lines.append(dump(c, depth + 1, max_depth))
    return "\n".join(lines)


def extents(acc):
    """(x, y, w, h) of the control on the screen."""
    box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def window_of(acc):
    """The control's top-level window: the ancestor whose parent is the application."""
    cur = acc
    while True:
        parent = cur.parent
        if parent is None or _role(parent) == "application":
            return cur
        cur = parent


def monitors():
    """{"DUMMY0": (x, y, w, h), ...} of the active monitors, as xrandr reports them."""
    out = subprocess.run(["xrandr", "--listactivemonitors"], capture_output=True, text=True).stdout
    mons = {}
    for m in re.finditer(r"(\d+)/\d+x(\d+)/\d+\+(-?\d+)\+(-?\d+)\s+(\S+)", out):
        w, h, x, y, name = int(m[1]), int(m[2]), int(m[3]), int(m[4]), m[5]
        mons[name] = (x, y, w, h)
    return mons


def _inside(px, py, rect):
    x, y, w, h = rect
    return x <= px < x + w and y <= py < y + h


def centre(rect):
    x, y, w, h = rect
    return x + w // 2, y + h // 2


def check_on_screen(acc):
    """Asserts the control shows, has a rectangle, and its centre lies inside its window and on a monitor."""
    what = f"{_role(acc)} {_name(acc)!r}"
    assert is_showing(acc), f"{what} is not showing"
    rect = extents(acc)
    assert rect[2] > 0 and rect[3] > 0, f"{what} has an empty rectangle {rect}"
    cx, cy = centre(rect)
    win = window_of(acc)
    wrect = extents(win)
    assert _inside(cx, cy, wrect), f"{what} at {rect} lies outside its window {_name(win)!r} at {wrect}"
    assert any(_inside(cx, cy, m) for m in monitors().values()), f"{what} at {rect} is on no monitor"
    return rect


def bring_into_view(acc, timeout=10):
    """A control of the main window, which slides away to its screen edge when the presenter works elsewhere and
    leaves a strip of a few pixels there: the pointer rests on the part of the window on a monitor (the bar comes
    back, and stays while the pointer is on it) until the control's centre lies on a monitor and it has come to rest."""
    def in_view():
        cx, cy = centre(extents(acc))
        if any(_inside(cx, cy, m) for m in monitors().values()):
            return True
        wx, wy, ww, wh = extents(window_of(acc))
        for mx, my, mw, mh in monitors().values():
            left, top = max(wx, mx), max(wy, my)
            right, bottom = min(wx + ww, mx + mw), min(wy + wh, my + mh)
            if left < right and top < bottom:
                move_to((left + right) // 2, (top + bottom) // 2)
                break
        return False
    wait_until(in_view, timeout, f"{_role(acc)} {_name(acc)!r} back in view with its window")
    return settled(acc)


def check_not_blank(acc):
    """Asserts the control's pixels are not all one colour (a button whose picture or text is missing)."""
    rect = check_on_screen(acc)
    img = grab(rect)
    colours = img.getcolors(maxcolors=4096)
    assert colours is None or len(colours) > 1, f"{_role(acc)} {_name(acc)!r} is one flat colour"
    return rect


def push_button(root, name):
    """The push button of that name under root, checked to show inside its window with a picture or text."""
    acc = find(root, name, "push button")
    check_not_blank(acc)
    return acc


# --- input -----------------------------------------------------------------------------------------------------------

def _xdotool(*args):
    subprocess.run(["xdotool", *map(str, args)], check=True)


def move_to(x, y):
    # --sync waits until the pointer has left the place it was at, which it never does when it is there already:
    # xdotool gives up only after some 15 s then.
    pointer = _x().screen().root.query_pointer()
    if (pointer.root_x, pointer.root_y) == (x, y):
        return
    _xdotool("mousemove", "--sync", x, y)


def click_at(x, y, button=1):
    move_to(x, y)
    time.sleep(0.05)
    _xdotool("click", button)


def settled(acc, timeout=5):
    """Waits until the control stays where it is: a window just mapped may still be placed by the window manager or
    laid out again once its bars have their sizes, and a person clicks where the control has come to rest."""
    last = [None]

    def still():
        now = (extents(acc), extents(window_of(acc)))
        same, last[0] = now == last[0], now
        return same
    wait_until(still, timeout, f"{_role(acc)} {_name(acc)!r} to come to rest", interval=0.2)
    return extents(acc)


def click(acc, button=1):
    """Clicks the control's centre with the pointer, once it has come to rest and shows inside its window."""
    settled(acc)
    rect = check_on_screen(acc)
    click_at(*centre(rect), button=button)
    return rect


def drag(start_point, end_point, steps=20, button=1):
    """Presses at start_point, moves in `steps` motion events to end_point and releases there."""
    (x0, y0), (x1, y1) = start_point, end_point
    move_to(x0, y0)
    _xdotool("mousedown", button)
    for i in range(1, steps + 1):
        _xdotool("mousemove", x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps)
        time.sleep(0.01)
    _xdotool("mouseup", button)


def key(combo):
    """Presses a key combination, e.g. "ctrl+shift+9", "Escape"."""
    _xdotool("key", "--clearmodifiers", combo)


def type_text(text):
    _xdotool("type", "--delay", 30, text)


def pick_font_size(viewer, audience, points):
    """Picks the size (a text such as "48") from the Font bar's size list with the pointer, as a person does: the bar
    never takes the keyboard. The bar must stand on the audience monitor; returns once it shows the size."""
    size = find(viewer, re.compile(r"^\d+$"), "combo box", timeout=30)
    sx, sy, sw, sh = settled(size)
    assert _inside(sx + sw // 2, sy + sh // 2, audience), "the Font bar on the audience monitor"
    click_at(sx + sw - 6, sy + sh // 2)
    sizes = wait_until(lambda: [acc for acc in find_all(size, None, "list") if extents(acc)[2] > 0], 30,
                       "the Font bar's size list open")[0]
    listed = extents(sizes)

    def shown():
        # The list shows a few sizes at a time: the wheel over it brings the size into view.
        for acc in find_all(sizes, points, "list item", showing=False):
            if _inside(*centre(extents(acc)), listed):
                return acc
        move_to(*centre(listed))
        _xdotool("click", 5)
        return None
    # The list is a popup of the bar's own: the item lies inside the open list, not the bar.
    click_at(*centre(settled(wait_until(shown, 30, f"{points} in the size list"))))
    wait_until(lambda: find_all(viewer, points, "combo box"), 30, f"the Font bar showing {points} pt")


# --- the screen ------------------------------------------------------------------------------------------------------

def box_editor_at(viewer, point):
    """The editor of the text box opened at the point (screen coordinates) in the viewer's application on the bus, not
    the Font bar's boxes; None while there is none."""
    for acc in find_all(viewer, None, "text"):
        ex, ey, ew, eh = extents(acc)
        if ex - 20 <= point[0] < ex + ew + 20 and ey - 20 <= point[1] < ey + eh + 20:
            return acc
    return None


def text_of(editor):
    """The whole text of an editor on the bus, or None (no editor, or it went away under us)."""
    try:
        return editor.queryText().getText(0, -1) if editor else None
    except Exception:
        return None


def grab(rect):
    """The screen's pixels in rect = (x, y, w, h), as a PIL RGB image."""
    x, y, w, h = rect
    root = _x().screen().root
    raw = root.get_image(x, y, w, h, X.ZPixmap, 0xFFFFFFFF)
    return Image.frombytes("RGB", (w, h), raw.data, "raw", "BGRX")


def settled_grab(rect, timeout=10):
    """The rectangle's pixels once two grabs in a row, 0.3 s apart, are alike."""
    def still():
        first = grab(rect)
        time.sleep(0.3)
        second = grab(rect)
        return second if list(first.getdata()) == list(second.getdata()) else None
    return wait_until(still, timeout, "the screen to settle")


def grab_monitor(name):
    return grab(monitors()[name])


def screenshot(path, rect=None):
    """Saves the screen (or rect of it) as a PNG; a relative path goes into ORV_OUT."""
    if rect is None:
        # The root window's size now: a test may have rearranged the monitors since the connection was opened.
        geo = _x().screen().root.get_geometry()
        rect = (0, 0, geo.width, geo.height)
    if not os.path.isabs(path):
        os.makedirs(OUT, exist_ok=True)
        path = os.path.join(OUT, path)
    grab(rect).save(path)
    return path


def window_rect(window):
    """(x, y, w, h) of an X window id, or of an accessible control's top-level window."""
    if isinstance(window, int):
        out = subprocess.run(["xwininfo", "-id", str(window)], capture_output=True, text=True).stdout
        get = lambda k: int(re.search(rf"{k}:\s+(-?\d+)", out)[1])
        return get("Absolute upper-left X"), get("Absolute upper-left Y"), get("Width"), get("Height")
    return extents(window_of(window))


def colour_share(img, rgb, tolerance=24):
    """The share (0..1) of the image's pixels within `tolerance` of the colour rgb."""
    total, near = 0, 0
    for count, c in img.getcolors(maxcolors=img.width * img.height):
        total += count
        if all(abs(a - b) <= tolerance for a, b in zip(c[:3], rgb)):
            near += count
    return near / total if total else 0.0


class TestWindow:
    """A plain window of one colour, managed by the window manager like an application's window."""

    def __init__(self, color="#1060d0", rect=(100, 100, 400, 300), title="OrvUiProbe"):
        d = _x()
        screen = d.screen()
        r, g, b = int(color[1:3], 16), int(color[3:5], 16), int(color[5:7], 16)
        pixel = screen.default_colormap.alloc_color(r * 257, g * 257, b * 257).pixel
        x, y, w, h = rect
        self.window = screen.root.create_window(x, y, w, h, 0, screen.root_depth, X.InputOutput, X.CopyFromParent,
                                                background_pixel=pixel, event_mask=X.ExposureMask)
        self.window.set_wm_name(title)
        self.window.set_wm_class("orvuiprobe", "OrvUiProbe")
        self.window.set_wm_normal_hints(flags=1 | 2 | 4 | 8, x=x, y=y, width=w, height=h)  # USPosition, USSize...
        self.window.change_property(d.intern_atom("_NET_WM_PID"), Xatom.CARDINAL, 32, [os.getpid()])
        self.window.map()
        d.sync()
        self.xid = self.window.id
        wait_until(lambda: self.xid in client_list(), 10, f"the window manager to manage {title!r}")
        # Placed where asked, whatever the window manager chose.
        self.window.configure(x=x, y=y, width=w, height=h)
        d.sync()

    def close(self):
        if self.window is not None:
            self.window.destroy()
            _x().sync()
            self.window = None


def show_test_window(color="#1060d0", rect=(100, 100, 400, 300), title="OrvUiProbe"):
    return TestWindow(color, rect, title)


def tray_icon(program):
    """(x, y, w, h) of the program's icon in the notification area (the window the tray embeds, whose WM_CLASS
    instance is the program's name), or None while it has none."""
    d = _x()
    root = d.screen().root

    def classes(win):
        try:
            return win.get_wm_class() or ()
        except Exception:
            return ()

    def walk(win, in_tray):
        try:
            children = win.query_tree().children
        except Exception:
            return None
        for child in children:
            cls = classes(child)
            if in_tray and cls and cls[0] == program:
                geo = child.get_geometry()
                pos = root.translate_coords(child, 0, 0)
                return pos.x, pos.y, geo.width, geo.height
            found = walk(child, in_tray or any(c.lower() == "trayer" for c in cls))
            if found:
                return found
        return None

    return walk(root, False)


def client_list():
    d = _x()
    prop = d.screen().root.get_full_property(d.intern_atom("_NET_CLIENT_LIST"), Xatom.WINDOW)
    return list(prop.value) if prop else []


# --- annotating ------------------------------------------------------------------------------------------------------

def wait_for_hot_keys(control):
    """Returns once the controller (its application on the bus) has taken its hot keys. It is on the bus from its first
    moment, its hot keys only from when its window is made: a person presses a key once that window shows (pressed
    earlier, no program gets it and presenting never starts)."""
    find(control, None, "dialog", timeout=30)


@contextlib.contextmanager
def annotating(probe_rgb, title):
    """A fresh profile, a window of one colour presented from the presenting monitor, both programs running (the
    viewer first, with the profile's environment, so that its controls are on the accessibility bus; the controller
    then finds it running), presenting started with its hot key and Annotate clicked in the controller. Yields the
    viewer's application on the bus and the audience monitor's rectangle; stops everything afterwards."""
    profile = Profile()
    x, y, w, h = monitors()["DUMMY0"]
    probe = show_test_window("#%02x%02x%02x" % probe_rgb, (x + 40, y + 200, w - 80, h - 260), title)
    viewer_proc = start("ORVViewer", profile)
    wait_for_viewer()
    proc = start("ORVControl", profile)
    try:
        control = app("ORVControl")
        wait_for_hot_keys(control)
        key("ctrl+shift+9")
        audience = monitors()["DUMMY1"]
        wait_until(lambda: colour_share(grab(audience), probe_rgb) > 0.3, 20,
                   "the probe window's colour on the audience monitor")
        annotate = find(control, re.compile(r"^Annotate"), None)
        bring_into_view(annotate)
        click(annotate)
        yield app("ORVViewer"), audience
    finally:
        probe.close()
        stop(proc)
        stop(viewer_proc)
        profile.cleanup()


# --- running a test file ---------------------------------------------------------------------------------------------

def main():
    """unittest's main, skipped (exit 77) where the test display is not running."""
    if not os.environ.get("ORV_TEST_DISPLAY") or not os.environ.get("DISPLAY"):
        print("skipped: needs the test display (tests/x11/with-display)")
        sys.exit(77)
    unittest.main(verbosity=2)
