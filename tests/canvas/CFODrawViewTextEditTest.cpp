// The in-place text editor as the drawing view runs it: opened over the shape in the zoomed, scrolled view, ended by
// Enter through the view, a changed text stored as one undo step; while it is open, Ctrl+Z steps back through its
// typing and Ctrl+Shift+Z forward again, after Font bar changes and repaints too, and the model's history stays.
#include "ViewTestSupport.h"

#include "annotation/canvas/CFOTextEdit.h"
#include "annotation/model/CFOAction.h"
#include "annotation/shapes/CFOStaticShape.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <gtest/gtest.h>

#include <climits>

using platform::Point;
using platform::Rect;

namespace {

void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
}

void Type(QWidget* w, const QString& text) {
    for (QChar c : text)
        Key(w, c.toUpper().unicode(), Qt::NoModifier, QString(c));
}

class InPlaceEdit : public ::testing::Test {
protected:
    InPlaceEdit() : f(400, 300) {
        shape = new CFOStaticShape;
        shape->Create(Rect(300, 200, 500, 260), QStringLiteral("before"));
        EXPECT_TRUE(f.model->AddShape(shape));
        f.view->ZoomTo(200, false);
        f.view->ScrollToDevicePosition(Point(500, 350), false);
    }

    ViewFixture f;
    CFOStaticShape* shape = nullptr;
};

TEST_F(InPlaceEdit, EditInAZoomedScrolledViewCommitsAsOneUndoStep) {
    ASSERT_TRUE(f.view->StartTextEdit(shape, Point(310, 210)));
    EXPECT_EQ(f.view->GetEditShape(), shape);
    QPointer<CFOTextEdit> editor = dynamic_cast<CFOTextEdit*>(shape->GetEditor());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->parentWidget(), f.view->viewport());
    // The editor sits over the shape where the view shows it: logical (300, 200) is client (100, 50) at 200 %.
    const Rect device = f.view->LogicalToDeviceRect(shape->GetBoundRect());
    EXPECT_EQ(device.TopLeft(), Point(100, 50));
    const QRect g = editor->geometry();
    EXPECT_GE(g.left(), device.left);
    EXPECT_GE(g.top(), device.top);
    EXPECT_LT(g.left(), device.left + 40);
    EXPECT_LT(g.top(), device.top + 40);
    EXPECT_LE(g.right(), device.right);

    const int steps = f.model->GetUndoCount();
    editor->SetWindowText(QStringLiteral("after"));
    Key(editor, Qt::Key_Return);
    ViewFixture::Settle();

    EXPECT_EQ(f.view->GetEditShape(), nullptr);
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(shape->GetCaption(), QStringLiteral("after"));
    EXPECT_EQ(f.model->GetUndoCount(), steps + 1);
    EXPECT_TRUE(f.model->IsModified());
    EXPECT_EQ(f.view->GetCursorId(), FOCursorId::Arrow);
    EXPECT_EQ(f.view->m_dragState, FODragState::Select);

    f.model->Undo();
    EXPECT_EQ(shape->GetCaption(), QStringLiteral("before"));
}

TEST_F(InPlaceEdit, UnchangedTextRecordsNothingAndZoomEndsTheEdit) {
    ASSERT_TRUE(f.view->StartTextEdit(shape, Point(310, 210)));
    const int steps = f.model->GetUndoCount();
    f.view->ZoomIn(); // zooming closes the editor first
    ViewFixture::Settle();
    EXPECT_EQ(f.view->GetEditShape(), nullptr);
    EXPECT_EQ(shape->GetEditor(), nullptr);
    EXPECT_EQ(f.model->GetUndoCount(), steps);
    EXPECT_EQ(shape->GetCaption(), QStringLiteral("before"));
}

TEST_F(InPlaceEdit, CtrlZStepsBackThroughTheTypingAfterAFontChangeAndCtrlShiftZForward) {
    auto* other = new CFOStaticShape;
    other->Create(Rect(20, 20, 120, 60), QStringLiteral("other"));
    ASSERT_TRUE(f.model->AddShapeWithUndo(other)); // a step on the model's ring: Ctrl+Z is enabled
    ASSERT_TRUE(f.view->StartTextEdit(shape, Point(310, 210)));
    QPointer<CFOTextEdit> editor = dynamic_cast<CFOTextEdit*>(shape->GetEditor());
    ASSERT_TRUE(editor);
    editor->SetSel(0, INT_MAX);
    const int steps = f.model->GetUndoCount();

    Type(editor, QStringLiteral("abc"));
    f.view->PaintNow();
    // A larger size from the Font bar, and the repaints after it.
    editor->SetEditStyle(editor->GetEditStyle());
    FOTextEditorLook look;
    look.font.height = -48;
    look.font.faceName = QStringLiteral("DejaVu Sans");
    editor->SetLook(look);
    f.view->PaintNow();
    Type(editor, QStringLiteral("de"));
    f.view->PaintNow();

    auto press = [&](Qt::KeyboardModifiers mods) {
        Key(editor, Qt::Key_Z, mods, QString(QChar(26)));
        ViewFixture::Settle(); // the view's Undo is a posted command
        f.view->PaintNow();
        f.view->PaintNow();
        return editor ? editor->GetWindowText() : QStringLiteral("<closed>");
    };
    EXPECT_EQ(press(Qt::ControlModifier), QStringLiteral("abc"));
    EXPECT_EQ(press(Qt::ControlModifier), QStringLiteral("before"));
    EXPECT_EQ(press(Qt::ControlModifier), QStringLiteral("before")); // nothing more: the edit stays open
    EXPECT_EQ(press(Qt::ControlModifier | Qt::ShiftModifier), QStringLiteral("abc"));
    EXPECT_EQ(press(Qt::ControlModifier | Qt::ShiftModifier), QStringLiteral("abcde"));
    EXPECT_EQ(press(Qt::ControlModifier | Qt::ShiftModifier), QStringLiteral("abcde"));
    EXPECT_EQ(f.view->GetEditShape(), shape);
    EXPECT_EQ(f.model->GetUndoCount(), steps); // the model's history untouched
    EXPECT_EQ(f.model->GetRedoCount(), 0);

    Key(editor, Qt::Key_Return);
    ViewFixture::Settle();
    EXPECT_EQ(shape->GetCaption(), QStringLiteral("abcde"));
    EXPECT_EQ(f.model->GetUndoCount(), steps + 1);
}

// A view without a window cannot host an editor: the view keeps nothing as edited, and ending records nothing.
class WindowlessView : public TestView {
public:
    QWidget* GetViewWindow() const override { return nullptr; }
};

TEST(InPlaceEditFailure, AFailedStartLeavesNoEditedShape) {
    ViewFixture f;
    auto* shape = new CFOStaticShape;
    shape->Create(Rect(10, 10, 100, 40), QStringLiteral("text"));
    ASSERT_TRUE(f.model->AddShape(shape));
    WindowlessView view;
    view.SetCurrentModel(f.model.get());
    EXPECT_FALSE(view.StartTextEdit(shape, Point(20, 20)));
    EXPECT_EQ(view.GetEditShape(), nullptr);
    const int steps = f.model->GetUndoCount();
    view.EndTextEdit(0, 0, 0);
    EXPECT_EQ(f.model->GetUndoCount(), steps);
    EXPECT_EQ(shape->GetCaption(), QStringLiteral("text"));
}

} // namespace
