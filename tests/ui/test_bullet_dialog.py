"""The bullet dialog on screen: the drawing view's bullet command on a selected text of three lines opens "Text Bullet";
the type is picked from its "Bullet type" list and the colour through its "Bullet colour" button and the colour
dialog, then OK. The text then shows a bullet of that colour before each line, and the shape holds the type and the
colour as one undoable step. No menu, bar or key of the viewer issues the command, so a small program of the tests
(bullet_dialog_probe) shows the view and issues it."""

import os
import unittest

import orvui
from controller_presenter_road import near

OUT = os.environ.get("ORV_OUT", ".")
CHOSEN = (0xd0, 0x30, 0x90)
DIAMOND = 3


def labelled(root, label, role):
    """The control of that role that a label with that text names (on Linux a combo box's accessible name is its
    current text, and the label tells what it is for)."""
    for acc in orvui.find_all(root, label, "label"):
        for relation in acc.getRelationSet():
            if relation.getRelationType() == orvui.pyatspi.RELATION_LABEL_FOR:
                for i in range(relation.getNTargets()):
                    target = relation.getTarget(i)
                    if orvui._role(target) == role:
                        return target
    raise AssertionError("no %s labelled %r" % (role, label))


def chosen_pixels(rect):
    return sum(1 for p in orvui.grab(rect).getdata() if near(p, CHOSEN, 8))


class BulletDialog(unittest.TestCase):
    def test_type_and_colour_picked_by_name_show_on_the_text(self):
        profile = orvui.Profile()
        result = os.path.join(profile.root, "bullet-result")
        x, y, w, h = orvui.monitors()["DUMMY0"]
        proc = orvui.start("bullet_dialog_probe", profile, result, str(x + 100), str(y + 300))
        try:
            app = orvui.app("bullet_dialog_probe")
            dialog = orvui.find(app, "Text Bullet", "dialog")
            view = (x + 100, y + 300, 400, 300)
            self.assertEqual(chosen_pixels(view), 0, "no bullets before the dialog")

            # The type from the list of "Bullet type".
            types = labelled(dialog, "Bullet type:", "combo box")
            orvui.click(types)
            orvui.click(orvui.find(app, "Diamond", "list item"))
            orvui.wait_until(lambda: types.name == "Diamond", what="Diamond shown as the bullet type")

            # The colour through "Bullet colour" and the colour dialog it opens.
            orvui.click(orvui.find(dialog, "Bullet colour", "push button"))
            chooser = orvui.find(app, "Bullet colour", "dialog")
            html = orvui.find(chooser, "HTML:", "text")
            orvui.click(html)
            orvui.key("ctrl+a")
            orvui.type_text("#%02x%02x%02x" % CHOSEN)
            orvui.click(orvui.find(chooser, "OK", "push button"))
            orvui.wait_until(lambda: not orvui.find_all(app, "Bullet colour", "dialog"), what="the colour dialog closed")
            orvui.screenshot(os.path.join(OUT, "bullet-dialog.png"), orvui.window_rect(orvui.window_of(dialog)))
            orvui.click(orvui.find(dialog, "OK", "push button"))

            # The shape holds both values as one step, and the text shows a bullet of that colour on each line.
            orvui.wait_until(lambda: os.path.exists(result) and open(result).read().endswith("\n"), what="the result")
            kind, colour, steps = open(result).read().split()
            self.assertEqual(int(kind), DIAMOND)
            self.assertEqual(int(colour, 16), CHOSEN[0] | CHOSEN[1] << 8 | CHOSEN[2] << 16)
            self.assertEqual(int(steps), 1)
            orvui.wait_until(lambda: chosen_pixels(view) > 30, what="bullets of the chosen colour on the text")
            orvui.screenshot(os.path.join(OUT, "bullet-text.png"), view)
        except AssertionError:
            orvui.screenshot(os.path.join(OUT, "bullet-dialog-failure.png"))
            raise
        finally:
            orvui.stop(proc)
            profile.cleanup()


if __name__ == "__main__":
    orvui.main()
