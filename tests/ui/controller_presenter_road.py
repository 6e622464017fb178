#!/usr/bin/python3
"""The presenter's road through the controller's main window, on screen and by the pointer: the panel shows inside
the window, Full Screen and Start Presenting put the presented window on the audience monitor, Pause and Stop work,
Area shows the red brackets and a drag on a bracket moves the frame, Application's drop-down lists the open windows
and one picked from it is presented, and View's Hide on each edge slides the bar away and back without changing the
presenting state, also when presenting stops while the bar is hidden (the screen's right edge is the audience
monitor's). Screenshots of the windows go to ORV_OUT."""

import os
import re
import signal
import unittest

import orvui

OUT = os.environ.get("ORV_OUT", ".")
PROBE = (16, 96, 208)  # the probe window's colour, #1060d0
RED = (255, 0, 0)


def near(a, b, tolerance=24):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def audience_pixel():
    # Lower half of the audience monitor: the presented monitor's lower part, where the probe window lies.
    x, y, w, h = orvui.monitors()["DUMMY1"]
    return orvui.grab((x + w // 2, y + h * 3 // 4, 1, 1)).getpixel((0, 0))


def red_box(rect):
    """The bounding box of the pure red pixels in a screen rectangle (the area selector's brackets), or None."""
    image = orvui.grab(rect)
    w, h = image.size
    xs, ys = [], []
    pixels = image.load()
    for y in range(0, h):
        for x in range(0, w):
            if pixels[x, y] == RED:
                xs.append(x)
                ys.append(y)
    if not xs:
        return None
    return (rect[0] + min(xs), rect[1] + min(ys), rect[0] + max(xs), rect[1] + max(ys))


def status(app):
    # The status text's label: "Now Presenting:" or "Select ...:" and the target.
    found = orvui.find_all(app, name=re.compile(r"(Now Presenting|Select Area|Select Window)"), role="label")
    assert found, "no status text"
    return found[0].name


def on_monitor(rect, monitor):
    x, y, w, h = rect
    mx, my, mw, mh = monitor
    left, top, right, bottom = max(x, mx), max(y, my), min(x + w, mx + mw), min(y + h, my + mh)
    return (left, top, right, bottom) if left < right and top < bottom else None


def fully_on(rect, monitor):
    return on_monitor(rect, monitor) == (rect[0], rect[1], rect[0] + rect[2], rect[1] + rect[3])


def bring_back(window, monitor):
    """A bar slid away to an edge comes back when the pointer touches the strip it leaves on the monitor."""
    rect = orvui.window_rect(window)
    if fully_on(rect, monitor):
        return
    strip = on_monitor(rect, monitor)
    assert strip and min(strip[2] - strip[0], strip[3] - strip[1]) <= 8, "no strip of the bar at %s" % (rect,)
    orvui.move_to((strip[0] + strip[2]) // 2, (strip[1] + strip[3]) // 2)
    orvui.wait_until(lambda: fully_on(orvui.window_rect(window), monitor), what="the bar back in view")


def click_menu(app, window, monitor, menu, item):
    bring_back(window, monitor)
    orvui.click(orvui.find(app, name=menu, role="menu item"))
    orvui.click(orvui.find(app, name=item, role="menu item"))


def find_any(root, name, roles, timeout=10):
    """The first showing control with that name in any of the roles."""
    def look():
        for role in roles:
            found = orvui.find_all(root, name, role)
            if found:
                return found[0]
        return None
    try:
        return orvui.wait_until(look, timeout, "a control named %r (%s)" % (name, ", ".join(roles)))
    except AssertionError:
        print(orvui.dump(root))
        raise


def button(root, name, timeout=10):
    return find_any(root, name, ("push button", "toggle button", "check box"), timeout)


class PresenterRoad(unittest.TestCase):
    def test_the_presenters_road_through_the_main_window(self):
        road()


def road():
    profile = orvui.Profile()
    presenting = orvui.monitors()["DUMMY0"]
    px, py, pw, ph = presenting
    probe = orvui.show_test_window(rect=(px, py + ph // 2, pw, ph // 2))
    controller = orvui.start("ORVControl", profile)
    try:
        app = orvui.app("ORVControl")

        # 1. The panel shows inside the window, every button where a person can click it.
        buttons = {}
        for name in ("Full Screen", "Area", "Application", "Start Presenting", "Change Monitors"):
            buttons[name] = button(app, name)
            orvui.check_on_screen(buttons[name])
            orvui.wait_until(lambda: orvui.check_not_blank(buttons[name]), what="%s drawn" % name)
        window = orvui.window_of(buttons["Start Presenting"])
        frame = orvui.window_rect(window)
        orvui.screenshot(os.path.join(OUT, "controller-stopped.png"), rect=frame)
        panel = orvui.extents(buttons["Full Screen"])
        start = orvui.extents(buttons["Start Presenting"])
        orvui.screenshot(os.path.join(OUT, "controller-panel.png"),
                         rect=(panel[0] - 12, start[1] - 12, start[0] + start[2] - panel[0] + 24,
                               max(panel[1] + panel[3], start[1] + start[3]) - start[1] + 24))
        orvui.wait_until(lambda: "Select Area" in status(app), what="status text Select Area")

        # 2. Full Screen, Start Presenting: the audience monitor shows the presented monitor with the probe window.
        orvui.click(buttons["Full Screen"])
        orvui.click(buttons["Start Presenting"])
        orvui.wait_until(lambda: near(audience_pixel(), PROBE), timeout=20,
                         what="the audience monitor shows the presented window")
        stop = button(app, "Stop")
        pause = button(app, "Pause")
        orvui.check_on_screen(stop)
        orvui.check_on_screen(pause)
        orvui.wait_until(lambda: "Now Presenting" in status(app), what="status text Now Presenting")
        tools = orvui.find(app, role="tool bar")
        orvui.check_on_screen(tools)
        for name in ("100%", "Fit Screen", "Zoom In", "Zoom Out", "Annotate", "Actual", "Graphics", "Highlight"):
            orvui.check_on_screen(find_any(tools, name, ("push button", "toggle button", "check box")))
        orvui.screenshot(os.path.join(OUT, "controller-presenting.png"), rect=orvui.window_rect(window))

        # 3. Pause keeps the last frame; Stop ends presenting.
        bring_back(window, presenting)
        orvui.click(pause)
        orvui.wait_until(lambda: "Now Presenting" in status(app) and
                         button(app, "Pause", timeout=5).getState().contains(orvui.pyatspi.STATE_CHECKED),
                         what="paused")
        # The fresh profile's bar slides to its remembered edge the first time it is left (here around the pause),
        # and from then on whenever the pointer leaves it.
        bring_back(window, presenting)
        orvui.click(button(app, "Stop"))
        orvui.wait_until(lambda: "Select Area" in status(app), what="stopped")
        orvui.check_on_screen(button(app, "Start Presenting"))
        orvui.wait_until(lambda: not near(audience_pixel(), PROBE), timeout=20, what="the audience view ended")

        # 4. Area: the brackets show on the presenting monitor; a drag on the left arm of the top-left bracket moves
        #    the frame, and the status text follows.
        bring_back(window, presenting)
        orvui.click(button(app, "Area"))
        box = None

        def brackets():
            nonlocal box
            box = red_box(presenting)
            return box

        orvui.wait_until(brackets, what="the area's red brackets")
        before = status(app)
        left, top = box[0], box[1]
        grip = (left + 3, top + 16)  # on the bracket's arm, below the corner square
        orvui.drag(grip, (grip[0] + 120, grip[1] + 80))
        orvui.wait_until(lambda: brackets() and abs(box[0] - (left + 120)) <= 2 and abs(box[1] - (top + 80)) <= 2,
                         what="the dragged frame moved by (120, 80): %s" % (box,))
        orvui.wait_until(lambda: status(app) != before, what="the status text shows the moved area")
        orvui.screenshot(os.path.join(OUT, "controller-area.png"))
        bring_back(window, presenting)
        orvui.click(button(app, "Area"))  # back to full screen
        orvui.wait_until(lambda: red_box(presenting) is None, what="the brackets went away")

        # 5. Application: the drop-down arrow lists the open windows; the probe picked from it is presented.
        bring_back(window, presenting)
        x, y, w, h = orvui.extents(button(app, "Application"))
        orvui.click_at(x + w - 5, y + h // 2)
        item = find_any(app, "OrvUiProbe", ("check menu item", "menu item", "radio menu item"))
        orvui.check_on_screen(item)
        orvui.screenshot(os.path.join(OUT, "controller-application-menu.png"))
        orvui.click(item)
        orvui.wait_until(lambda: "OrvUiProbe" in status(app), what="the picked window in the status text")
        bring_back(window, presenting)
        orvui.click(button(app, "Start Presenting"))
        orvui.wait_until(lambda: near(audience_pixel(), PROBE), timeout=20, what="the picked window is presented")
        orvui.wait_until(lambda: "Now Presenting" in status(app), what="status text Now Presenting")

        # 6. Hide on each edge: the bar slides away leaving a strip, the pointer on the strip brings it back, and
        #    the presenting state stays. On the last edge, presenting stops while the bar is hidden (the Stop hot
        #    key) and the strip still brings it back.
        bring_back(window, presenting)
        orvui.click(button(app, "Full Screen"))
        orvui.wait_until(lambda: near(audience_pixel(), PROBE), timeout=20, what="presenting the full screen")
        # The right edge of the screen is the audience monitor's: the presenting monitor's right edge lies between
        # the two monitors, where the bar does not dock. Hide on Left from there brings it back to the presenting one.
        audience = orvui.monitors()["DUMMY1"]
        edges = (("Hide on Top", presenting), ("Hide on Right", audience), ("Hide on Left", presenting),
                 ("Hide on Bottom", presenting))
        where = presenting
        for edge, monitor in edges:
            click_menu(app, window, where, "View", edge)
            where = monitor
            # The bar slides away once the presenter works in another window.
            orvui.click_at(px + pw // 2, py + ph * 3 // 4)
            strip = None

            def hidden():
                nonlocal strip
                rect = orvui.window_rect(window)
                strip = on_monitor(rect, monitor)
                return strip and min(strip[2] - strip[0], strip[3] - strip[1]) <= 8

            orvui.wait_until(hidden, what="%s: the bar slid away leaving a strip" % edge)
            orvui.wait_until(lambda: "Now Presenting" in status(app), what="status text Now Presenting")
            assert near(audience_pixel(), PROBE), edge + ": still presenting"
            if edge == edges[-1][0]:
                orvui.key("ctrl+shift+0")
                orvui.wait_until(lambda: "Select Area" in status(app), what="stopped while hidden")
                orvui.wait_until(hidden, what="the strip stays after Stop")
            orvui.move_to((strip[0] + strip[2]) // 2, (strip[1] + strip[3]) // 2)
            orvui.wait_until(lambda: fully_on(orvui.window_rect(window), monitor),
                             what="%s: the bar came back under the pointer" % edge)
            if edge == "Hide on Top":
                orvui.screenshot(os.path.join(OUT, "controller-docked.png"))
            # The pointer stays on the bar, which keeps it in view for the next command.
            orvui.check_on_screen(button(app, re.compile("^(Start Presenting|Stop)$")))
        print("presenter's road: all steps passed")
    except AssertionError:
        orvui.screenshot(os.path.join(OUT, "controller-road-failure.png"))
        raise
    finally:
        orvui.stop(controller)
        probe.close()
        for pid in orvui.pids_of("ORVViewer"):
            os.kill(pid, signal.SIGKILL)
        profile.cleanup()


if __name__ == "__main__":
    orvui.main()
