"""Copy, cut and paste in a text box on the audience monitor, as the presenter does them: Text armed from the
"Drawing Tools" pane with the pointer, a click on the audience monitor opens a box, text typed; the eraser takes away
another shape, so that nothing is selected while the box stays open; back in the box, part of the text selected with
the keys: Ctrl+C puts the selected part (not the whole text) on the X clipboard, Ctrl+V pastes it, Ctrl+X takes a
selected part out. The box's text is read back from the accessibility bus and from the screen's pixels, the clipboard
from the X server."""

import os
import time
import unittest

from Xlib import X
from Xlib import display as xdisplay

import orvui

PROBE = (0x10, 0x60, 0xd0)


def clipboard_text(timeout=5):
    """The X clipboard's text as its owner hands it out (UTF-8); None when nobody owns it or it offers no text."""
    d = xdisplay.Display()
    try:
        window = d.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        clipboard, utf8, prop = (d.intern_atom(n) for n in ("CLIPBOARD", "UTF8_STRING", "ORV_CLIPBOARD_TEST"))
        window.convert_selection(clipboard, utf8, prop, X.CurrentTime)
        d.flush()
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if not d.pending_events():
                time.sleep(0.05)
                continue
            event = d.next_event()
            if event.type != X.SelectionNotify:
                continue
            if event.property == X.NONE:
                return None
            value = window.get_full_property(prop, X.AnyPropertyType)
            return None if value is None else bytes(value.value).decode("utf-8")
        return None
    finally:
        d.close()


def editor_text(editor):
    return editor.queryText().getText(0, -1)


def wait_for_text(editor, expected, what):
    try:
        orvui.wait_until(lambda: editor_text(editor) == expected, 10, what)
    except AssertionError as e:
        raise AssertionError(f"{e}: the box holds {editor_text(editor)!r}, not {expected!r}") from None


class TextBoxClipboard(unittest.TestCase):
    def test_copy_cut_and_paste_in_an_open_text_box(self):
        out = os.environ.get("ORV_OUT", ".")
        with orvui.annotating(PROBE, "ClipProbe") as (viewer, audience):
            orvui.find(viewer, "Drawing Tools", "label", timeout=15)

            ax, ay, aw, ah = audience

            def pane_button(name):
                acc = orvui.find(viewer, name, "push button")
                orvui.check_not_blank(acc)
                return acc

            def park():
                orvui.move_to(ax + aw - 3, ay + ah - 3)
                time.sleep(0.3)

            def red_count(rect):
                return sum(1 for p in orvui.grab(rect).getdata() if p[0] > 200 and p[1] < 60 and p[2] < 60)

            # A rectangle from the pane, to be erased later.
            frame = (ax + 100, ay + 520, 200, 130)
            orvui.click(pane_button("Rectangle"))
            park()
            orvui.drag((frame[0], frame[1]), (frame[0] + frame[2], frame[1] + frame[3]), steps=25)
            around = (frame[0] - 10, frame[1] - 10, frame[2] + 20, frame[3] + 20)
            orvui.wait_until(lambda: red_count(around) > 200, 10, "the rectangle on the audience monitor")

            # Text from the pane, with the pointer; a click on the audience monitor opens a box, whose editor takes
            # the typing.
            orvui.click(pane_button("Text"))
            park()
            at = (ax + 200, ay + 300)
            orvui.click_at(*at)

            def box_editor():
                # The box's editor, not the Font bar's boxes: the text control nearest the click.
                best = None
                for acc in orvui.find_all(viewer, None, "text"):
                    ex, ey, ew, eh = orvui.extents(acc)
                    if ex - 20 <= at[0] < ex + ew + 20 and ey - 20 <= at[1] < ey + eh + 20:
                        best = acc
                return best
            editor = orvui.wait_until(box_editor, 10, "the editor of the new box")
            orvui.check_on_screen(editor)
            orvui.type_text("alpha beta")
            wait_for_text(editor, "alpha beta", "the typed text in the box")

            # The eraser from the pane takes the rectangle away while the box stays open: nothing is selected now.
            orvui.click(pane_button("Eraser"))
            park()
            orvui.drag((frame[0] - 20, frame[1] - 20), (frame[0] + frame[2] + 20, frame[1] + frame[3] + 20), steps=25)
            orvui.wait_until(lambda: red_count(around) < 20, 10, "the rectangle erased")
            self.assertIsNotNone(box_editor(), "the box still open after the eraser")

            # Back into the box with the pointer; the keys go on there.
            orvui.click(editor)
            # Ctrl+C with "beta" selected: the selection goes to the clipboard, not the whole text.
            orvui.key("ctrl+End")
            for _ in range(4):
                orvui.key("shift+Left")
            orvui.key("ctrl+c")
            orvui.wait_until(lambda: clipboard_text() == "beta", 10, "the selected part on the clipboard")
            self.assertEqual(editor_text(editor), "alpha beta")

            # Ctrl+V at the end pastes it.
            orvui.key("ctrl+End")
            orvui.type_text(" ")
            orvui.key("ctrl+v")
            wait_for_text(editor, "alpha beta beta", "the pasted part in the box")

            # Ctrl+X with "alpha " selected takes it out and onto the clipboard; the box on screen changes.
            def painted():
                first = orvui.grab(orvui.extents(editor))
                return first if first.tobytes() == orvui.grab(orvui.extents(editor)).tobytes() else None
            before_cut = orvui.wait_until(painted, 10, "the box painted")
            # A click makes a narrow box that wraps: the start of the text, not of the line.
            orvui.key("ctrl+Home")
            for _ in range(6):
                orvui.key("shift+Right")
            orvui.key("ctrl+x")
            wait_for_text(editor, "beta beta", "the cut part gone from the box")
            orvui.wait_until(lambda: clipboard_text() == "alpha ", 10, "the cut part on the clipboard")
            orvui.wait_until(lambda: orvui.grab(orvui.extents(editor)).tobytes() != before_cut.tobytes(), 10,
                             "the box on screen without the cut part")
            orvui.key("ctrl+End")
            orvui.key("ctrl+v")
            wait_for_text(editor, "beta betaalpha ", "the cut part pasted at the end")
            orvui.screenshot(os.path.join(out, "text-box-clipboard.png"), orvui.extents(editor))

            # Esc keeps the text; the box stays on the audience monitor.
            orvui.key("Escape")
            orvui.wait_until(lambda: not box_editor(), 10, "the editor to close")
            orvui.key("ctrl+shift+0")


if __name__ == "__main__":
    orvui.main()
