// The drawing view's commands through its router: undo and redo with their menu texts, the enabled states, delete,
// tab order and the select tool.
#include "ViewTestSupport.h"

#include "annotation/canvas/CFOBulletDialog.h"
#include "annotation/canvas/CFOTextEdit.h"
#include "annotation/shapes/CFORectShape.h"
#include "annotation/shapes/CFOStaticShape.h"
#include "annotation/shapes/FOPropertyIds.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTimer>
#include <gtest/gtest.h>

using platform::Point;
using platform::Rect;

namespace {

// Sends only a Ctrl+Z press, delivered synchronously through sendEvent, and then settles the
// fixture so the view's response has run before the caller checks the editor.
void UndoKey(QWidget* w) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
    QApplication::sendEvent(w, &press);
    ViewFixture::Settle();
}

TEST(ViewCommands, UndoAndRedoTextsFollowTheRings) {
    ViewFixture f;
    TestView& v = *f.view;
    CFOCommandRouter& router = v.GetCommandRouter();
    auto* shape = Add<CFORectShape>(*f.model, Rect(100, 100, 200, 150));
    ASSERT_TRUE(v.AddToSelection(shape));

    // Before any step is recorded, undo is disabled and its text holds two spaces before the tab.
    // This differs from ComposeCommandText with an empty description, which returns the base
    // unchanged.
    CFOCmdUI undo = router.Query(FOCommand::EditUndo);
    EXPECT_FALSE(undo.enabled);
    EXPECT_EQ(undo.text, QStringLiteral("&Undo  \tCtrl+Z"));

    CFOCompList list(10);
    list.AddTail(shape);
    // The move by (5, 0) shifts left from 100 to 105 and records one step named "Move Shape". That
    // step is what enables undo and puts the name into its text.
    ASSERT_TRUE(v.MoveShapes(list, 5, 0));
    undo = router.Query(FOCommand::EditUndo);
    EXPECT_TRUE(undo.enabled);
    EXPECT_EQ(undo.text, QStringLiteral("&Undo Move Shape\tCtrl+Z"));
    CFOCmdUI redo = router.Query(FOCommand::EditRedo);
    EXPECT_FALSE(redo.enabled);
    EXPECT_EQ(redo.text, QStringLiteral("&Redo  \tCtrl+Y"));

    // Undo puts left back to 100 and passes the step over to the redo side, so the texts swap.
    EXPECT_TRUE(router.Dispatch(FOCommand::EditUndo));
    EXPECT_EQ(shape->GetBoundRect().left, 100);
    undo = router.Query(FOCommand::EditUndo);
    EXPECT_FALSE(undo.enabled);
    EXPECT_EQ(undo.text, QStringLiteral("&Undo  \tCtrl+Z"));
    redo = router.Query(FOCommand::EditRedo);
    EXPECT_TRUE(redo.enabled);
    EXPECT_EQ(redo.text, QStringLiteral("&Redo Move Shape\tCtrl+Y"));
    EXPECT_FALSE(router.Dispatch(FOCommand::EditUndo)); // dropped: nothing to undo

    // Redo reapplies the same (5, 0) move, so left is 105 again.
    EXPECT_TRUE(router.Dispatch(FOCommand::EditRedo));
    EXPECT_EQ(shape->GetBoundRect().left, 105);

    // Outside design mode both are disabled and keep their texts.
    f.model->SetDesignMode(false);
    // textSet stays false, so the query left the text alone rather than clearing it.
    undo = router.Query(FOCommand::EditUndo);
    EXPECT_FALSE(undo.enabled);
    EXPECT_FALSE(undo.textSet);
    EXPECT_FALSE(router.Query(FOCommand::EditRedo).enabled);
}

// Each case joins base and description with one space. A shortcut after a tab in the base moves to
// the end (third case). An empty description leaves the base without a trailing space (first
// case), and an empty base still gets the joining space (fourth case).
TEST(ViewCommands, ComposeCommandText) {
    struct Case {
        const char* base;
        const char* description;
        const char* text;
    };
    const Case cases[] = {
        {"&Undo", "", "&Undo"},
        {"&Undo", "Move Shape\tCtrl+Z", "&Undo Move Shape\tCtrl+Z"},
        {"&Undo\tAlt+Bksp", "Move Shape", "&Undo Move Shape\tAlt+Bksp"},
        {"", "Move Shape", " Move Shape"},
    };
    // The streamed base and description name the failing case in the test output.
    for (const Case& c : cases)
        EXPECT_EQ(CFODrawView::ComposeCommandText(QString::fromUtf8(c.base), QString::fromUtf8(c.description)),
                  QString::fromUtf8(c.text))
            << c.base << " / " << c.description;
}

TEST(ViewCommands, SelectAllAndTabOrderStates) {
    ViewFixture f;
    TestView& v = *f.view;
    CFOCommandRouter& router = v.GetCommandRouter();
    auto* hidden = Add<CFORectShape>(*f.model, Rect(10, 10, 50, 50));
    SetFlag(hidden, FOProp::Visible, false);
    // The only shape is invisible, so select all has nothing to take. Dispatch then reports false
    // as well as the query reporting disabled.
    EXPECT_FALSE(router.Query(FOCommand::EditSelectAll).enabled); // no visible shape
    EXPECT_FALSE(router.Dispatch(FOCommand::EditSelectAll));
    Add<CFORectShape>(*f.model, Rect(60, 10, 100, 50));
    EXPECT_TRUE(router.Dispatch(FOCommand::EditSelectAll));
    // Select all takes just the visible shape, so the count is 1 and not 2.
    EXPECT_EQ(v.GetSelection().GetCount(), 1);

    // Tab order is a check command: checkSet says the query fills the check state, which starts
    // off.
    CFOCmdUI tab = router.Query(FOCommand::TabOrder);
    EXPECT_TRUE(tab.enabled);
    EXPECT_TRUE(tab.checkSet);
    EXPECT_FALSE(tab.checked);
    // Each dispatch toggles m_tabOrderMode, first on and then off. The repaint list is cleared
    // before each toggle, so both toggles must repaint.
    for (bool on : {true, false}) {
        v.repaints.clear();
        EXPECT_TRUE(router.Dispatch(FOCommand::TabOrder));
        EXPECT_EQ(v.m_tabOrderMode, on);
        EXPECT_EQ(router.Query(FOCommand::TabOrder).checked, on);
        EXPECT_FALSE(v.repaints.empty()); // every shape repainted
    }

    f.model->SetDesignMode(false);
    EXPECT_FALSE(router.Query(FOCommand::EditSelectAll).enabled);
    EXPECT_FALSE(router.Query(FOCommand::TabOrder).enabled);
}

TEST(ViewCommands, DeleteTakesOnlyUnprotectedShapesAsOneStep) {
    ViewFixture f;
    TestView& v = *f.view;
    auto* kept = Add<CFORectShape>(*f.model, Rect(10, 10, 50, 50));
    SetFlag(kept, FOProp::ProtectDelete);
    ASSERT_TRUE(v.AddToSelection(kept));
    // Execute still returns true, but a selection made only of delete-protected shapes records no
    // step and stays selected.
    EXPECT_TRUE(v.GetCommandRouter().Execute(FOCommand::EditDelete));
    EXPECT_EQ(f.model->GetUndoCount(), 0); // a fully protected selection: nothing recorded
    EXPECT_EQ(v.GetSelection().GetCount(), 1);

    auto* gone = Add<CFORectShape>(*f.model, Rect(60, 10, 100, 50));
    // The selection now holds the protected shape and one unprotected shape. Delete removes only
    // the unprotected one, as a single step, and empties the whole selection.
    ASSERT_TRUE(v.AddToSelection(gone));
    v.OnEditDelete();
    EXPECT_EQ(f.model->GetUndoCount(), 1);
    EXPECT_EQ(v.GetSelection().GetCount(), 0);
    EXPECT_EQ(f.model->GetShapes().GetCount(), 1);
    EXPECT_EQ(f.model->GetShapes().GetHead(), kept);
}

TEST(ViewCommands, SelectToolDisarms) {
    ViewFixture f;
    TestView& v = *f.view;
    // Arms a rectangle drag with shape type 15 and constraint on, so every field the select tool
    // resets starts from a non-default value.
    v.m_dragState = FODragState::RectangleReady;
    v.m_shapeType = 15;
    v.m_constrain = true;
    EXPECT_TRUE(v.GetCommandRouter().Execute(FOCommand::DrawSelect));
    EXPECT_EQ(v.m_dragState, FODragState::Select);
    EXPECT_EQ(v.m_shapeType, 0);
    EXPECT_FALSE(v.m_constrain);
    EXPECT_EQ(v.GetCursorId(), FOCursorId::Arrow);
}

// While a text box is edited, undo takes back the typing when the model has a step to undo (the command is
// enabled), and redo first ends the edit.
class EditingCommands : public ::testing::Test {
protected:
    // The static shape starts with caption "old". Checks in a fixture constructor must use EXPECT,
    // since ASSERT cannot return from it.
    EditingCommands() {
        text = new CFOStaticShape;
        text->Create(Rect(100, 100, 300, 140), QStringLiteral("old"));
        EXPECT_TRUE(f.model->AddShape(text));
    }

    // The point (110, 110) lies inside the box (100, 100, 300, 140). Typing "new " at the start
    // makes the editor read "new old". Null is returned when the editor is not a CFOTextEdit, and
    // callers assert on it.
    CFOTextEdit* Open() {
        EXPECT_TRUE(f.view->StartTextEdit(text, Point(110, 110)));
        auto* editor = dynamic_cast<CFOTextEdit*>(text->GetEditor());
        if (editor) {
            QTextCursor cursor = editor->textCursor();
            cursor.movePosition(QTextCursor::Start);
            cursor.insertText(QStringLiteral("new "));
        }
        return editor;
    }

    ViewFixture f;
    CFOStaticShape* text = nullptr;
};

TEST_F(EditingCommands, UndoTakesBackTheTypingOnlyWhileTheModelCanUndo) {
    CFOTextEdit* editor = Open();
    ASSERT_TRUE(editor);
    // Remembers "new old" so the first Ctrl+Z can be shown to leave it untouched.
    const QString typed = editor->GetWindowText();
    // Ctrl+Z typed into the editor becomes the view's undo command: with the ring empty it is dropped, and the
    // typing stays.
    UndoKey(editor);
    EXPECT_EQ(editor->GetWindowText(), typed);

    auto* other = Add<CFORectShape>(*f.model, Rect(400, 400, 450, 450));
    CFOCompList list(10);
    list.AddTail(other);
    // Moving another shape by (0, 3) gives the model one step, which enables the undo command.
    ASSERT_TRUE(f.view->MoveShapes(list, 0, 3));
    UndoKey(editor);
    // The typing is reverted to "old", but the model step is not undone: the undo count stays 1
    // and the other shape's top stays at 400 + 3 = 403.
    EXPECT_EQ(editor->GetWindowText(), QStringLiteral("old"));
    EXPECT_EQ(f.view->GetEditShape(), text); // still editing
    EXPECT_EQ(f.model->GetUndoCount(), 1);
    EXPECT_EQ(other->GetBoundRect().top, 403);
}

TEST_F(EditingCommands, RedoEndsTheEditBeforeTheStepIsRedone) {
    // Delete the text box, take that back, edit the text, then redo: the text is stored first (a new step, after
    // which there is nothing to redo), so the box and its new text stay.
    ASSERT_TRUE(f.view->AddToSelection(text));
    f.view->OnEditDelete();
    ASSERT_EQ(f.model->GetShapes().GetCount(), 0);
    // Undoing the delete brings the box back and leaves one step to redo.
    f.model->Undo();
    ASSERT_EQ(f.model->GetShapes().GetCount(), 1);
    ASSERT_TRUE(Open());
    // Ending the edit stores "new old" as a new step, which clears the pending redo. The delete is
    // therefore never redone and the box stays.
    f.view->OnEditRedo();
    ViewFixture::Settle();
    EXPECT_EQ(f.view->GetEditShape(), nullptr);
    EXPECT_EQ(text->GetEditor(), nullptr);
    EXPECT_EQ(f.model->GetShapes().GetCount(), 1);
    EXPECT_EQ(text->GetCaption(), QStringLiteral("new old"));
    EXPECT_EQ(f.model->GetRedoCount(), 0);
    // The caption change is its own step, so one undo restores "old".
    f.model->Undo();
    EXPECT_EQ(text->GetCaption(), QStringLiteral("old"));
}

// Answers the bullet dialog once it is open: notes what it offered, sets the values and confirms or cancels.
struct BulletAnswer {
    // The defaults match no real offer, and seen stays false until the dialog is actually
    // answered.
    int offeredType = -1;
    platform::COLORREF offeredColor = 0xFFFFFFFF;
    bool seen = false;

    void Arm(int nType, platform::COLORREF crColor, bool bConfirm) {
        seen = false;
        // The zero-delay timer fires only once an event loop runs, which here is the dialog's
        // modal loop. If no CFOBulletDialog is the active modal widget, it returns and seen stays
        // false.
        QTimer::singleShot(0, [this, nType, crColor, bConfirm] {
            auto* dialog = qobject_cast<CFOBulletDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            seen = true;
            offeredType = dialog->GetBulletType();
            offeredColor = dialog->GetBulletColor();
            dialog->SetBulletType(nType);
            dialog->SetBulletColor(crColor);
            // Accepting or rejecting ends the modal loop, so the command call in the test can
            // return.
            bConfirm ? dialog->accept() : dialog->reject();
        });
    }
};

TEST(ViewCommands, TheBulletCommandSetsTypeAndColourOfTheSelectionAsOneStep) {
    ViewFixture f;
    TestView& v = *f.view;
    auto* a = Add<CFOStaticShape>(*f.model, Rect(10, 10, 120, 50));
    auto* b = Add<CFOStaticShape>(*f.model, Rect(10, 60, 120, 100));
    ASSERT_TRUE(v.AddToSelection(a));
    ASSERT_TRUE(v.AddToSelection(b));
    auto bullet = [&](CFODrawShape* p) {
        return std::make_pair(f.model->GetShapeValue(p, FOProp::BulletType).m_nValue,
                              f.model->GetShapeValue(p, FOProp::BulletColor).m_crValue);
    };
    // Only a's starting values are read, and b is later checked against them too, so both shapes
    // must start alike.
    const auto before = bullet(a);

    BulletAnswer answer;
    answer.Arm(3, 0x0000FF, true);
    EXPECT_TRUE(v.GetCommandRouter().Execute(FOCommand::TextBullet));
    ASSERT_TRUE(answer.seen);
    // The dialog offers the values the shapes already hold.
    EXPECT_EQ(answer.offeredType, before.first);
    EXPECT_EQ(answer.offeredColor, before.second);
    EXPECT_EQ(bullet(a), std::make_pair(3, platform::COLORREF(0x0000FF)));
    EXPECT_EQ(bullet(b), std::make_pair(3, platform::COLORREF(0x0000FF)));
    // Both shapes changed in one undo step, so one Undo restores both.
    EXPECT_EQ(f.model->GetUndoCount(), 1);
    f.model->Undo();
    EXPECT_EQ(bullet(a), before);
    EXPECT_EQ(bullet(b), before);
    f.model->Redo();

    // Only the changed value is set; a cancelled dialog and unchanged values record nothing.
    answer.Arm(3, 0x00FF00, true);
    v.OnTextBullet();
    EXPECT_EQ(answer.offeredType, 3);
    EXPECT_EQ(bullet(b), std::make_pair(3, platform::COLORREF(0x00FF00)));
    EXPECT_EQ(f.model->GetUndoCount(), 2);
    // A cancel with a new type 6 records nothing. A confirm repeating type 3 and the current
    // colour also records nothing, since no value changed.
    for (const bool bConfirm : {false, true}) {
        answer.Arm(bConfirm ? 3 : 6, 0x00FF00, bConfirm);
        v.OnTextBullet();
        EXPECT_TRUE(answer.seen);
        EXPECT_EQ(f.model->GetUndoCount(), 2);
    }

    // Without a selection no dialog opens and nothing changes.
    v.ClearSelection();
    answer.Arm(1, 0x0000FF, false);
    v.OnTextBullet();
    // Settling flushes the queued timer. It finds no modal dialog, so seen stays false.
    ViewFixture::Settle();
    EXPECT_FALSE(answer.seen);
    EXPECT_EQ(f.model->GetUndoCount(), 2);
}

} // namespace
