"""Text boxes one after the other, made from the "Drawing Tools" pane as the presenter makes them: Text clicked in
the pane with the pointer, a click on the audience monitor opens a box whose text "Static..." is selected, the typing
replaces it, Esc ends the edit. Text stays armed after Esc, so the next click on the view opens the next box; the
presenter then clicks Text in the pane once more, for that box, while it is open. Each box must take the keys while it
is open and show what was typed once Esc has ended it: the box's text is read from the accessibility bus, and the
monitor's pixels of both boxes show the same word. Screenshots go to ORV_OUT."""

import os
import time
import unittest

import orvui

PROBE = (0x10, 0x60, 0xd0)
WORD = "Kiwi"


def is_ink(p):
    """A pixel of the boxes' red text (its smoothed edges over the blue probe included)."""
    return p[0] > 120 and p[0] > p[2] + 40 and p[1] < 120


def ink(img):
    """The text's pixels as a set of (x, y) from the top-left of their bounding box; empty when there is no text."""
    w = img.width
    points = [(i % w, i // w) for i, p in enumerate(img.getdata()) if is_ink(p)]
    if not points:
        return frozenset()
    left, top = min(x for x, _ in points), min(y for _, y in points)
    return frozenset((x - left, y - top) for x, y in points)


class TextBoxesFromPane(unittest.TestCase):
    def test_each_box_made_from_the_pane_takes_the_typing_and_keeps_it(self):
        with orvui.annotating(PROBE, "TextBoxesProbe") as (viewer, audience):
            orvui.find(viewer, "Drawing Tools", "label", timeout=15)
            ax, ay, aw, ah = audience

            def park():
                orvui.move_to(ax + aw - 3, ay + ah - 3)
                time.sleep(0.3)

            def editor_at(point):
                return orvui.box_editor_at(viewer, point)

            text_of = orvui.text_of

            def around(point):
                # The box's text starts a little left of the click and is one line high at the default size.
                return (point[0] - 40, point[1] - 40, 260, 110)

            def settled_ink(rect, what):
                def still():
                    first = ink(orvui.grab(rect))
                    return first if first and first == ink(orvui.grab(rect)) else None
                return orvui.wait_until(still, 10, what)

            def click_text_in_pane():
                text = orvui.find(viewer, "Text", "push button")
                orvui.check_not_blank(text)
                orvui.click(text)
                park()

            def box(point, name, text_in_pane_first):
                """Opens a box at the point (Text clicked in the pane before the click on the view, or after it while
                the box is open), types the word and ends the edit with Esc; answers the box's text pixels."""
                if text_in_pane_first:
                    click_text_in_pane()
                self.assertFalse(ink(orvui.grab(around(point))), f"{name}: the place is empty")
                orvui.click_at(*point)
                editor = orvui.wait_until(lambda: editor_at(point), 10, f"the editor of the {name}")
                orvui.check_on_screen(editor)
                orvui.wait_until(lambda: (text_of(editor) or "").startswith("Static"), 10,
                                 f"the {name} opened with its Static text")
                if not text_in_pane_first:
                    click_text_in_pane()
                park()
                orvui.type_text(WORD)
                try:
                    orvui.wait_until(lambda: text_of(editor) == WORD, 10, f"the typing in the {name}")
                except AssertionError as e:
                    orvui.screenshot(f"text-boxes-from-pane-{name.replace(' ', '-')}-untyped.png", audience)
                    raise AssertionError(f"{e}: it holds {text_of(editor)!r}") from None
                orvui.key("Escape")
                orvui.wait_until(lambda: not editor_at(point), 10, f"Esc to end the edit of the {name}")
                return settled_ink(around(point), f"the {name}'s text on the audience monitor")

            first = box((ax + 150, ay + 250), "first box", True)
            # Text is still armed: a click on an empty place of the view opens the second box, and Text is clicked
            # in the pane again while it is open.
            second = box((ax + 150, ay + 420), "second box", False)
            # Text from the pane first again, for a third box.
            third = box((ax + 150, ay + 590), "third box", True)
            orvui.screenshot("text-boxes-from-pane.png", audience)
            # The same word in the same font: the same pixels (not "Static..." nor the editor's selection).
            self.assertEqual(second, first, "the second box shows the word typed, as the first")
            self.assertEqual(third, first, "the third box shows the word typed, as the first")
            orvui.key("ctrl+shift+0")


if __name__ == "__main__":
    orvui.main()
