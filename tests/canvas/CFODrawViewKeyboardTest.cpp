// The view taking the keyboard back after a command given in another of the program's windows (TakeKeyboard): its
// window becomes the active one and the view has the focus; a text box being edited keeps the keys, and an open
// drop-down keeps them until it closes.
#include "ViewTestSupport.h"

#include "annotation/canvas/CFOTextEdit.h"
#include "annotation/shapes/CFOStaticShape.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <gtest/gtest.h>

#include <functional>

using platform::Point;
using platform::Rect;

namespace {

class TakeKeyboard : public ::testing::Test {
protected:
    TakeKeyboard() : f(400, 300) {
        // Another window of the program, with a control that takes the keys, as a tool pane's drop-down or dialog.
        other.setGeometry(500, 50, 200, 80);
        edit = new QLineEdit(&other);
        other.show();
        test::WaitUntil([&] { return other.windowHandle() && other.windowHandle()->isExposed(); });
    }
    // The other window is the active one and its line edit has the keys.
    bool GiveKeysToOther() {
        other.activateWindow();
        edit->setFocus();
        return test::WaitUntil([&] { return other.isActiveWindow() && edit->hasFocus(); });
    }

    ViewFixture f;
    QWidget other;
    QLineEdit* edit = nullptr;
};

TEST_F(TakeKeyboard, TheViewsWindowBecomesActiveAndTheViewHasTheKeys) {
    ASSERT_TRUE(GiveKeysToOther());
    f.view->TakeKeyboard();
    EXPECT_TRUE(test::WaitUntil([&] { return f.view->isActiveWindow() && f.view->hasFocus(); }));
    EXPECT_EQ(QApplication::focusWidget(), f.view.get());
}

TEST_F(TakeKeyboard, OpenTextBoxKeepsTheKeysAndOpenDropDownKeepsThemUntilItCloses) {
    auto* shape = new CFOStaticShape;
    shape->Create(Rect(20, 20, 200, 60), QStringLiteral("text"));
    ASSERT_TRUE(f.model->AddShape(shape));
    ASSERT_TRUE(f.view->StartTextEdit(shape, Point(30, 30)));
    QPointer<CFOTextEdit> editor = dynamic_cast<CFOTextEdit*>(shape->GetEditor());
    ASSERT_TRUE(editor);
    ASSERT_TRUE(test::WaitUntil([&] { return editor->hasFocus(); }));

    // The keys in another window: the view's window takes them back, to the text box being edited.
    ASSERT_TRUE(GiveKeysToOther());
    f.view->TakeKeyboard();
    EXPECT_TRUE(test::WaitUntil([&] { return f.view->isActiveWindow() && editor->hasFocus(); }));
    EXPECT_EQ(f.view->GetEditShape(), shape);

    // A drop-down open in the other window: nothing moves until it is closed.
    ASSERT_TRUE(GiveKeysToOther());
    QMenu dropDown(&other);
    dropDown.addAction(QStringLiteral("item"));
    dropDown.popup(other.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(test::WaitUntil([&] { return QApplication::activePopupWidget() == &dropDown; }));
    f.view->TakeKeyboard();
    ViewFixture::Settle();
    EXPECT_TRUE(dropDown.isVisible());
    EXPECT_FALSE(f.view->isActiveWindow());
    dropDown.close();
    ASSERT_TRUE(test::WaitUntil([&] { return !QApplication::activePopupWidget(); }));
    f.view->TakeKeyboard();
    EXPECT_TRUE(test::WaitUntil([&] { return f.view->isActiveWindow() && editor->hasFocus(); }));
}

// A command that arms a tool moves the focus to the view while a text box is open; the keys go back to the box, also
// when the view's window is activated only after the command (its activation hands the focus on to the box).
TEST_F(TakeKeyboard, OpenTextBoxGetsTheKeysBackFromTheView) {
    auto* shape = new CFOStaticShape;
    shape->Create(Rect(20, 20, 200, 60), QStringLiteral("text"));
    ASSERT_TRUE(f.model->AddShape(shape));
    ASSERT_TRUE(f.view->StartTextEdit(shape, Point(30, 30)));
    QPointer<CFOTextEdit> editor = dynamic_cast<CFOTextEdit*>(shape->GetEditor());
    ASSERT_TRUE(editor);
    ASSERT_TRUE(test::WaitUntil([&] { return editor->hasFocus(); }));

    for (const bool bOtherActive : {false, true}) {
        SCOPED_TRACE(bOtherActive ? "another window active" : "the view's window active");
        if (bOtherActive) {
            ASSERT_TRUE(GiveKeysToOther());
        }
        f.view->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(f.view->window()->focusWidget(), f.view.get());
        f.view->TakeKeyboard();
        EXPECT_TRUE(test::WaitUntil([&] { return f.view->isActiveWindow() && editor->hasFocus(); }));
        ViewFixture::Settle();
        EXPECT_TRUE(editor->hasFocus());
        EXPECT_EQ(f.view->GetEditShape(), shape);
    }
}

} // namespace
