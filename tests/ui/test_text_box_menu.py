"""The text box's menu while presenting, as the presenter meets it: Text clicked in the "Drawing Tools" pane, a click on
the audience monitor opens a box, a word typed, the box's menu opened with the Menu key. Then:
- presenting stops from the controller (its Stop, pressed through the accessibility bus: the open menu holds the
  pointer). The stop ends the edit while the menu is open: the viewer lives on, the menu and the editor are gone, and
  presenting starts again with the same viewer;
- the hot keys work with the menu open, and the menu still takes its own keys (Esc closes it, the box stays):
  Ctrl+Shift+9 pauses presenting and resumes it (the controller's Pause shows checked, then not), Ctrl+Shift+0 stops
  it (the audience view goes, the edit ends with it).
A right click with the pointer inside the box opens the same menu and the edit goes on: Esc closes the menu, the
typing goes on in the box and Enter keeps the text on the audience monitor.
Ctrl+Shift+9 pauses presenting with that menu open too.
Screenshots go to ORV_OUT."""

import os
import unittest

from Xlib import X, Xatom

import orvui
from controller_presenter_road import button

PROBE = (0x10, 0x60, 0xd0)


def viewer_pids():
    return orvui.pids_on_display("ORVViewer")


def paused(control):
    """Whether the controller's Pause shows checked."""
    return button(control, "Pause", timeout=5).getState().contains(orvui.pyatspi.STATE_CHECKED)


def menus(pids, audience):
    """The viewer's pop-up windows shown on the audience monitor (tool tips aside), as rectangles. A menu opened from
    the box is a window of its own that the bus does not list: it is found among the X server's windows (shown over
    the others, not placed by the window manager)."""
    d = orvui._x()
    kind, owner = d.intern_atom("_NET_WM_WINDOW_TYPE"), d.intern_atom("_NET_WM_PID")
    tip = d.intern_atom("_NET_WM_WINDOW_TYPE_TOOLTIP")
    found = []
    for w in d.screen().root.query_tree().children:
        try:
            attributes = w.get_attributes()
            if attributes.map_state != X.IsViewable or not attributes.override_redirect:
                continue
            types = w.get_full_property(kind, Xatom.ATOM)
            pid = w.get_full_property(owner, Xatom.CARDINAL)
            if not pid or pid.value[0] not in pids or (types and tip in types.value):
                continue
            g = w.get_geometry()
            rect = (g.x, g.y, g.width, g.height)
        except Exception:
            continue
        if orvui._inside(rect[0] + rect[2] // 2, rect[1] + rect[3] // 2, audience):
            found.append(rect)
    return found


class TextBoxMenu(unittest.TestCase):
    def open_box_menu(self, viewer, audience, shot, open_menu=lambda editor: orvui.key("Menu")):
        """A text box opened on the audience monitor, "Hello" typed, its menu opened (by default with the Menu key)
        and shown. Answers a function that finds the box's editor (None once it is gone)."""
        self.pids = viewer_pids()
        self.assertEqual(len(self.pids), 1, "one viewer")
        orvui.find(viewer, "Drawing Tools", "label", timeout=15)
        ax, ay, aw, ah = audience
        point = (ax + 200, ay + 300)

        def editor():
            return orvui.box_editor_at(viewer, point)

        def text():
            return orvui.text_of(editor())

        orvui.click(orvui.push_button(viewer, "Text"))
        orvui.move_to(ax + aw - 3, ay + ah - 3)
        orvui.click_at(*point)
        orvui.wait_until(editor, 10, "the editor of the new box")
        orvui.check_on_screen(editor())
        orvui.wait_until(lambda: (text() or "").startswith("Static"), 10, "the box opened with its Static text")
        orvui.type_text("Hello")
        orvui.wait_until(lambda: text() == "Hello", 10, "the typing in the box")

        open_menu(editor)
        menu = orvui.wait_until(lambda: menus(self.pids, audience), 10, "the box's menu on the audience monitor")[0]
        # Shown: the menu's light face, not the blue presented picture, over most of its rectangle (mapped, the menu
        # window is painted a moment later).
        orvui.wait_until(lambda: orvui.colour_share(orvui.grab(menu), PROBE, 30) < 0.2, 10,
                         "the menu's pixels on screen")
        orvui.screenshot(os.path.join(os.environ.get("ORV_OUT", "."), shot), audience)
        self.menu = menu
        return editor

    def test_stopping_with_the_box_menu_open_leaves_the_viewer_running(self):
        with orvui.annotating(PROBE, "TextMenuProbe") as (viewer, audience):
            control = orvui.app("ORVControl")
            editor = self.open_box_menu(viewer, audience, "text-box-menu.png")
            out = os.environ.get("ORV_OUT", ".")

            # The controller's Stop, while the menu is open.
            stop = orvui.find(control, "Stop", "push button", timeout=15)
            stop.queryAction().doAction(0)
            start = orvui.find(control, "Start Presenting", "push button", timeout=20)
            orvui.wait_until(lambda: not editor(), 20, "the edit to end with presenting")
            orvui.wait_until(lambda: not menus(self.pids, audience), 20, "the box's menu to go with the editor")
            # The viewer lives on: still answering on the bus, the same process.
            orvui.find(orvui.app("ORVViewer"), "Drawing Tools", None, timeout=10, showing=False)
            self.assertEqual(viewer_pids(), self.pids, "the viewer still running after Stop with the box's menu open")
            orvui.screenshot(os.path.join(out, "text-box-menu-stopped.png"), audience)

            # Presenting starts again, from the same viewer.
            orvui.bring_into_view(start)
            orvui.click(start)
            orvui.wait_until(lambda: orvui.colour_share(orvui.grab(audience), PROBE) > 0.3, 20,
                             "the probe window presented again")
            self.assertEqual(viewer_pids(), self.pids, "the same viewer presenting again")
            orvui.key("ctrl+shift+0")

    def test_hot_keys_work_with_the_box_menu_open(self):
        with orvui.annotating(PROBE, "TextMenuHotKeys") as (viewer, audience):
            control = orvui.app("ORVControl")
            editor = self.open_box_menu(viewer, audience, "text-box-menu-hot-keys.png")
            # The menu still takes its keys: Esc closes it and leaves the box open with its text.
            orvui.key("Escape")
            orvui.wait_until(lambda: not menus(self.pids, audience), 10, "the box's menu closed by Esc")
            self.assertEqual(orvui.text_of(editor()), "Hello")
            orvui.key("Menu")
            orvui.wait_until(lambda: menus(self.pids, audience), 10, "the box's menu open again")

            orvui.key("ctrl+shift+9")
            orvui.wait_until(lambda: paused(control), 10, "presenting paused by Ctrl+Shift+9 with the box's menu open")
            orvui.key("ctrl+shift+9")
            orvui.wait_until(lambda: not paused(control), 10, "presenting resumed by Ctrl+Shift+9")
            orvui.key("ctrl+shift+0")
            orvui.find(control, "Start Presenting", "push button", timeout=20)
            orvui.wait_until(lambda: orvui.colour_share(orvui.grab(audience), PROBE) < 0.05, 20,
                             "the audience view gone after Ctrl+Shift+0")
            orvui.wait_until(lambda: not editor(), 20, "the edit to end with presenting")
            self.assertEqual(viewer_pids(), self.pids, "the same viewer after the hot keys")

    def test_right_click_inside_the_box_opens_its_menu_and_the_edit_goes_on(self):
        with orvui.annotating(PROBE, "TextMenuRightClick") as (viewer, audience):
            clicked = []

            def right_click(editor):
                # Inside the box being edited, with the pointer.
                clicked.append(orvui.centre(orvui.extents(editor())))
                orvui.click_at(*clicked[0], button=3)

            editor = self.open_box_menu(viewer, audience, "text-box-menu-right-click.png", right_click)
            self.assertTrue(orvui._inside(*clicked[0], audience), "the right click on the audience monitor")
            # The menu stands at the pointer. The bus lists no pop-up that no menu item opens, so its items are not
            # looked up by name there; that it is the box's menu shows in the edit going on under it (a right click
            # that reached the view would have ended the edit and opened the view's menu).
            self.assertLessEqual(abs(self.menu[0] - clicked[0][0]) + abs(self.menu[1] - clicked[0][1]), 4,
                                 f"the menu {self.menu} at the right click {clicked[0]}")
            # The edit goes on under the menu: the box's editor is still there with its text.
            self.assertEqual(orvui.text_of(editor()), "Hello", "the box still edited with the menu open")
            # The hot keys work with this menu open as with the Menu key's: Ctrl+Shift+9 pauses, the menu stays.
            control = orvui.app("ORVControl")
            orvui.key("ctrl+shift+9")
            orvui.wait_until(lambda: paused(control), 10,
                             "presenting paused by Ctrl+Shift+9 with the menu of the right click open")
            self.assertTrue(menus(self.pids, audience), "the box's menu still open after the pause")
            # Esc closes the menu and leaves the box open; the typing goes on in it (presenting stays paused here:
            # its resume ends the edit, with a menu open or not).
            orvui.key("Escape")
            orvui.wait_until(lambda: not menus(self.pids, audience), 10, "the box's menu closed by Esc")
            self.assertEqual(orvui.text_of(editor()), "Hello", "the box still edited after the menu closed")
            orvui.type_text(" again")
            orvui.wait_until(lambda: orvui.text_of(editor()) == "Hello again", 10, "the typing going on in the box")
            box = orvui.extents(editor())
            # Enter ends the edit and the text stays on the audience monitor.
            orvui.key("Return")
            orvui.wait_until(lambda: not editor(), 10, "Enter to end the edit")
            orvui.wait_until(lambda: 1.0 - orvui.colour_share(orvui.grab(box), PROBE, 30) > 0.01, 10,
                             "the box keeping its text after Enter")
            orvui.screenshot(os.path.join(os.environ.get("ORV_OUT", "."), "text-box-menu-right-click-kept.png"),
                             audience)
            orvui.key("ctrl+shift+0")


if __name__ == "__main__":
    orvui.main()
