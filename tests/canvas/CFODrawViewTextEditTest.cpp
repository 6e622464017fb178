// The in-place text editor as the drawing view runs it: opened over the shape in the zoomed, scrolled view, ended by
// Enter through the view, a changed text stored as one undo step.
#include "ViewTestSupport.h"

#include "annotation/canvas/CFOTextEdit.h"
#include "annotation/model/CFOAction.h"
#include "annotation/shapes/CFOStaticShape.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <gtest/gtest.h>

using platform::Point;
using platform::Rect;

namespace {

void Key(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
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
