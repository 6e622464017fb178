"""Esc during a handle drag, as a presenter meets it: a red rectangle drawn from the "Drawing Tools" pane on the
audience monitor is chosen with Select, Line is taken from the pane, and the rectangle's bottom-right handle is
dragged with the button held: its dotted outline shows on the audience monitor. Esc, the button still held: the
outline leaves the picture, and the pixels where it was are those from before the drag; the release changes nothing
and the rectangle keeps its size. A pen stroke drawn across the place afterwards leaves nothing of it either.
(Begun in select mode, a drag goes on through Esc.) Screenshots of each step go to ORV_OUT."""

import time
import unittest

import orvui
from test_drawing_pane import changed
from test_tool_after_handle_drag import HandleDragDriver


class InterruptedHandleDrag(HandleDragDriver):
    """The rectangle's bottom-right handle dragged with the button held until its dotted outline shows; a key, the
    button still held, takes the outline away; then the release, and the pane's pen drawn across the place."""

    def drag_interrupted_by(self, key, name, tool=None):
        handle = self.drawn_and_selected()
        _, _, w, h = self.FRAME
        time.sleep(0.6)  # the press that follows is no double click
        if tool:
            self.press(tool)
        dx, dy = self.GROWTH
        end = (handle[0] + dx, handle[1] + dy)
        # Where the outline of the grown rectangle runs: its bottom and right edges, short of the pointer's corner.
        bottom = (end[0] - w - dx + 20, end[1] - 6, w + dx - 60, 13)
        right = (end[0] - 6, end[1] - h - dy + 20, 13, h + dy - 60)
        before = [orvui.settled_grab(r) for r in (bottom, right)]

        def outline_pixels():
            return [changed(b, orvui.grab(r)) for b, r in zip(before, (bottom, right))]

        orvui.move_to(*handle)
        orvui._xdotool("mousedown", 1)
        try:
            for i in range(1, 26):
                orvui._xdotool("mousemove", handle[0] + dx * i // 25, handle[1] + dy * i // 25)
                time.sleep(0.01)
            orvui.wait_until(lambda: min(outline_pixels()) > 20, 10, "the dotted outline of the drag")
            self.shot(f"{name}-handle-drag-outline.png", self.mons["DUMMY1"])
            orvui._xdotool("key", key)
            orvui.wait_until(lambda: outline_pixels() == [0, 0], 10, f"the outline gone after {key}")
            self.shot(f"{name}-handle-drag-cancelled.png", self.mons["DUMMY1"])
        finally:
            orvui._xdotool("mouseup", 1)
        self.park()
        # The release changed nothing: the rectangle where it was, nothing where the outline ran.
        self.frame_at(self.FRAME, "kept by the cancelled drag")
        self.assertEqual(outline_pixels(), [0, 0])

        # The pen (the pane's) draws across the place; where the outline ran, only the stroke's pixels change.
        self.press("Pen")
        y_stroke = bottom[1] + 6
        x0, x1 = bottom[0] + 40, bottom[0] + bottom[2] - 40
        self.drag((x0, y_stroke - 40), (x1, y_stroke + 40))
        orvui.wait_until(lambda: self.red_in((x0, y_stroke - 40, x1 - x0, 80)) > 20, 10, "the pen stroke")
        self.shot(f"{name}-handle-drag-stroke.png", self.mons["DUMMY1"])
        quiet = (bottom[0], bottom[1], 30, bottom[3])  # left of the stroke, on the outline's line
        self.assertEqual(changed(orvui.grab(quiet), before[0].crop((0, 0, 30, bottom[3]))), 0)


class EscDuringHandleDrag(InterruptedHandleDrag, unittest.TestCase):
    def test_esc_takes_the_outline_of_a_handle_drag_away(self):
        # Esc ends the drag of a drawing tool's press: Line is taken from the pane before the drag.
        self.drag_interrupted_by("Escape", "esc", tool="Line")


if __name__ == "__main__":
    orvui.main()
