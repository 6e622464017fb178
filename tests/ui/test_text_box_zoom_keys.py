"""The zoom keys inside a text box, as a presenter presses them on the audience monitor: a box dragged out with the
text tool, "Hello" typed, then Ctrl with the numeric keypad's plus. The view zooms in by a quarter as it does outside
the box (the text's glyphs a quarter larger on screen), the edit ends with the typed text kept, and no "+" is typed
into it (the text a quarter wider, not wider still). Screenshots of each step go to ORV_OUT."""

import os
import time
import unittest

import orvui
from test_text_box import PROBE, editor_text, open_box, steady_layout


def press_with_ctrl(key):
    orvui._xdotool("keydown", "ctrl")
    try:
        time.sleep(0.05)
        orvui._xdotool("keydown", key)
        time.sleep(0.1)
        orvui._xdotool("keyup", key)
        time.sleep(0.05)
    finally:
        orvui._xdotool("keyup", "ctrl")


def extent(layout):
    """Width and height of the text in a layout of one line: (top, bottom, left, right)."""
    top, bottom, left, right = layout[0]
    return right - left + 1, bottom - top + 1


class TextBoxZoomKeys(unittest.TestCase):
    def test_ctrl_with_the_keypads_plus_in_the_box_zooms_and_types_nothing(self):
        with orvui.annotating(PROBE, "TextZoomProbe") as (viewer, audience):
            box, box_editor = open_box(viewer, audience, (-200, -40, 400, 80))
            editor = orvui.wait_until(box_editor, 30, "the editor of the new box")
            orvui.type_text("Hello")
            orvui.wait_until(lambda: editor_text(editor) == "Hello", 30, "the typed text in the box")
            out = os.environ.get("ORV_OUT", ".")

            # The pointer rests at the box's bottom-right corner, where the drag ended: the zoom keeps that point,
            # so the text grows up and to the left of it. The grab holds the box at 100 % and at 125 %.
            x, y, w, h = box
            region = (x - w // 2, y - h, w * 3 // 2 + 20, h * 2 + 20)
            before = orvui.wait_until(lambda: steady_layout(region), 30, "the typed text painted in the box")
            self.assertEqual(len(before), 1, f"one line of text: {before}")
            width, height = extent(before)
            orvui.screenshot(os.path.join(out, "text-box-zoom-keys-typed.png"), audience)

            press_with_ctrl("KP_Add")
            seen = []

            def closed():
                current = box_editor()
                if current is not None:
                    seen.append(editor_text(current))
                return current is None
            orvui.wait_until(closed, 30, "the zoom to end the edit")
            self.assertFalse(any("+" in (text or "") for text in seen), f"a '+' typed into the box: {seen}")

            def zoomed():
                layout = steady_layout(region)
                if not layout or len(layout) != 1:
                    return None
                w1, h1 = extent(layout)
                return layout if abs(h1 - height * 1.25) <= max(3, height * 0.08) else None
            after = orvui.wait_until(zoomed, 30, "the text a quarter taller: the view zoomed in")
            orvui.screenshot(os.path.join(out, "text-box-zoom-keys-zoomed.png"), audience)
            zoomed_width = extent(after)[0]
            self.assertLessEqual(abs(zoomed_width - width * 1.25), max(4, width * 0.08),
                                 f"the text a quarter wider ({width} -> {zoomed_width}): the box kept 'Hello' and "
                                 "nothing more")
            orvui.key("ctrl+shift+0")


if __name__ == "__main__":
    orvui.main()
