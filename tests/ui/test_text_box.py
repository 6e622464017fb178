"""A text box on the audience monitor as the presenter writes it: the text tool from its key, a box dragged
out, text typed; Bold on the Font bar shows in the open box at once and the typing goes on in the box; Esc ends the
edit and the text stays on the audience monitor."""

import os
import re
import unittest

import pyatspi

import orvui

PROBE = (0x10, 0x60, 0xd0)


def changed_share(a, b):
    """The share of pixels that differ between two images of the same size."""
    pa, pb = a.load(), b.load()
    diff = sum(1 for y in range(a.height) for x in range(a.width) if pa[x, y] != pb[x, y])
    return diff / float(a.width * a.height)


def editor_text(editor):
    text = editor.queryText()
    return text.getText(0, -1)


class TextBox(unittest.TestCase):
    def test_typed_text_bold_at_once_and_kept_on_esc(self):
        with orvui.annotating(PROBE, "TextProbe") as (viewer, audience):
            # The text tool with its key on the audience view.
            ax, ay, aw, ah = audience
            cx, cy = ax + aw // 2, ay + ah // 2
            orvui.click_at(cx, cy)
            frame = orvui.wait_until(lambda: [f for f in orvui.find_all(viewer, None, "frame")
                                              if f.getState().contains(pyatspi.STATE_ACTIVE)], 30,
                                     "the audience view to take the keyboard on a click")
            orvui.key("t")

            # A box dragged out opens its editor; the typing goes into it.
            box = (cx - 200, cy - 40, 400, 80)
            orvui.drag((cx - 200, cy - 40), (cx + 200, cy + 40))

            def box_editor():
                # The box's editor, not the Font bar's boxes: the text control whose centre lies in the box.
                for acc in orvui.find_all(viewer, None, "text"):
                    ex, ey, ew, eh = orvui.extents(acc)
                    if box[0] <= ex + ew // 2 < box[0] + box[2] and box[1] <= ey + eh // 2 < box[1] + box[3]:
                        return acc
                return None
            editor = orvui.wait_until(box_editor, 30, "the editor of the new box")
            orvui.check_on_screen(editor)
            orvui.type_text("Hello")
            orvui.wait_until(lambda: editor_text(editor) == "Hello", 30, "the typed text in the box")

            # Bold from the Font bar: the box shows it at once and the next keys go on into the box.
            def settled():
                # The box painted with what was typed: two grabs in a row alike.
                first = orvui.grab(orvui.extents(editor))
                return first if changed_share(first, orvui.grab(orvui.extents(editor))) == 0 else None
            before = orvui.wait_until(settled, 30, "the box painted")
            bold = orvui.find(viewer, re.compile(r"^(B|Bold)$"), None)

            def bar_placed():
                # The Font bar placed by the box: its Bold button at rest on the audience monitor.
                first = orvui.extents(bold)
                return first if first == orvui.extents(bold) and orvui._inside(*orvui.centre(first), audience) \
                    else None
            orvui.wait_until(bar_placed, 30, "the Font bar by the box")
            orvui.check_on_screen(bold)
            orvui.click(bold)
            orvui.wait_until(lambda: changed_share(before, orvui.grab(orvui.extents(editor))) > 0.002, 30,
                             "the open box showing the text bold")
            orvui.type_text(" world")
            orvui.wait_until(lambda: editor_text(editor) == "Hello world", 30, "the typing going on in the box")
            out = os.environ.get("ORV_OUT", ".")
            orvui.screenshot(os.path.join(out, "text-box-bold.png"), audience)

            # Esc ends the edit like Enter: the text stays on the audience monitor (the box is not the bare
            # presented picture).
            text_share = lambda: 1.0 - orvui.colour_share(orvui.grab(box), PROBE, 30)
            self.assertGreater(text_share(), 0.01, "the typed text in the open box")
            orvui.key("Escape")
            orvui.wait_until(lambda: not box_editor(), 30, "the editor to close")
            orvui.screenshot(os.path.join(out, "text-box-kept.png"), audience)
            orvui.wait_until(lambda: text_share() > 0.01, 30, "the box keeping its text after Esc")
            orvui.key("ctrl+shift+0")


if __name__ == "__main__":
    orvui.main()
