#!/usr/bin/python3
"""The main window as a desk bar, on screen and by the pointer: dragged by its status text it floats where it is
dropped, docks at each outer edge of the screen and floats again, but never docks at the edge between the two monitors,
side by side or stacked, nor when dropped across it (there Hide on Bottom and Hide on Top take it to the outer edges,
and so does the start-up's remembered edge);
Pause pressed on the docked bar leaves the bar in view under the pointer (and so does resuming), at the top and the
bottom edge; docked on the audience monitor while presenting, the pointer at its edge brings it up above the audience
view; the tray's "Main Control Pane" brings back a bar minimised to the tray slid into view; and a bar docked
at an edge comes back at that edge after an exit and a new start. Screenshots go to ORV_OUT."""

import os
import re
import subprocess
import time
import unittest

import orvui
from controller_presenter_road import bring_back, button, find_any, fully_on, on_monitor
from test_pictures import popup_near

OUT = os.environ.get("ORV_OUT", ".")
PROBE = (16, 96, 208)  # the probe window's colour, #1060d0
EDGES = ("left", "top", "right", "bottom")


def near(a, b, tolerance=24):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def docked_at(rect, monitor, edge, strip=8):
    """True when the window rectangle lies at that edge of the monitor, slid into view or hidden with its strip."""
    x, y, w, h = rect
    mx, my, mw, mh = monitor
    if edge == "left":
        return x == mx or (x + w <= mx + strip and x + w > mx)
    if edge == "right":
        return x + w == mx + mw or (x >= mx + mw - strip and x < mx + mw)
    if edge == "top":
        return y == my or (y + h <= my + strip and y + h > my)
    return y + h == my + mh or (y >= my + mh - strip and y < my + mh)


def hidden_at(rect, monitor, edge, strip=8):
    """True when the window has slid away at that edge of the monitor, leaving only a strip on it."""
    part = on_monitor(rect, monitor)
    return bool(part) and docked_at(rect, monitor, edge, strip) and min(part[2] - part[0], part[3] - part[1]) <= strip


def stays(fn, seconds, what):
    """Asserts that fn() holds at every look for that long (a bar that slides away does so within a quarter second)."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        assert fn(), what
        time.sleep(0.04)


class DeskBar(unittest.TestCase):
    def setUp(self):
        self.profile = orvui.Profile()
        self.presenting = orvui.monitors()["DUMMY0"]
        self.audience = orvui.monitors()["DUMMY1"]
        self.proc = None
        self.probe = None

    def tearDown(self):
        orvui.screenshot("desk-bar-end.png")
        orvui.stop(self.proc)
        if self.probe:
            self.probe.close()
        orvui.kill_on_display("ORVViewer")
        self.profile.cleanup()

    def start_controller(self):
        self.proc = orvui.start("ORVControl", self.profile)
        self.app = orvui.app("ORVControl")
        self.start_button = button(self.app, "Start Presenting")
        self.window = orvui.window_of(self.start_button)

        orvui.settled(self.start_button)

    def grip(self):
        """The status text: the bar's own background, by which a person drags it."""
        if getattr(self, "_grip", None) is None:
            self._grip = find_any(self.app, re.compile(r"^(Select Area|Now Presenting|Select Window)"), ("label",))
        return self._grip

    def hide_on(self, monitor, item):
        bring_back(self.window, monitor)
        orvui.click(orvui.find(self.app, "View", "menu item"))
        orvui.click(orvui.find(self.app, item, "menu item"))

    def floating_at(self, x, y):
        return lambda: orvui.window_rect(self.window)[:2] == (x, y)

    def drag_bar(self, to_left, to_top):
        """Drags the bar by its status text so that its top-left corner would come to (to_left, to_top)."""
        label = self.grip()
        orvui.settled(label)
        gx, gy = orvui.centre(orvui.check_on_screen(label))
        x, y, _, _ = orvui.window_rect(self.window)
        orvui.drag((gx, gy), (gx + to_left - x, gy + to_top - y), steps=30)

    def test_dragged_by_its_background_it_floats_and_docks_at_the_outer_edges_only(self):
        self.start_controller()
        left_mon, right_mon = self.presenting, self.audience
        _, _, w, h = orvui.window_rect(self.window)

        # From the place it starts at into the middle of the presenting monitor: it floats where it is dropped.
        target = (left_mon[0] + 300, left_mon[1] + 300)
        self.drag_bar(*target)
        orvui.wait_until(self.floating_at(*target), what="the bar floating where it was dropped")

        # Each outer edge docks it: the edge of the presenting monitor (left, top, bottom) or of the audience
        # monitor (right); then it floats again where dropped. At the edge between the monitors it floats instead.
        def centre_of(mon):
            return mon[0] + (mon[2] - w) // 2, mon[1] + (mon[3] - h) // 2

        moves = [
            ("left", left_mon, (left_mon[0] + 4, centre_of(left_mon)[1])),
            ("top", left_mon, (centre_of(left_mon)[0], left_mon[1] + 4)),
            ("bottom", left_mon, (centre_of(left_mon)[0], left_mon[1] + left_mon[3] - h - 4)),
            ("right", right_mon, (right_mon[0] + right_mon[2] - w - 4, centre_of(right_mon)[1])),
        ]
        for edge, mon, place in moves:
            self.drag_bar(*place)
            orvui.wait_until(lambda: docked_at(orvui.window_rect(self.window), mon, edge), timeout=5,
                             what="the bar docked at the %s edge: %s" % (edge, orvui.window_rect(self.window)))
            bring_back(self.window, mon)
            if edge == "top":
                orvui.screenshot(os.path.join(OUT, "desk-bar-docked-top.png"))
            self.drag_bar(*target)
            orvui.wait_until(self.floating_at(*target), what="floating again after the %s edge" % edge)

        # The edge between the monitors: the right edge of the left one, the left edge of the right one; and across
        # it, mostly on the right one with the left side just over the left one, and the other way round.
        between = left_mon[0] + left_mon[2]
        inner = [(between - w - 4, centre_of(left_mon)[1]),
                 (right_mon[0] + 4, centre_of(right_mon)[1]),
                 (between - 6, centre_of(right_mon)[1]),
                 (between - w + 6, centre_of(right_mon)[1])]
        for place in inner:
            self.drag_bar(*place)
            orvui.wait_until(self.floating_at(*place), what="floating at the inner edge %s" % (place,))
            stays(self.floating_at(*place), 1.0, "the bar left its place at the inner edge %s" % (place,))
            if place == inner[2]:
                orvui.screenshot(os.path.join(OUT, "desk-bar-across-inner-edge.png"))

        # Dropped floating, it stays there when the presenter works elsewhere.
        self.drag_bar(*target)
        orvui.wait_until(self.floating_at(*target), what="floating in the middle again")
        orvui.click_at(left_mon[0] + left_mon[2] - 100, left_mon[1] + left_mon[3] - 100)
        stays(self.floating_at(*target), 1.5, "the floating bar moved away when left")

    def stack_monitors(self):
        """The audience monitor below the presenting one (put back beside it when the test ends): the upper and the
        lower monitor's rectangles."""
        self.addCleanup(lambda: (subprocess.run(["xrandr", "--output", "DUMMY1", "--right-of", "DUMMY0"], check=True),
                                 orvui.wait_until(lambda: orvui.monitors()["DUMMY1"] == self.audience,
                                                  what="the monitors side by side again")))
        subprocess.run(["xrandr", "--output", "DUMMY1", "--below", "DUMMY0"], check=True)
        upper = self.presenting
        lower = orvui.wait_until(lambda: orvui.monitors()["DUMMY1"][1] == upper[3] and orvui.monitors()["DUMMY1"],
                                 what="the audience monitor below the presenting one")
        return upper, lower

    def test_with_the_monitors_stacked_it_docks_only_at_the_outer_edges(self):
        # The edge between the monitors, the upper one's bottom and the lower one's top, is no place to dock, by drag
        # or by Hide on.
        upper, lower = self.stack_monitors()
        self.start_controller()
        _, _, w, h = orvui.window_rect(self.window)

        target = (upper[0] + 300, upper[1] + 300)
        self.drag_bar(*target)
        orvui.wait_until(self.floating_at(*target), what="the bar floating where it was dropped")

        # At the edge between the monitors, from either side, and across it, it floats where it is dropped.
        inner = [(upper[0] + 200, upper[1] + upper[3] - h - 4), (lower[0] + 200, lower[1] + 4),
                 (lower[0] + 200, lower[1] - 6), (lower[0] + 200, lower[1] - h + 6)]
        for place in inner:
            self.drag_bar(*place)
            orvui.wait_until(self.floating_at(*place), what="floating at the inner edge %s" % (place,))
            stays(self.floating_at(*place), 1.0, "the bar left its place at the inner edge %s" % (place,))
        orvui.screenshot(os.path.join(OUT, "desk-bar-stacked-inner-edge.png"))

        # The outer top and bottom edges dock it: the top of the upper monitor, the bottom of the lower one.
        for edge, mon, place in (("top", upper, (upper[0] + 200, upper[1] + 4)),
                                 ("bottom", lower, (lower[0] + 200, lower[1] + lower[3] - h - 4))):
            self.drag_bar(*place)
            orvui.wait_until(lambda: docked_at(orvui.window_rect(self.window), mon, edge), timeout=5,
                             what="the bar docked at the %s edge: %s" % (edge, orvui.window_rect(self.window)))
            bring_back(self.window, mon)
            self.drag_bar(*target)
            orvui.wait_until(self.floating_at(*target), what="floating again after the %s edge" % edge)

        # Hide on Bottom from the upper monitor docks at the bottom of the lower one; slid away, the bar lies off
        # both monitors but for its strip at the bottom of the lower one.
        self.hide_on(upper, "Hide on Bottom")
        orvui.wait_until(lambda: docked_at(orvui.window_rect(self.window), lower, "bottom"),
                         what="Hide on Bottom: at the lower monitor's bottom: %s" % (orvui.window_rect(self.window),))
        orvui.click_at(upper[0] + upper[2] // 2, upper[1] + upper[3] // 2)
        orvui.wait_until(lambda: hidden_at(orvui.window_rect(self.window), lower, "bottom"),
                         what="slid away at the lower monitor's bottom")
        self.assertIsNone(on_monitor(orvui.window_rect(self.window), upper))
        # Hide on Top from there docks at the top of the upper one.
        self.hide_on(lower, "Hide on Top")
        orvui.wait_until(lambda: docked_at(orvui.window_rect(self.window), upper, "top"),
                         what="Hide on Top: at the upper monitor's top: %s" % (orvui.window_rect(self.window),))
        orvui.click_at(upper[0] + upper[2] // 2, upper[1] + upper[3] // 2)
        orvui.wait_until(lambda: hidden_at(orvui.window_rect(self.window), upper, "top"),
                         what="slid away at the upper monitor's top")
        self.assertIsNone(on_monitor(orvui.window_rect(self.window), lower))

    def test_floating_on_the_lower_of_stacked_monitors_at_exit_it_hides_at_an_outer_edge_after_a_new_start(self):
        # A bar that floated at the exit slides away toward the top edge the first time it is left after the next
        # start; the lower monitor's top lies between the two, so it goes to the upper one's.
        upper, lower = self.stack_monitors()
        self.start_controller()
        place = (lower[0] + 200, lower[1] + 200)
        self.drag_bar(*place)
        orvui.wait_until(self.floating_at(*place), what="the bar floating on the lower monitor")
        orvui.click(orvui.find(self.app, "File", "menu item"))
        orvui.click(orvui.find(self.app, "Exit", "menu item"))
        self.proc.wait(15)
        self.start_controller()
        orvui.wait_until(self.floating_at(*place), what="the bar floating there after the new start")
        orvui.click_at(lower[0] + lower[2] - 60, lower[1] + lower[3] - 60)
        orvui.wait_until(lambda: hidden_at(orvui.window_rect(self.window), upper, "top"),
                         what="slid away at the upper monitor's top: %s" % (orvui.window_rect(self.window),))
        self.assertIsNone(on_monitor(orvui.window_rect(self.window), lower))
        bring_back(self.window, upper)
        self.assertTrue(docked_at(orvui.window_rect(self.window), upper, "top"))

    def present_full_screen(self):
        """The controller started with the probe window on the presenting monitor's lower half, presenting the full
        screen; once the probe shows on the audience monitor."""
        px, py, pw, ph = self.presenting
        self.probe = orvui.show_test_window(rect=(px, py + ph // 2, pw, ph // 2))
        self.start_controller()
        orvui.wait_for_viewer()
        orvui.click(button(self.app, "Full Screen"))
        bring_back(self.window, self.presenting)
        orvui.click(self.start_button)
        x, y, w, h = self.audience
        audience = lambda: orvui.grab((x + w // 2, y + h * 3 // 4, 1, 1)).getpixel((0, 0))
        orvui.wait_until(lambda: near(audience(), PROBE), timeout=20, what="presenting")

    def test_pause_and_resume_on_the_docked_bar_keep_it_under_the_pointer(self):
        px, py, pw, ph = self.presenting
        self.present_full_screen()
        pause = button(self.app, "Pause")
        checked = lambda: pause.getState().contains(orvui.pyatspi.STATE_CHECKED)
        for item in ("Hide on Top", "Hide on Bottom"):
            self.hide_on(self.presenting, item)
            # Slid away once the presenter works elsewhere; the pointer on its strip brings it back.
            orvui.click_at(px + pw // 2, py + ph * 3 // 4)
            edge = item.split()[-1].lower()
            orvui.wait_until(lambda: hidden_at(orvui.window_rect(self.window), self.presenting, edge),
                             what="%s: the bar slid away" % item)
            for round_ in range(3):
                bring_back(self.window, self.presenting)
                in_view = lambda: fully_on(orvui.window_rect(self.window), self.presenting) and docked_at(
                    orvui.window_rect(self.window), self.presenting, edge)
                # Pause takes the bar off the screen for a moment while the viewer holds its picture.
                orvui.click(pause)
                orvui.wait_until(lambda: checked() and in_view(), timeout=3, what="paused, the bar back in view")
                stays(in_view, 1.5, "%s, round %d: the bar slid away after Pause" % (item, round_ + 1))
                # Resuming (Pause again) keeps it too.
                orvui.click(pause)
                orvui.wait_until(lambda: not checked(), what="presenting again")
                stays(in_view, 1.0, "%s, round %d: the bar slid away after resuming" % (item, round_ + 1))

    def test_a_control_of_the_bar_back_from_its_first_slide_away_takes_the_click(self):
        # The first time the bar slides away, a notice points at its strip; the bar brought back lies under that
        # notice, and Annotate clicked there must arm the drawing pane, not just close the notice.
        px, py, pw, ph = self.presenting
        self.present_full_screen()
        orvui.click_at(px + pw // 2, py + ph * 3 // 4)
        orvui.wait_until(lambda: hidden_at(orvui.window_rect(self.window), self.presenting, "top"),
                         what="the bar slid away at the top")
        bring_back(self.window, self.presenting)
        orvui.click(find_any(self.app, re.compile(r"^Annotate"), ("push button", "toggle button")))
        orvui.find(orvui.app("ORVViewer"), "Drawing Tools", "label")
        orvui.key("ctrl+shift+0")

    def test_docked_on_the_audience_monitor_the_bar_called_comes_above_the_audience_view(self):
        # The probe fills the presenting monitor, so the audience view shows its colour wherever it is on top. Docked
        # at an edge of the audience monitor before presenting starts, the bar slides away once the presenter works
        # on the presenting monitor; the pointer at that edge brings it up above the view, with its controls showing,
        # and it slides away again once the pointer has left.
        px, py, pw, ph = self.presenting
        x, y, w, h = self.audience
        self.probe = orvui.show_test_window(rect=self.presenting)
        self.start_controller()
        orvui.wait_for_viewer()
        for item, edge in (("Hide on Right", "right"), ("Hide on Top", "top")):
            self.hide_on(self.presenting if edge == "right" else self.audience, item)
            orvui.wait_until(lambda: docked_at(orvui.window_rect(self.window), self.audience, edge),
                             what="%s: docked on the audience monitor: %s" % (item, orvui.window_rect(self.window)))
            bring_back(self.window, self.audience)
            orvui.click(button(self.app, "Full Screen"))
            orvui.click(self.start_button)
            orvui.wait_until(lambda: near(orvui.grab((x + w // 2, y + h * 3 // 4, 1, 1)).getpixel((0, 0)), PROBE),
                             timeout=20, what="%s: presenting" % item)
            orvui.click_at(px + pw // 2, py + ph // 2)
            orvui.wait_until(lambda: hidden_at(orvui.window_rect(self.window), self.audience, edge),
                             what="%s: the bar slid away" % item)
            bring_back(self.window, self.audience)
            rect = orvui.window_rect(self.window)
            probe_share = lambda: orvui.colour_share(orvui.grab(rect), PROBE)
            orvui.wait_until(lambda: probe_share() < 0.02, timeout=5,
                             what="%s: the bar's pixels above the audience view, not the view's" % item)
            stop = button(self.app, "Stop")
            orvui.check_not_blank(stop)
            if edge == "right":
                orvui.screenshot(os.path.join(OUT, "desk-bar-above-audience-view.png"))
            orvui.move_to(px + pw // 2, py + ph // 2)
            orvui.wait_until(lambda: hidden_at(orvui.window_rect(self.window), self.audience, edge),
                             what="%s: slid away again once the pointer left" % item)
            bring_back(self.window, self.audience)
            orvui.click(stop)
            orvui.wait_until(lambda: orvui.is_showing(self.start_button), what="%s: stopped" % item)

    def test_main_control_pane_from_the_tray_shows_the_docked_bar_slid_in(self):
        self.start_controller()
        px, py, pw, ph = self.presenting
        self.hide_on(self.presenting, "Hide on Bottom")
        bring_back(self.window, self.presenting)
        orvui.click(orvui.find(self.app, "View", "menu item"))
        orvui.click(orvui.find(self.app, "Minimize to Tray", "menu item"))
        orvui.wait_until(lambda: not orvui.is_showing(self.start_button), what="the bar gone to the tray")
        # The tray icon's left-button menu: Start, Pause, Stop, a separator, Main Control Pane, Exit.
        # Qt publishes no pop-up menu that no menu item opens, so the item is chosen by its underlined letter.
        tray = orvui.tray_icon("ORVControl")
        orvui.click_at(*orvui.centre(tray))
        orvui.wait_until(lambda: popup_near(tray), what="the tray menu beside the tray icon")
        orvui.key("m")
        in_view = lambda: docked_at(orvui.window_rect(self.window), self.presenting, "bottom") and fully_on(
            orvui.window_rect(self.window), self.presenting)
        orvui.wait_until(in_view, what="the bar shown slid in at the bottom: %s" % (orvui.window_rect(self.window),))
        stays(in_view, 1.5, "the bar shown from the tray slid away again")
        orvui.check_on_screen(button(self.app, "Start Presenting"))
        orvui.screenshot(os.path.join(OUT, "desk-bar-from-tray.png"), rect=orvui.window_rect(self.window))

    def test_a_bar_docked_at_the_bottom_comes_back_there_after_a_new_start(self):
        self.start_controller()
        px, py, pw, ph = self.presenting
        self.hide_on(self.presenting, "Hide on Bottom")
        bring_back(self.window, self.presenting)
        orvui.click(orvui.find(self.app, "File", "menu item"))
        orvui.click(orvui.find(self.app, "Exit", "menu item"))
        self.proc.wait(15)
        self.start_controller()
        orvui.wait_until(lambda: docked_at(orvui.window_rect(self.window), self.presenting, "bottom"),
                         what="the bar at the bottom after the new start: %s" % (orvui.window_rect(self.window),))
        # Left, it slides away at that edge.
        orvui.click_at(px + pw // 2, py + ph // 2)
        orvui.wait_until(lambda: hidden_at(orvui.window_rect(self.window), self.presenting, "bottom"),
                         what="slid away at the bottom")


if __name__ == "__main__":
    orvui.main()
