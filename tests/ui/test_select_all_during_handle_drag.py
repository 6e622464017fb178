"""Ctrl+A during a handle drag, as a presenter met it: a red rectangle drawn from the "Drawing Tools" pane on the
audience monitor is chosen with Select, and its bottom-right handle is dragged with the button held until the dotted
outline shows on the audience monitor. Ctrl+A, the button still held: the drag ends as Esc ends a drawing tool's drag,
its outline leaves the picture and the pixels where it was are those from before the drag; the release changes
nothing and the rectangle keeps its size. Pen, taken from the pane, then draws across the place at the first drag.
Screenshots of each step go to ORV_OUT."""

import unittest

import orvui
from test_esc_during_handle_drag import InterruptedHandleDrag


class SelectAllDuringHandleDrag(InterruptedHandleDrag, unittest.TestCase):
    def test_select_all_ends_a_handle_drag_and_the_pen_draws_after_it(self):
        self.drag_interrupted_by("ctrl+a", "select-all")


if __name__ == "__main__":
    orvui.main()
