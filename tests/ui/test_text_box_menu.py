"""The text box's menu while presenting stops, as the presenter meets it: Text clicked in the "Drawing Tools" pane, a
click on the audience monitor opens a box, a word typed, the box's menu opened with the Menu key; then presenting
stops from the controller (its Stop, pressed through the accessibility bus: the open menu holds the pointer and the
keyboard). The stop ends the edit while the menu is open: the viewer lives on, the menu and the editor are gone, and
presenting starts again with the same viewer. Screenshots go to ORV_OUT."""

import os
import unittest

from Xlib import X, Xatom

import orvui

PROBE = (0x10, 0x60, 0xd0)


def viewer_pids():
    return orvui.pids_on_display("ORVViewer")


class TextBoxMenu(unittest.TestCase):
    def test_stopping_with_the_box_menu_open_leaves_the_viewer_running(self):
        with orvui.annotating(PROBE, "TextMenuProbe") as (viewer, audience):
            pids = viewer_pids()
            self.assertEqual(len(pids), 1, "one viewer")
            control = orvui.app("ORVControl")
            orvui.find(viewer, "Drawing Tools", "label", timeout=15)
            ax, ay, aw, ah = audience
            point = (ax + 200, ay + 300)

            def editor():
                return orvui.box_editor_at(viewer, point)

            def text():
                return orvui.text_of(editor())

            def menus():
                """The viewer's pop-up windows shown on the audience monitor (tool tips aside), as rectangles. A menu
                opened from the box is a window of its own that the bus does not list: it is found among the X
                server's windows (shown over the others, not placed by the window manager)."""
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

            orvui.click(orvui.push_button(viewer, "Text"))
            orvui.move_to(ax + aw - 3, ay + ah - 3)
            orvui.click_at(*point)
            orvui.wait_until(editor, 10, "the editor of the new box")
            orvui.check_on_screen(editor())
            orvui.wait_until(lambda: (text() or "").startswith("Static"), 10, "the box opened with its Static text")
            orvui.type_text("Hello")
            orvui.wait_until(lambda: text() == "Hello", 10, "the typing in the box")

            orvui.key("Menu")
            menu = orvui.wait_until(menus, 10, "the box's menu on the audience monitor")[0]
            # Shown: the menu's light face, not the blue presented picture, over most of its rectangle (mapped, the
            # menu window is painted a moment later).
            orvui.wait_until(lambda: orvui.colour_share(orvui.grab(menu), PROBE, 30) < 0.2, 10,
                             "the menu's pixels on screen")
            out = os.environ.get("ORV_OUT", ".")
            orvui.screenshot(os.path.join(out, "text-box-menu.png"), audience)

            # The controller's Stop, while the menu is open.
            stop = orvui.find(control, "Stop", "push button", timeout=15)
            stop.queryAction().doAction(0)
            start = orvui.find(control, "Start Presenting", "push button", timeout=20)
            orvui.wait_until(lambda: not editor(), 20, "the edit to end with presenting")
            orvui.wait_until(lambda: not menus(), 20, "the box's menu to go with the editor")
            # The viewer lives on: still answering on the bus, the same process.
            orvui.find(orvui.app("ORVViewer"), "Drawing Tools", None, timeout=10, showing=False)
            self.assertEqual(viewer_pids(), pids, "the viewer still running after Stop with the box's menu open")
            orvui.screenshot(os.path.join(out, "text-box-menu-stopped.png"), audience)

            # Presenting starts again, from the same viewer.
            orvui.bring_into_view(start)
            orvui.click(start)
            orvui.wait_until(lambda: orvui.colour_share(orvui.grab(audience), PROBE) > 0.3, 20,
                             "the probe window presented again")
            self.assertEqual(viewer_pids(), pids, "the same viewer presenting again")
            orvui.key("ctrl+shift+0")


if __name__ == "__main__":
    orvui.main()
