"""A text box on the audience monitor as the presenter writes it: the text tool from its key, a box dragged
out, text typed; Bold on the Font bar shows in the open box at once and the typing goes on in the box; Esc ends the
edit and the text stays on the audience monitor. A larger size from the Font bar and lines that wrap: the text stands
where it was typed once the edit ends, its lines broken in the same places. Box after box, the Font bar shows above
each where the program believes it is, and its size list drops down from it, open at the size in use."""

import os
import re
import subprocess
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


def text_layout(img):
    """Where the text's glyphs stand in a grab of the box's inside: for each band of rows holding text pixels (a
    line), its top and bottom rows and its leftmost and rightmost columns. Text pixels are the box's red text, not the
    blue presented picture, the green selection handles or the dark caret."""
    px = img.load()
    red = lambda x, y: 0 <= x < img.width and px[x, y][0] > px[x, y][1] + 60 and px[x, y][0] > px[x, y][2] + 40
    # The caret, drawn in the text's colour too, is a single column; a large glyph's strokes are wider.
    ink = lambda x, y: red(x, y) and (red(x - 1, y) or red(x + 1, y))
    rows = {}
    for y in range(img.height):
        cols = [x for x in range(img.width) if ink(x, y)]
        if cols:
            rows[y] = (cols[0], cols[-1])
    lines, current = [], None
    for y in sorted(rows):
        left, right = rows[y]
        if current and y == current[1] + 1:
            current[1], current[2], current[3] = y, min(current[2], left), max(current[3], right)
        else:
            current = [y, y, left, right]
            lines.append(current)
    return [tuple(line) for line in lines]


def steady_layout(rect):
    """The text's layout in rect once two grabs in a row agree (the text painted, not on its way)."""
    first = text_layout(orvui.grab(rect))
    return first if first and first == text_layout(orvui.grab(rect)) else None


def open_box(viewer, audience, offsets):
    """The text tool with its key on the audience view, then a box dragged out from its centre by offsets (left,
    top, width, height). Returns the box and a function giving its editor (None once closed)."""
    ax, ay, aw, ah = audience
    cx, cy = ax + aw // 2, ay + ah // 2
    orvui.click_at(cx, cy)
    orvui.wait_until(lambda: [f for f in orvui.find_all(viewer, None, "frame")
                              if f.getState().contains(pyatspi.STATE_ACTIVE)], 30,
                     "the audience view to take the keyboard on a click")
    orvui.key("t")
    box = (cx + offsets[0], cy + offsets[1], offsets[2], offsets[3])
    orvui.drag((box[0], box[1]), (box[0] + box[2], box[1] + box[3]))

    def box_editor():
        # The box's editor, not the Font bar's boxes: the text control whose centre lies in the box.
        for acc in orvui.find_all(viewer, None, "text"):
            ex, ey, ew, eh = orvui.extents(acc)
            if box[0] <= ex + ew // 2 < box[0] + box[2] and box[1] <= ey + eh // 2 < box[1] + box[3]:
                return acc
        return None
    return box, box_editor


def font_bar_window():
    """(x, y, w, h) of the Font bar's window as the X server has it (what the screen shows), or None while unmapped."""
    ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Font$"], capture_output=True,
                         text=True).stdout.split()
    return orvui.window_rect(int(ids[0])) if ids else None


class TextBox(unittest.TestCase):
    def test_typed_text_bold_at_once_and_kept_on_esc(self):
        with orvui.annotating(PROBE, "TextProbe") as (viewer, audience):
            # The text tool with its key on the audience view; a box dragged out opens its editor, the typing goes
            # into it.
            box, box_editor = open_box(viewer, audience, (-200, -40, 400, 80))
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

            seen = []

            def bar_placed():
                # The Font bar placed by the box: its Bold button at rest on the audience monitor.
                first, second = orvui.extents(bold), orvui.extents(bold)
                seen[:] = [first, second]
                return first if first == second and orvui._inside(*orvui.centre(first), audience) else None
            try:
                orvui.wait_until(bar_placed, 30, "the Font bar by the box")
            except AssertionError as e:
                raise AssertionError(f"{e}; Bold last seen at {seen}, audience monitor {audience}") from None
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

    def test_text_stands_where_it_was_typed_when_the_edit_ends(self):
        """A box at a larger size than the first one, its lines wrapped: the first glyph and the line breaks the
        editor shows are the ones the box paints once Esc ends the edit."""
        with orvui.annotating(PROBE, "TextPlace") as (viewer, audience):
            box, box_editor = open_box(viewer, audience, (-180, -60, 360, 220))
            editor = orvui.wait_until(box_editor, 30, "the editor of the new box")

            # 48 pt from the Font bar's size list, picked with the pointer: the bar never takes the keyboard.
            orvui.pick_font_size(viewer, audience, "48")

            orvui.type_text("First line BOLD word and more")
            orvui.wait_until(lambda: editor_text(editor) == "First line BOLD word and more", 30, "the typed text")

            # Only the box's inside is looked at: from a few pixels in from its dragged left and top edges, on to the
            # right and down as far as the box grows for the large text (its handles are not the text's colour).
            inside = (box[0] + 2, box[1] + 2, box[2] + 160, box[3] + 60)
            edited = orvui.wait_until(lambda: steady_layout(inside), 30, "the typed text painted in the editor")
            out = os.environ.get("ORV_OUT", ".")
            orvui.screenshot(os.path.join(out, "text-box-edited-48pt.png"), audience)
            self.assertGreater(len(edited), 1, "the typed text wrapped into lines: %s" % (edited,))

            orvui.key("Escape")
            orvui.wait_until(lambda: not box_editor(), 30, "the editor to close")
            painted = orvui.wait_until(lambda: steady_layout(inside), 30, "the text painted by the box")
            orvui.screenshot(os.path.join(out, "text-box-placed-48pt.png"), audience)

            # The same lines, each where it stood (a pixel of leeway for the two ways of painting glyphs).
            self.assertEqual(len(painted), len(edited), "lines after Esc %s, typed %s" % (painted, edited))
            for got, typed in zip(painted, edited):
                for a, b in zip(got, typed):
                    self.assertLessEqual(abs(a - b), 1, "line after Esc (top, bottom, left, right) %s, typed %s"
                                         % (got, typed))
            orvui.key("ctrl+shift+0")

    def test_font_bar_stands_by_each_box_and_its_size_list_opens_there(self):
        """Box after box, the Font bar is hidden and shown again above each: where the program believes the bar is
        (what the bus reports, and where the bar's drop-downs open) is where the screen shows it, and the size list
        opened with the pointer on the bar it sees drops down from the bar."""
        with orvui.annotating(PROBE, "FontBarProbe") as (viewer, audience):
            ax, ay, aw, ah = audience
            box, first_editor = open_box(viewer, audience, (-300, -340, 200, 40))
            orvui.wait_until(first_editor, 30, "the editor of the first box")
            box_editor = first_editor
            for n in range(1, 15):
                if n > 1:
                    # The text tool stays armed: a click on an empty place opens the next box there.
                    point = (ax + 150 + 420 * (n % 2), ay + 90 + 85 * (n // 2))
                    orvui.click_at(*point)
                    box = (point[0], point[1], 1, 1)

                    def box_editor(point=point):
                        for acc in orvui.find_all(viewer, None, "text"):
                            ex, ey, ew, eh = orvui.extents(acc)
                            if ex - 20 <= point[0] < ex + ew + 20 and ey - 20 <= point[1] < ey + eh + 20:
                                return acc
                        return None
                    orvui.wait_until(box_editor, 30, f"the editor of box {n}")
                bold = orvui.find(viewer, re.compile(r"^(B|Bold)$"), None, timeout=30)
                seen = []

                def believed_where_shown():
                    shown, believed = font_bar_window(), orvui.extents(orvui.window_of(bold))
                    seen[:] = [believed, shown]
                    return shown if shown == believed and orvui._inside(*orvui.centre(shown), audience) else None
                try:
                    bar = orvui.wait_until(believed_where_shown, 10, f"the Font bar by box {n}")
                except AssertionError as e:
                    raise AssertionError(f"{e}; the bar believed at {seen[0]}, shown at {seen[1]}") from None
                self.assertLess(bar[1], box[1], f"the Font bar above box {n}")
                if n % 5 == 0:
                    # The size list, opened with the pointer where the bar shows: it drops down from the bar, and
                    # shows the size in use.
                    size = orvui.find(viewer, re.compile(r"^\d+$"), "combo box", timeout=30)
                    sx, sy, sw, sh = orvui.settled(size)
                    orvui.click_at(sx + sw - 6, sy + sh // 2)
                    size_list = orvui.wait_until(lambda: [acc for acc in orvui.find_all(size, None, "list")
                                                          if orvui.extents(acc)[2] > 0], 30, "the size list open")[0]
                    sizes = orvui.extents(size_list)
                    in_use = [acc for acc in orvui.find_all(size_list, orvui._name(size), "list item", showing=False)
                              if orvui._inside(*orvui.centre(orvui.extents(acc)), sizes)]
                    self.assertTrue(in_use, f"the size in use, {orvui._name(size)}, in view in the open list")
                    orvui.screenshot(os.path.join(os.environ.get("ORV_OUT", "."), "font-bar-size-list.png"), audience)
                    self.assertTrue(orvui._inside(sizes[0] + 2, sizes[1] + 2, audience) and
                                    sx - 10 <= sizes[0] <= sx + sw and sy <= sizes[1] <= sy + sh + 40,
                                    f"the size list at {sizes}, its box at {(sx, sy, sw, sh)}")
                    orvui.key("Escape")
                    orvui.wait_until(lambda: not [acc for acc in orvui.find_all(size, None, "list")
                                                  if orvui.extents(acc)[2] > 0], 30, "the size list closed")
                orvui.key("Escape")
                orvui.wait_until(lambda: not box_editor(), 30, f"the editor of box {n} to close")
            orvui.key("ctrl+shift+0")


if __name__ == "__main__":
    orvui.main()
