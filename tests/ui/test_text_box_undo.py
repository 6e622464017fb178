"""Undo in an open text box after a Font bar change, as the presenter meets it: Text clicked in the "Drawing Tools"
pane, a click on the audience monitor opens a box, a word typed, a larger size picked from the Font bar's size list
with the pointer, more words typed. Ctrl+Z then steps back through the typing (the later words, then the first) and
stays there while the view repaints; Ctrl+Shift+Z brings the typing back step by step, and Esc keeps it. The box's
text is read from the accessibility bus and its pixels from the audience monitor. Screenshots go to ORV_OUT."""

import time
import unittest

import orvui

PROBE = (0x10, 0x60, 0xd0)


def is_ink(p):
    """A pixel of the box's red text (its smoothed edges over the blue probe included)."""
    return p[0] > 120 and p[0] > p[2] + 40 and p[1] < 120


def ink(img):
    """The text's pixels as a set of (x, y) from the top-left of their bounding box; empty when there is no text. The
    caret, drawn in the text's colour too, is a single column that blinks: a pixel counts only beside another."""
    w = img.width
    red = {(i % w, i // w) for i, p in enumerate(img.getdata()) if is_ink(p)}
    points = [(x, y) for x, y in red if (x - 1, y) in red or (x + 1, y) in red]
    if not points:
        return frozenset()
    left, top = min(x for x, _ in points), min(y for _, y in points)
    return frozenset((x - left, y - top) for x, y in points)


class TextBoxUndo(unittest.TestCase):
    def test_ctrl_z_steps_back_through_the_typing_after_a_size_change(self):
        with orvui.annotating(PROBE, "TextUndoProbe") as (viewer, audience):
            orvui.find(viewer, "Drawing Tools", "label", timeout=15)
            ax, ay, aw, ah = audience
            point = (ax + 200, ay + 300)
            # The box's text starts a little left of the click; 48 pt lines are some 60 pixels high. The grab keeps
            # to the audience monitor.
            around = (point[0] - 40, point[1] - 40, min(900, ax + aw - (point[0] - 40)), 220)

            def park():
                orvui.move_to(ax + aw - 3, ay + ah - 3)
                time.sleep(0.3)

            def editor():
                return orvui.box_editor_at(viewer, point)

            def text():
                return orvui.text_of(editor())

            def settled_ink():
                def still():
                    first = ink(orvui.grab(around))
                    return first if first and first == ink(orvui.grab(around)) else None
                return orvui.wait_until(still, 10, "the box's text painted")

            def shows(expected, what, painted=True):
                """Waits for the box's text; answers its pixels once painted (not for a text shown selected)."""
                orvui.wait_until(lambda: text() == expected, 10, what)
                # Repaints come and go (the caret blinks, the presented picture is copied again): the text stays.
                for _ in range(5):
                    time.sleep(0.2)
                    self.assertEqual(text(), expected, f"{what}, after a while")
                return settled_ink() if painted else None

            text_button = orvui.push_button(viewer, "Text")
            orvui.click(text_button)
            park()
            orvui.click_at(*point)
            orvui.wait_until(editor, 10, "the editor of the new box")
            orvui.check_on_screen(editor())
            placeholder = orvui.wait_until(lambda: (text() or "").startswith("Static") and text(), 10,
                                           "the box opened with its Static text")
            park()
            orvui.type_text("Hello")
            orvui.wait_until(lambda: text() == "Hello", 10, "the typing in the box")

            # 48 pt from the Font bar's size list, picked with the pointer: the bar never takes the keyboard.
            orvui.pick_font_size(viewer, audience, "48")
            park()
            hello = shows("Hello", "the box keeping its text at 48 pt")

            orvui.type_text(" world")
            typed = shows("Hello world", "the typing going on in the box at 48 pt")
            orvui.screenshot("text-box-undo-typed.png", audience)

            # Ctrl+Z: the words typed after the size change, then the first word; the box stays open.
            orvui.key("ctrl+z")
            self.assertEqual(shows("Hello", "Ctrl+Z taking back the words typed after the size change"), hello,
                             "the box's pixels after the first Ctrl+Z")
            # The first word had replaced the selected Static text: it comes back selected.
            orvui.key("ctrl+z")
            shows(placeholder, "the second Ctrl+Z taking back the first word", painted=False)
            orvui.screenshot("text-box-undo-undone.png", audience)
            orvui.key("ctrl+z")
            shows(placeholder, "a further Ctrl+Z changing nothing", painted=False)
            self.assertIsNotNone(editor(), "the box still open after Ctrl+Z")

            # Ctrl+Shift+Z makes the typing again, one step at a time.
            orvui.key("ctrl+shift+z")
            self.assertEqual(shows("Hello", "Ctrl+Shift+Z bringing back the first word"), hello,
                             "the box's pixels after the first Ctrl+Shift+Z")
            orvui.key("ctrl+shift+z")
            self.assertEqual(shows("Hello world", "Ctrl+Shift+Z bringing back the later words"), typed,
                             "the box's pixels after the second Ctrl+Shift+Z")

            orvui.key("Escape")
            orvui.wait_until(lambda: not editor(), 10, "Esc to end the edit")
            self.assertTrue(settled_ink(), "the text kept on the audience monitor after Esc")
            orvui.screenshot("text-box-undo-kept.png", audience)
            orvui.key("ctrl+shift+0")


if __name__ == "__main__":
    orvui.main()
