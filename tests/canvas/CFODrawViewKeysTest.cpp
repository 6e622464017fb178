// The drawing view's keyboard, double-click, right-button and wheel input, driven by Qt events as the window system
// delivers them.
#include "PointerGesture.h"
#include "ViewTestSupport.h"

#include "annotation/canvas/CFOTextEdit.h"
#include "annotation/canvas/FOToolStates.h"
#include "annotation/model/FOShapeTypes.h"
#include "annotation/shapes/CFOBezierLineShape.h"
#include "annotation/shapes/CFOFreeLineShape.h"
#include "annotation/shapes/CFOGroupShape.h"
#include "annotation/shapes/CFOLinkShape.h"
#include "annotation/shapes/CFOPolygonShape.h"
#include "annotation/shapes/CFOPortShape.h"
#include "annotation/shapes/CFORectShape.h"
#include "annotation/shapes/CFOStaticShape.h"
#include "annotation/shapes/FOPropertyIds.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::Point;
using platform::Rect;

namespace {

// Sends a press and then a release of the same key straight to the given widget, not to whichever
// widget has the focus. The text argument carries the typed character for keys that produce one
// and stays empty for keys such as arrows.
void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}

// Builds one mouse event at a point in the widget's own coordinates, maps the same point to screen
// coordinates, and delivers it synchronously to that widget.
void Mouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, const QPoint& at,
           Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // The held set describes the buttons after the event. A release leaves none held; a press or
    // double-click holds the given button. A move sent with Qt::NoButton holds none either.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, mods);
    QApplication::sendEvent(w, &e);
}

// Counts what reaches the view's overridable handlers.
class InputView : public TestView {
public:
    // Keeps every delta the view passes to its wheel handler, in order, then runs the normal
    // handling. Tests can then see how raw wheel events were summed into steps before they got
    // here.
    bool OnMouseWheel(uint32_t nFlags, int nDelta, const Point& point) override {
        wheel.push_back(nDelta);
        return TestView::OnMouseWheel(nFlags, nDelta, point);
    }
    // Keeps the key of each release that reaches the handler. Releases the view drops before this
    // point never show up in the list.
    void OnKeyUp(int nKey, int nRepeat, Qt::KeyboardModifiers modifiers) override {
        keyUps.push_back(nKey);
        TestView::OnKeyUp(nKey, nRepeat, modifiers);
    }

    // Deltas as the handler received them, one entry per call.
    std::vector<int> wheel;
    std::vector<int> keyUps;
    // Number of context-menu events that reached the view.
    int menus = 0;

protected:
    // Counts the request instead of showing a menu. Accepting it keeps the event from going on to
    // the parent widget.
    void contextMenuEvent(QContextMenuEvent* e) override {
        ++menus;
        e->accept();
    }
};

// A fixture whose view is an InputView, with the fixture's model and sizes.
struct InputFixture {
    // Builds the ordinary fixture with a 1600-unit-wide canvas, then puts an InputView in place of
    // its view. The order is kept: show, wait for exposure and settle, then attach the model, run
    // the initial update, apply the scale and settle again.
    explicit InputFixture(int clientWidth = 400, int clientHeight = 300, int canvasHeight = 900)
        : f(clientWidth, clientHeight, 1600, canvasHeight) {
        f.view.reset(); // replaced by the counting view
        view = new InputView;
        f.view.reset(view);
        // With both bars off, the viewport fills the whole client size passed in.
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->resize(clientWidth, clientHeight);
        view->show();
        // The window must be exposed before the model is attached and the scale applied.
        test::WaitUntil([&]() { return view->windowHandle() && view->windowHandle()->isExposed(); });
        ViewFixture::Settle();
        view->SetCurrentModel(f.model.get());
        view->OnInitialUpdate();
        view->ApplyScale();
        ViewFixture::Settle();
    }

    ViewFixture f;
    InputView* view = nullptr;
};

// Each case is one key press on a single selected rectangle. A plain arrow moves the whole
// rectangle one unit, so Left turns (100,100,110,120) into (99,100,109,120). Shift moves only the
// right or bottom edge. A shape one unit wide or high does not shrink further, and that press
// records no undo step.
TEST(ViewKeys, ArrowKeysMoveAndResizeTheSelection) {
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers mods;
        Rect before;
        Rect after; // equal to before: nothing recorded
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Case cases[] = {
        {"left", Qt::Key_Left, none, Rect(100, 100, 110, 120), Rect(99, 100, 109, 120)},
        {"right", Qt::Key_Right, none, Rect(100, 100, 110, 120), Rect(101, 100, 111, 120)},
        {"up", Qt::Key_Up, none, Rect(100, 100, 110, 120), Rect(100, 99, 110, 119)},
        {"down", Qt::Key_Down, none, Rect(100, 100, 110, 120), Rect(100, 101, 110, 121)},
        {"narrower", Qt::Key_Left, shift, Rect(100, 100, 110, 120), Rect(100, 100, 109, 120)},
        {"wider", Qt::Key_Right, shift, Rect(100, 100, 110, 120), Rect(100, 100, 111, 120)},
        {"lower", Qt::Key_Up, shift, Rect(100, 100, 110, 120), Rect(100, 100, 110, 119)},
        {"higher", Qt::Key_Down, shift, Rect(100, 100, 110, 120), Rect(100, 100, 110, 121)},
        {"two wide halves", Qt::Key_Left, shift, Rect(100, 100, 102, 120), Rect(100, 100, 101, 120)},
        {"two high halves", Qt::Key_Up, shift, Rect(100, 100, 110, 102), Rect(100, 100, 110, 101)},
        {"one wide stays", Qt::Key_Left, shift, Rect(100, 100, 101, 120), Rect(100, 100, 101, 120)},
        {"one high stays", Qt::Key_Up, shift, Rect(100, 100, 110, 101), Rect(100, 100, 110, 101)},
    };
    for (const Case& c : cases) {
        // A fresh fixture for each case, so the undo count starts at zero every time.
        ViewFixture f;
        auto* shape = Add<CFORectShape>(*f.model, c.before);
        ASSERT_TRUE(f.view->AddToSelection(shape));
        Key(f.view.get(), c.key, c.mods);
        EXPECT_EQ(shape->GetBoundRect(), c.after) << c.name;
        // A press that changes the rectangle adds exactly one undo step, and undoing it restores
        // the starting rectangle. A press that changes nothing adds none.
        const int steps = c.after == c.before ? 0 : 1;
        EXPECT_EQ(f.model->GetUndoCount(), steps) << c.name;
        if (steps) {
            f.model->Undo();
            EXPECT_EQ(shape->GetBoundRect(), c.before) << c.name;
        }
    }
}

// One shape is locked and the other is protected against moving, so neither may move. With two
// shapes selected, Shift+Right resizes nothing, and neither key press records an undo step.
TEST(ViewKeys, ArrowKeysLeaveWhatTheyMayNotChange) {
    ViewFixture f;
    TestView& v = *f.view;
    auto* locked = Add<CFORectShape>(*f.model, Rect(10, 10, 50, 50));
    auto* fixed = Add<CFORectShape>(*f.model, Rect(60, 10, 100, 50));
    SetFlag(locked, FOProp::Locked);
    SetFlag(fixed, FOProp::ProtectMove);
    ASSERT_TRUE(v.AddToSelection(locked));
    ASSERT_TRUE(v.AddToSelection(fixed));
    Key(&v, Qt::Key_Right);                    // nothing movable
    Key(&v, Qt::Key_Right, Qt::ShiftModifier); // two shapes: no resize
    EXPECT_EQ(f.model->GetUndoCount(), 0);
    EXPECT_EQ(locked->GetBoundRect(), Rect(10, 10, 50, 50));
    EXPECT_EQ(fixed->GetBoundRect(), Rect(60, 10, 100, 50));
}

// With a as the primary selection, Ctrl+Shift+Left aligns b's left edge to a's left edge at 100. b
// keeps its width of 30, giving (100,60,130,90), and Shift is not taken as a resize. Ctrl+Down
// then aligns bottoms: b's bottom goes to a's 50, so with its height of 30 it spans 20 to 50. The
// reference shape a never moves.
TEST(ViewKeys, CtrlArrowAlignsBeforeShiftIsLookedAt) {
    ViewFixture f;
    TestView& v = *f.view;
    auto* a = Add<CFORectShape>(*f.model, Rect(100, 10, 150, 50));
    auto* b = Add<CFORectShape>(*f.model, Rect(30, 60, 60, 90));
    ASSERT_TRUE(v.AddToSelection(a));
    ASSERT_TRUE(v.AddToSelection(b));
    // The primary selection here is the shape added first.
    ASSERT_EQ(v.ResetPrimarySelection(), a);
    Key(&v, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(f.model->GetUndoCount(), 1);
    EXPECT_EQ(b->GetBoundRect(), Rect(100, 60, 130, 90));
    Key(&v, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(b->GetBoundRect(), Rect(100, 20, 130, 50));
    EXPECT_EQ(a->GetBoundRect(), Rect(100, 10, 150, 50));
}

// At 200% zoom, PageDown scrolls down by twice the client height, capped at the last position the
// bar allows. Ctrl with PageDown or PageUp scrolls sideways by twice the client width instead.
TEST(ViewKeys, PageKeysScrollByTheClientExtentTimesTheZoom) {
    ViewFixture f(400, 600, 1600, 2000);
    TestView& v = *f.view;
    v.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    v.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    v.ZoomTo(200, false);
    ViewFixture::Settle();
    // Starting from the origin makes the expected bar positions absolute.
    v.ScrollToDevicePosition(Point(0, 0), false);
    const platform::Size client = v.GetClientSize();
    const platform::Size total = v.GetTotalDeviceSize();
    Key(&v, Qt::Key_PageDown);
    EXPECT_EQ(v.GetBarPosition().y, std::min(2 * client.cy, total.cy - client.cy));
    Key(&v, Qt::Key_PageDown);
    Key(&v, Qt::Key_PageDown);
    // After three presses the bar is at its maximum, total minus client.
    EXPECT_EQ(v.GetBarPosition().y, total.cy - client.cy); // clamped to the bar's range
    Key(&v, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(v.GetBarPosition().x, std::min(2 * client.cx, total.cx - client.cx));
    Key(&v, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(v.GetBarPosition().x, 0);
}

// Ctrl+Z with nothing to undo is dropped. Ctrl+A is posted rather than run on the spot, so the
// selection is still empty right after the key and holds the one shape only after Settle.
TEST(ViewKeys, ShortcutsArePostedThroughTheUpdateHandlers) {
    ViewFixture f;
    TestView& v = *f.view;
    auto* shape = Add<CFORectShape>(*f.model, Rect(10, 10, 50, 50));
    Key(&v, Qt::Key_Z, Qt::ControlModifier); // nothing to undo: dropped
    Key(&v, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(v.GetSelection().GetCount(), 0); // posted, not yet run
    ViewFixture::Settle();
    EXPECT_EQ(v.GetSelection().GetCount(), 1);

    // A one-unit move, so there is one step to undo and redo.
    Key(&v, Qt::Key_Right);
    ASSERT_EQ(shape->GetBoundRect().left, 11);
    // Alt+Backspace undoes even when it is sent to the viewport rather than to the view.
    Key(v.viewport(), Qt::Key_Backspace, Qt::AltModifier); // undo, also from the view's window
    ViewFixture::Settle();
    EXPECT_EQ(shape->GetBoundRect().left, 10);
    Key(&v, Qt::Key_Backspace, Qt::AltModifier | Qt::ShiftModifier); // redo
    ViewFixture::Settle();
    EXPECT_EQ(shape->GetBoundRect().left, 11);

    // The shortcut query is taken for a key the view posts, so that no frame action fires as well.
    QKeyEvent query(QEvent::ShortcutOverride, Qt::Key_Y, Qt::ControlModifier);
    // A new event starts out accepted. Ignoring it first means that, after sending, the accepted
    // flag shows only what the view decided: Ctrl+Y is claimed, Ctrl+Q is not.
    query.ignore();
    QApplication::sendEvent(&v, &query);
    EXPECT_TRUE(query.isAccepted());
    QKeyEvent plain(QEvent::ShortcutOverride, Qt::Key_Q, Qt::ControlModifier);
    plain.ignore();
    QApplication::sendEvent(&v, &plain);
    EXPECT_FALSE(plain.isAccepted());
}

// The last constructor argument marks the release as auto-repeated. Such a release never reaches
// OnKeyUp, while the final, non-repeated release does.
TEST(ViewKeys, AutoRepeatReleasesAreDropped) {
    InputFixture in;
    QKeyEvent repeated(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(in.view, &repeated);
    EXPECT_TRUE(in.view->keyUps.empty());
    QKeyEvent last(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(in.view, &last);
    EXPECT_EQ(in.view->keyUps, std::vector<int>{Qt::Key_Up});
}

// A double-click opens an editor on the empty text box. Typing "Hi" and pressing arrows inside the
// editor neither moves the box nor records anything. Return ends the edit, sets the caption and
// leaves exactly one undo step. The undo command's text after its tab reads Ctrl+Z.
TEST(ViewKeys, TypingIntoATextBoxAndEnterIsOneUndoStep) {
    ViewFixture f;
    TestView& v = *f.view;
    auto* text = new CFOStaticShape;
    text->Create(Rect(100, 100, 300, 140), QString());
    ASSERT_TRUE(f.model->AddShape(text));
    ASSERT_TRUE(v.AddToSelection(text));
    // Events carry viewport coordinates, so the logical point inside the box is turned into device
    // coordinates first.
    const Point at = v.LogicalToDevice(Point(150, 120));
    Mouse(v.viewport(), QEvent::MouseButtonDblClick, Qt::LeftButton, QPoint(at.x, at.y));
    ASSERT_EQ(v.GetEditShape(), text);
    auto* editor = dynamic_cast<CFOTextEdit*>(text->GetEditor());
    ASSERT_TRUE(editor);
    for (QChar c : QStringLiteral("Hi"))
        Key(editor, c.unicode(), c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(c));
    // The editor's keys never move the selected box.
    for (int key : {Qt::Key_Left, Qt::Key_Up})
        Key(editor, key);
    EXPECT_EQ(text->GetBoundRect().TopLeft(), Point(100, 100));
    EXPECT_EQ(f.model->GetUndoCount(), 0);
    Key(editor, Qt::Key_Return);
    ViewFixture::Settle();
    EXPECT_EQ(v.GetEditShape(), nullptr);
    EXPECT_EQ(text->GetCaption(), QStringLiteral("Hi"));
    EXPECT_EQ(f.model->GetUndoCount(), 1);
    // Takes the part of the command text after the first tab.
    EXPECT_EQ(v.GetCommandRouter().Query(FOCommand::EditUndo).text.section(QLatin1Char('\t'), 1),
              QStringLiteral("Ctrl+Z"));

    // A double-click on the box being edited keeps its editor; on another box it moves there.
    auto* second = new CFOStaticShape;
    second->Create(Rect(100, 200, 300, 240), QStringLiteral("two"));
    ASSERT_TRUE(f.model->AddShape(second));
    // The first double-click reopens the editor on the text box. The next one, at the same point,
    // must keep that same editor object.
    Mouse(v.viewport(), QEvent::MouseButtonDblClick, Qt::LeftButton, QPoint(at.x, at.y));
    ASSERT_EQ(v.GetEditShape(), text);
    FOTextEditor* first = text->GetEditor();
    Mouse(v.viewport(), QEvent::MouseButtonDblClick, Qt::LeftButton, QPoint(at.x, at.y));
    EXPECT_EQ(text->GetEditor(), first);
    const Point at2 = v.LogicalToDevice(Point(150, 220));
    // The point (150,220) lies inside the second box. The edit moves there and the first box loses
    // its editor.
    Mouse(v.viewport(), QEvent::MouseButtonDblClick, Qt::LeftButton, QPoint(at2.x, at2.y));
    ViewFixture::Settle();
    EXPECT_EQ(v.GetEditShape(), second);
    EXPECT_EQ(text->GetEditor(), nullptr);
    // Ends the edit that is still open on the second box.
    v.EndTextEdit(0, 0, 0);
}

// The stroke spans (100,100) to (180,140). Each double-click on it flips point editing, first on
// and then off.
TEST(ViewKeys, DoubleClickOnAStrokeTogglesPointEditing) {
    ViewFixture f;
    TestView& v = *f.view;
    auto* stroke = new CFOFreeLineShape;
    stroke->Create(Rect(100, 100, 180, 140), QString());
    ASSERT_TRUE(f.model->AddShape(stroke));
    const Point at = v.LogicalToDevice(Point(140, 100)); // on the stroke's first piece
    for (bool on : {true, false}) {
        Mouse(v.viewport(), QEvent::MouseButtonDblClick, Qt::LeftButton, QPoint(at.x, at.y));
        EXPECT_EQ(v.m_editPoints, on);
    }
}

// The same four corner points make a polygon or a closed curve, through separate model calls. The
// first point, (100,100), lies on either outline, and two double-clicks there turn point editing
// on and then off.
TEST(ViewKeys, DoubleClickOnAPolygonOrClosedCurveTogglesPointEditing) {
    const struct {
        const char* name;
        int type;
    } cases[] = {{"polygon", CFOPolygonShape::ShapeType}, {"closed curve", CFOCloseBezierShape::ShapeType}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ViewFixture f;
        TestView& v = *f.view;
        const CFODrawShape::PointArray points = {Point(100, 100), Point(180, 100), Point(180, 160), Point(100, 160)};
        ASSERT_TRUE(c.type == CFOPolygonShape::ShapeType ? f.model->CreatePolygon(c.type, points)
                                                         : f.model->CreateCloseBezier(c.type, points));
        const Point at = v.LogicalToDevice(Point(100, 100)); // the first point, on the outline of both
        for (bool on : {true, false}) {
            Mouse(v.viewport(), QEvent::MouseButtonDblClick, Qt::LeftButton, QPoint(at.x, at.y));
            EXPECT_EQ(v.m_editPoints, on);
        }
    }
}

// The stroke inside the group is hit directly, and a double-click on it turns point editing on.
// After the text box is locked, the search at (150,120) returns the group. A double-click there
// still starts editing the text member under the point.
TEST(ViewKeys, DoubleClickReachesTheGroupMemberUnderThePoint) {
    ViewFixture f;
    TestView& v = *f.view;
    auto* text = new CFOStaticShape;
    text->Create(Rect(100, 100, 300, 140), QStringLiteral("member"));
    auto* stroke = new CFOFreeLineShape;
    stroke->Create(Rect(100, 200, 180, 240), QString());
    auto* group = new CFOGroupShape;
    group->AddMember(text);
    group->AddMember(stroke);
    ASSERT_TRUE(f.model->AddShape(group));

    // The stroke answers the search itself; the locked text box is reached through its group.
    const Point onStroke = v.LogicalToDevice(Point(140, 200));
    Mouse(v.viewport(), QEvent::MouseButtonDblClick, Qt::LeftButton, QPoint(onStroke.x, onStroke.y));
    EXPECT_TRUE(v.m_editPoints);
    SetFlag(text, FOProp::Locked);
    ASSERT_EQ(f.model->FindShapeAt(150, 120, 0), group);
    const Point onText = v.LogicalToDevice(Point(150, 120));
    Mouse(v.viewport(), QEvent::MouseButtonDblClick, Qt::LeftButton, QPoint(onText.x, onText.y));
    ViewFixture::Settle();
    EXPECT_EQ(v.GetEditShape(), text);
    v.EndTextEdit(0, 0, 0);
}

// Shift+arrow resizes only when exactly one selected shape is not a link and that shape comes
// first in the selection. The link joins port 0 of each rectangle and is the last shape in the
// model.
TEST(ViewKeys, ShiftArrowResizesOneShapeThatIsNoLinkAndComesFirst) {
    ViewFixture f;
    TestView& v = *f.view;
    auto* from = Add<CFORectShape>(*f.model, Rect(20, 20, 80, 60));
    auto* to = Add<CFORectShape>(*f.model, Rect(200, 100, 260, 160));
    f.model->CreateLink(CFOLinkShape::ShapeType, {Point(0, 0), Point(0, 0)}, from->GetPortAt(0), to->GetPortAt(0), 0);
    auto* link = dynamic_cast<CFOLinkShape*>(f.model->GetShapes().GetTail());
    ASSERT_NE(link, nullptr);
    // Baseline for the undo count, since building the link may already have recorded steps.
    const int steps = f.model->GetUndoCount();
    const Rect linkBounds = link->GetBoundRect();

    // A link first, a rectangle after it: one shape that is not a link, but the first one is.
    ASSERT_TRUE(v.AddToSelection(link));
    ASSERT_TRUE(v.AddToSelection(from));
    EXPECT_EQ(v.GetSelectedNonLinkCount(), 1);
    Key(&v, Qt::Key_Right, Qt::ShiftModifier);
    // With the link first, nothing is resized and no step is added.
    EXPECT_EQ(f.model->GetUndoCount(), steps);
    EXPECT_EQ(link->GetBoundRect(), linkBounds);
    EXPECT_EQ(from->GetBoundRect(), Rect(20, 20, 80, 60));

    // The rectangle first and the link after it: the rectangle grows by one unit.
    v.ClearSelection();
    ASSERT_TRUE(v.AddToSelection(from));
    ASSERT_TRUE(v.AddToSelection(link));
    EXPECT_EQ(v.GetSelectedNonLinkCount(), 1);
    Key(&v, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(f.model->GetUndoCount(), steps + 1);
    EXPECT_EQ(from->GetBoundRect(), Rect(20, 20, 81, 60));

    // A link alone is not resized; two shapes that are not links neither.
    v.ClearSelection();
    ASSERT_TRUE(v.AddToSelection(link));
    EXPECT_EQ(v.GetSelectedNonLinkCount(), 0);
    // The link alone records nothing. The second press has link, from and to selected, two shapes
    // that are not links, and it records nothing either: the count stays at one past the baseline.
    Key(&v, Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_TRUE(v.AddToSelection(from));
    ASSERT_TRUE(v.AddToSelection(to));
    EXPECT_EQ(v.GetSelectedNonLinkCount(), 2);
    Key(&v, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(f.model->GetUndoCount(), steps + 1);
}

// Shift+Right and Shift+Down grow a shape one unit at a time up to the coordinate bound; a press there changes nothing
// and records no step, so a single undo takes back the last unit that was grown.
TEST(ViewKeys, ShiftArrowAtTheCoordinateBoundRecordsNoResize) {
    // The rectangle ends one unit short of the bound. The first Shift press grows it to exactly
    // MaxCoordinate and records one step. Two further presses change nothing and record nothing,
    // so a single undo goes straight back to the start.
    const int M = platform::MaxCoordinate;
    const struct {
        int key;
        Rect start, grown;
    } cases[] = {
        {Qt::Key_Right, Rect(M - 61, 20, M - 1, 60), Rect(M - 61, 20, M, 60)},
        {Qt::Key_Down, Rect(20, M - 41, 80, M - 1), Rect(20, M - 41, 80, M)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key == Qt::Key_Right ? "Shift+Right" : "Shift+Down");
        ViewFixture f;
        TestView& v = *f.view;
        auto* shape = Add<CFORectShape>(*f.model, c.start);
        ASSERT_TRUE(v.AddToSelection(shape));
        const int steps = f.model->GetUndoCount();
        Key(&v, c.key, Qt::ShiftModifier);
        ASSERT_EQ(shape->GetPointsBoundRect(), c.grown);
        ASSERT_EQ(f.model->GetUndoCount(), steps + 1);
        Key(&v, c.key, Qt::ShiftModifier);
        Key(&v, c.key, Qt::ShiftModifier);
        EXPECT_EQ(shape->GetPointsBoundRect(), c.grown);
        EXPECT_EQ(f.model->GetUndoCount(), steps + 1);
        ASSERT_NE(f.model->Undo(), nullptr);
        EXPECT_EQ(shape->GetPointsBoundRect(), c.start);
    }
}

// A right press, together with the context-menu request that comes with it, opens nothing. The
// menu opens only on the right button's release.
TEST(ViewKeys, TheContextMenuOpensOnTheRightButtonsRelease) {
    InputFixture in;
    QWidget* window = in.view->viewport();
    const QPoint at(50, 60);
    Mouse(window, QEvent::MouseButtonPress, Qt::RightButton, at);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, window->mapToGlobal(at)); // sent with the press
    QApplication::sendEvent(window, &request);
    EXPECT_EQ(in.view->menus, 0);
    Mouse(window, QEvent::MouseButtonRelease, Qt::RightButton, at);
    EXPECT_EQ(in.view->menus, 1);

    in.view->m_dragState = 40; // a figure in progress: the release opens nothing
    Mouse(window, QEvent::MouseButtonRelease, Qt::RightButton, at);
    EXPECT_EQ(in.view->menus, 1);
}

// A right press never starts a drag, never sets the pressed-selected flag and never records a
// step; it only changes the selection. On b it selects b alone, and with Ctrl it adds b. On a's
// corner handle at (48,48) it keeps a and resizes nothing. On an already selected shape it keeps
// the rest selected. On empty canvas it clears the selection without starting a band. With a tool
// armed it changes nothing.
TEST(ViewKeys, TheRightPressSelectsButArmsNoDrag) {
    enum Start { SelectA, SelectBoth, ToolReady };
    struct Case {
        const char* name;
        Start start;
        Point at; // logical
        Qt::KeyboardModifiers mods;
        bool aSelected;
        bool bSelected;
    };
    const Case cases[] = {
        {"another shape", SelectA, {120, 30}, Qt::NoModifier, false, true},
        {"with Ctrl adds it", SelectA, {120, 30}, Qt::ControlModifier, true, true},
        {"a handle resizes nothing", SelectA, {48, 48}, Qt::NoModifier, true, false},
        {"a selected shape keeps the rest", SelectBoth, {30, 30}, Qt::NoModifier, true, true},
        {"empty canvas: no band", SelectA, {300, 200}, Qt::NoModifier, false, false},
        {"a tool is armed: nothing", ToolReady, {120, 30}, Qt::NoModifier, true, false},
    };
    for (const Case& c : cases) {
        ViewFixture f;
        TestView& v = *f.view;
        auto* a = Add<CFORectShape>(*f.model, Rect(10, 10, 50, 50));
        auto* b = Add<CFORectShape>(*f.model, Rect(100, 10, 140, 50));
        ASSERT_TRUE(v.AddToSelection(a));
        if (c.start == SelectBoth) {
            ASSERT_TRUE(v.AddToSelection(b));
        }
        // The drag state is set explicitly so each case can check that it is unchanged afterwards.
        const int state = c.start == ToolReady ? FOToolState::RectReady : FODragState::Select;
        v.m_dragState = state;
        const Point at = v.LogicalToDevice(c.at);
        Mouse(v.viewport(), QEvent::MouseButtonPress, Qt::RightButton, QPoint(at.x, at.y), c.mods);
        EXPECT_EQ(v.m_dragState, state) << c.name;
        EXPECT_FALSE(v.m_pressedSelected) << c.name;
        EXPECT_EQ(v.GetSelection().Find(a) != nullptr, c.aSelected) << c.name;
        EXPECT_EQ(v.GetSelection().Find(b) != nullptr, c.bSelected) << c.name;
        EXPECT_EQ(f.model->GetUndoCount(), 0) << c.name;
    }
}

// Dragging from (20,20) to (60,30) and then moving on puts the polyline tool into adding mode with
// the mouse captured. A right press and release drop the unfinished figure: the tool goes back to
// ready with its shape type kept, the points are cleared, the capture is released and no shape is
// added.
TEST(ViewKeys, TheRightReleaseDropsAPolylineInProgress) {
    ViewFixture f;
    TestView& v = *f.view;
    v.m_dragState = FOToolState::PolylineReady;
    v.m_shapeType = FOShapeType::PolyLine;
    PointerGesture g(v);
    g.Drag({{20, 20}, {60, 30}});
    g.Move({90, 80});
    ASSERT_EQ(v.m_dragState, FOToolState::PolylineAdding);
    ASSERT_TRUE(v.HasCapture());
    Mouse(v.viewport(), QEvent::MouseButtonPress, Qt::RightButton, QPoint(90, 80));
    Mouse(v.viewport(), QEvent::MouseButtonRelease, Qt::RightButton, QPoint(90, 80));
    EXPECT_EQ(v.m_dragState, FOToolState::PolylineReady);
    EXPECT_EQ(v.m_shapeType, FOShapeType::PolyLine);
    EXPECT_TRUE(v.m_points.empty());
    EXPECT_FALSE(v.HasCapture());
    EXPECT_EQ(f.model->GetShapeCount(), 0);

    // A later drag, a click on its end point and a double-click finish one polyline, so the tool
    // still works after the drop.
    g.Drag({{100, 100}, {150, 120}}); // the tool draws the next one
    g.Press({150, 120});
    g.Release({150, 120});
    v.OnLButtonDblClk(0, Point(150, 120));
    EXPECT_EQ(f.model->GetShapeCount(), 1);
}

// A double-click with only one point collected adds no shape and records no step. The polyline
// tool goes back to ready with its points cleared.
TEST(ViewKeys, ADoubleClickEndingAPolylineOfOnePointLeavesTheToolReady) {
    ViewFixture f;
    TestView& v = *f.view;
    v.m_shapeType = FOShapeType::PolyLine;
    v.m_dragState = FOToolState::PolylineAdding;
    v.m_points = {Point(40, 40)};
    v.OnLButtonDblClk(0, Point(40, 40));
    EXPECT_EQ(v.m_dragState, FOToolState::PolylineReady);
    EXPECT_EQ(v.m_shapeType, FOShapeType::PolyLine);
    EXPECT_TRUE(v.m_points.empty());
    EXPECT_EQ(f.model->GetShapeCount(), 0);
    EXPECT_EQ(f.model->GetUndoCount(), 0);
}

// Records which input hook ran, whether the view had made itself the shape's view first, and the arguments.
class HookShape : public CFORectShape {
public:
    // Records the hook's name and whether the shape's view is already the expected one at that
    // moment. A null expected view always counts as not set.
    void Note(const char* name, const void* view) {
        hooks.push_back(name);
        viewSet.push_back(view != nullptr && GetView() == view);
    }
    // Keeps the logical press position and then runs the normal press handling. Only this hook and
    // the move hook call the base class.
    void OnShapeLButtonDown(uint32_t f, int x, int y) override {
        Note("LButtonDown", expectedView);
        at = Point(x, y);
        CFORectShape::OnShapeLButtonDown(f, x, y);
    }
    void OnShapeLButtonDblClk(uint32_t, int, int) override { Note("LButtonDblClk", expectedView); }
    void OnShapeRButtonDown(uint32_t, int, int) override { Note("RButtonDown", expectedView); }
    void OnShapeRButtonUp(uint32_t, int, int) override { Note("RButtonUp", expectedView); }
    void OnShapeMouseMove(uint32_t f, int x, int y) override {
        Note("MouseMove", expectedView);
        CFORectShape::OnShapeMouseMove(f, x, y);
    }
    // Keeps the key code that was passed in, so the test can compare it with the Qt key.
    void OnShapeKeyDown(uint32_t nChar, uint32_t, uint32_t) override {
        Note("KeyDown", expectedView);
        key = nChar;
    }
    void OnShapeKeyUp(uint32_t, uint32_t, uint32_t) override { Note("KeyUp", expectedView); }
    void OnShapeChar(uint32_t nChar, uint32_t, uint32_t) override {
        Note("Char", expectedView);
        character = nChar;
    }

    // Set by the test to the view seen as CFOViewServices, the same type the test compares GetView
    // against.
    const void* expectedView = nullptr;
    std::vector<std::string> hooks;
    std::vector<bool> viewSet;
    Point at;
    uint32_t key = 0;
    uint32_t character = 0;
};

// The check uses only the first hook each message triggers, since one message may lead to more
// than one hook. Clearing the shape's view after each row makes every message set it again.
TEST(ViewKeys, MouseAndKeyMessagesReachTheShapesHooksWithTheViewSet) {
    ViewFixture f;
    TestView& v = *f.view;
    auto* shape = Add<HookShape>(*f.model, Rect(100, 100, 200, 160));
    shape->expectedView = static_cast<CFOViewServices*>(&v);
    const Point over = v.LogicalToDevice(Point(150, 130));
    const QPoint at(over.x, over.y);
    struct Row {
        QEvent::Type type;
        Qt::MouseButton button;
        const char* hook;
    };
    const Row rows[] = {
        {QEvent::MouseMove, Qt::NoButton, "MouseMove"},
        {QEvent::MouseButtonDblClick, Qt::LeftButton, "LButtonDblClk"},
        {QEvent::MouseButtonPress, Qt::RightButton, "RButtonDown"},
        {QEvent::MouseButtonRelease, Qt::RightButton, "RButtonUp"},
    };
    for (const Row& row : rows) {
        shape->hooks.clear();
        shape->viewSet.clear();
        Mouse(v.viewport(), row.type, row.button, at);
        ASSERT_FALSE(shape->hooks.empty()) << row.hook;
        EXPECT_EQ(shape->hooks.front(), row.hook);
        EXPECT_TRUE(shape->viewSet.front()) << row.hook;
        shape->SetView(nullptr); // each message must set it again
    }

    // A press reaches the hook with the page position; a move off the shape reaches nothing.
    shape->hooks.clear();
    Mouse(v.viewport(), QEvent::MouseButtonPress, Qt::LeftButton, at);
    Mouse(v.viewport(), QEvent::MouseButtonRelease, Qt::LeftButton, at);
    ASSERT_FALSE(shape->hooks.empty());
    EXPECT_EQ(shape->hooks.front(), "LButtonDown");
    // The hook gets the logical position (150,130), not the device point the event carried.
    EXPECT_EQ(shape->at, Point(150, 130));
    shape->hooks.clear();
    const Point away = v.LogicalToDevice(Point(20, 20));
    Mouse(v.viewport(), QEvent::MouseMove, Qt::NoButton, QPoint(away.x, away.y));
    EXPECT_TRUE(shape->hooks.empty());

    // Keys go to the selected shape: key down, its character, key up.
    ASSERT_TRUE(v.GetSelection().Find(shape) != nullptr || v.AddToSelection(shape));
    shape->hooks.clear();
    // One key sent to the viewport reaches the selected shape as key down, character and key up,
    // in that order. The key hook gets the Qt key code; the character hook gets 'q'.
    Key(v.viewport(), Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
    EXPECT_EQ(shape->hooks, (std::vector<std::string>{"KeyDown", "Char", "KeyUp"}));
    EXPECT_EQ(shape->key, uint32_t(Qt::Key_Q));
    EXPECT_EQ(shape->character, uint32_t('q'));
}

// After a move over the shape, the shape's view is set to this view and the viewport shows the
// shape's own cursor. Equal cache keys mean both use the same pixmap.
TEST(ViewKeys, AShapesCursorKindShowsOverIt) {
    ViewFixture f;
    TestView& v = *f.view;
    auto* shape = Add<CFORectShape>(*f.model, Rect(100, 100, 200, 160));
    shape->SetCursorKind(FOCursorKind::Cursor28356);
    ASSERT_NE(shape->GetShapeCursor(), nullptr);
    const Point over = v.LogicalToDevice(Point(150, 130));
    Mouse(v.viewport(), QEvent::MouseMove, Qt::NoButton, QPoint(over.x, over.y));
    EXPECT_EQ(shape->GetView(), static_cast<CFOViewServices*>(&v));
    EXPECT_EQ(v.viewport()->cursor().pixmap().cacheKey(), shape->GetShapeCursor()->pixmap().cacheKey());

    // Kind 0, the plain arrow, leaves the view's own cursor over the shape: the move cursor.
    shape->SetCursorKind(FOCursorKind::Arrow);
    const Point again = v.LogicalToDevice(Point(152, 131));
    Mouse(v.viewport(), QEvent::MouseMove, Qt::NoButton, QPoint(again.x, again.y));
    EXPECT_EQ(v.GetCursorId(), FOCursorId::MoveShape);
    EXPECT_NE(v.viewport()->cursor().shape(), Qt::ArrowCursor);
}

// The canvas is 3000 high so there is room to scroll. Five deltas of -40 sum to -200: one whole
// step of -120 reaches the handler and -80 is kept. One more -40 completes a second step. Turning
// the wheel back starts the other direction from zero, so 40 plus 80 makes one step of 120. Then
// 360 arrives as three steps of 120, for six entries in all.
TEST(ViewKeys, WheelDeltasAreSummedToWholeSteps) {
    InputFixture in(400, 300, 3000);
    InputView& v = *in.view;
    v.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ViewFixture::Settle();
    auto wheel = [&](int delta) {
        const QPointF at(100, 100);
        // No pixel delta, an angle delta that is vertical only, and no inverted direction.
        QWheelEvent e(at, v.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(v.viewport(), &e);
    };
    for (int i = 0; i < 5; ++i)
        wheel(-40);
    EXPECT_EQ(v.wheel, std::vector<int>{-120}); // 200 summed: one step, 80 left
    const int scrolled = v.GetBarPosition().y;
    EXPECT_GT(scrolled, 0);
    wheel(-40);
    EXPECT_EQ(v.wheel, (std::vector<int>{-120, -120}));
    wheel(40); // turned back: the other direction starts from nothing
    wheel(80);
    EXPECT_EQ(v.wheel, (std::vector<int>{-120, -120, 120}));
    wheel(360);
    EXPECT_EQ(v.wheel.size(), 6u);
}

} // namespace
