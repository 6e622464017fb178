// A shape held by a group is on the page: a group reaches the page in a record (here a paste), and its members,
// which the pointer and the double-click reach, stay selected through the model's notices, take their edits as
// undoable steps and keep the text typed into them.
#include "PointerGesture.h"

#include "annotation/canvas/CFOTextEdit.h"
#include "annotation/canvas/FOShapeClipboard.h"
#include "annotation/canvas/FOToolStates.h"
#include "annotation/model/CFOMoveCompsAction.h"
#include "annotation/model/CFOMultiShapePropAction.h"
#include "annotation/shapes/CFOEllipseShape.h"
#include "annotation/shapes/CFOGroupShape.h"
#include "annotation/shapes/CFOLineShape.h"
#include "annotation/shapes/CFORectShape.h"
#include "annotation/shapes/CFOStaticShape.h"
#include "annotation/shapes/FOGeometry.h"
#include "annotation/shapes/FOPropertyIds.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

using platform::Point;
using platform::Rect;

namespace {

void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &press);
}

void DoubleClick(CFODrawView& view, const QPoint& at) {
    QWidget* w = view.viewport();
    QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// The private clipboard record of one group holding a text box, a rectangle, a group with one more rectangle and a
// line, as another program may offer it.
QByteArray GroupRecord() {
    auto* text = new CFOStaticShape;
    text->Create(Rect(100, 100, 300, 140), QStringLiteral("before"));
    auto* rect = new CFORectShape;
    rect->Create(Rect(100, 200, 200, 260), QString());
    auto* deep = new CFORectShape;
    deep->Create(Rect(250, 200, 350, 260), QString());
    auto* inner = new CFOGroupShape;
    inner->AddMember(deep);
    auto* line = new CFOLineShape;
    const Point ends[2] = {Point(400, 100), Point(500, 180)};
    line->Create(Rect(ends[0], ends[1]), QString());
    line->SetPointsPtr(ends, 2);
    line->UpdateArea();
    auto* group = new CFOGroupShape;
    group->AddMember(text);
    group->AddMember(rect);
    group->AddMember(inner);
    group->AddMember(line);
    CFOCompList list;
    list.AddTail(group); // the list's reference is the group's only one
    return FOWriteShapeRecord(list);
}

// The union of the members' bounds: the frame a group fits.
Rect MembersBounds(const CFOGroupShape& group) {
    Rect bounds;
    const CFOCompList& members = group.GetMembers();
    for (CFOCompList::POSITION pos = members.GetHeadPosition(); pos;) {
        const Rect r = static_cast<CFODrawShape*>(members.GetNext(pos))->GetBoundRect();
        bounds = bounds.IsRectEmpty() ? r : FOUnionRect(bounds, r);
    }
    return bounds;
}

// The record pasted as Ctrl+V does, then nothing to undo and nothing selected.
void PasteOnly(ViewFixture& f, const QByteArray& record) {
    auto* data = new QMimeData;
    data->setData(FOGetShapeClipFormat(), record);
    QGuiApplication::clipboard()->setMimeData(data);
    f.view->OnEditPaste();
    QGuiApplication::clipboard()->clear();
    f.model->ClearUndoRedo();
    f.view->ClearSelection();
    ViewFixture::Settle();
}

class GroupOnPage : public ::testing::Test {
protected:
    GroupOnPage() : f(800, 600) {
        PasteOnly(f, GroupRecord());
        EXPECT_EQ(f.model->GetShapes().GetCount(), 1);
        group = dynamic_cast<CFOGroupShape*>(f.model->GetShapes().GetHead());
        EXPECT_NE(group, nullptr);
        if (!group || group->GetMemberCount() != 4)
            return;
        const CFOCompList& members = group->GetMembers();
        CFOCompList::POSITION pos = members.GetHeadPosition();
        text = dynamic_cast<CFOStaticShape*>(static_cast<CFODrawShape*>(members.GetNext(pos)));
        rect = static_cast<CFODrawShape*>(members.GetNext(pos));
        inner = dynamic_cast<CFOGroupShape*>(static_cast<CFODrawShape*>(members.GetNext(pos)));
        deep = inner ? static_cast<CFODrawShape*>(inner->GetMembers().GetHead()) : nullptr;
        line = dynamic_cast<CFOLineShape*>(static_cast<CFODrawShape*>(members.GetNext(pos)));
    }

    // Any report of the model.
    void ModelNotice() {
        f.model->NotifyObservers(FOHint::RepaintAll, nullptr);
        ViewFixture::Settle();
    }

    // The client point over the middle of the shape.
    QPoint Over(const CFODrawShape* shape) const {
        const Rect r = shape->GetBoundRect();
        const Point at = f.view->LogicalToDevice(Point((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        return QPoint(at.x, at.y);
    }

    ViewFixture f;
    CFOGroupShape* group = nullptr;
    CFOStaticShape* text = nullptr;
    CFODrawShape* rect = nullptr;
    CFOGroupShape* inner = nullptr;
    CFODrawShape* deep = nullptr;
    CFOLineShape* line = nullptr;
};

TEST_F(GroupOnPage, TextTypedIntoAMemberIsStoredAsOneStepAndSavedAgain) {
    ASSERT_NE(text, nullptr);
    DoubleClick(*f.view, Over(text));
    ViewFixture::Settle();
    ASSERT_EQ(f.view->GetEditShape(), text);
    QPointer<CFOTextEdit> editor = dynamic_cast<CFOTextEdit*>(text->GetEditor());
    ASSERT_TRUE(editor);
    editor->SetWindowText(QStringLiteral("after"));
    ModelNotice(); // the editor stays open, its text kept
    ASSERT_EQ(f.view->GetEditShape(), text);
    ASSERT_TRUE(editor);
    Key(editor, Qt::Key_Return);
    ViewFixture::Settle();

    EXPECT_EQ(f.view->GetEditShape(), nullptr);
    EXPECT_EQ(text->GetCaption(), QStringLiteral("after"));
    EXPECT_EQ(f.model->GetUndoCount(), 1);
    // The record saved again holds the member's new text.
    CFODataModel reread;
    platform::Archive in(RecordBytes(*f.model));
    reread.Serialize(in);
    ASSERT_EQ(reread.GetShapes().GetCount(), 1);
    auto* readGroup = dynamic_cast<CFOGroupShape*>(reread.GetShapes().GetHead());
    ASSERT_NE(readGroup, nullptr);
    auto* readText = dynamic_cast<CFOStaticShape*>(static_cast<CFODrawShape*>(readGroup->GetMembers().GetHead()));
    ASSERT_NE(readText, nullptr);
    EXPECT_EQ(readText->GetCaption(), QStringLiteral("after"));

    ASSERT_TRUE(f.model->Undo());
    EXPECT_EQ(text->GetCaption(), QStringLiteral("before"));
}

TEST_F(GroupOnPage, EscKeepsTheTextTypedIntoAMember) {
    ASSERT_NE(text, nullptr);
    const Rect r = text->GetBoundRect();
    ASSERT_TRUE(f.view->StartTextEdit(text, Point(r.left + 10, r.top + 10)));
    QPointer<CFOTextEdit> editor = dynamic_cast<CFOTextEdit*>(text->GetEditor());
    ASSERT_TRUE(editor);
    editor->SetWindowText(QStringLiteral("typed"));
    Key(editor, Qt::Key_Escape);
    ViewFixture::Settle();
    EXPECT_EQ(text->GetCaption(), QStringLiteral("typed"));
    EXPECT_EQ(f.model->GetUndoCount(), 1);
}

TEST_F(GroupOnPage, AMemberStaysSelectedAndADragOfItIsOneUndoStep) {
    ASSERT_NE(rect, nullptr);
    ASSERT_NE(deep, nullptr);
    // At any depth: a member of the group's own member group too.
    for (CFODrawShape* member : {rect, deep}) {
        f.view->ClearSelection();
        ASSERT_TRUE(f.view->AddToSelection(member));
        ModelNotice();
        EXPECT_TRUE(f.view->GetSelection().Find(member)) << "a selected member stays selected";
    }

    // A click selects the member (its primary mark is part of the record), a drag then moves it.
    f.view->ClearSelection();
    const QPoint from = Over(rect);
    PointerGesture(*f.view).Drag({from});
    ASSERT_EQ(f.view->GetSelection().GetCount(), 1);
    EXPECT_EQ(f.view->GetSelection().GetHead(), rect);
    const QByteArray before = RecordBytes(*f.model);
    const Rect was = rect->GetBoundRect();
    PointerGesture(*f.view).Drag({from, from + QPoint(10, 5), from + QPoint(30, 20)});
    EXPECT_EQ(f.view->m_dragState, FODragState::Select);
    EXPECT_EQ(rect->GetBoundRect().left, was.left + 30);
    EXPECT_EQ(rect->GetBoundRect().top, was.top + 20);
    EXPECT_EQ(f.model->GetUndoCount(), 1);
    ASSERT_TRUE(f.model->Undo());
    EXPECT_EQ(rect->GetBoundRect(), was);
    EXPECT_EQ(RecordBytes(*f.model), before);
}

TEST_F(GroupOnPage, APointDragOnAMemberIsOneUndoStep) {
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(f.view->AddToSelection(line));
    f.view->ResetPrimarySelection();
    std::vector<Point> points;
    line->GetPointsArray(points);
    ASSERT_EQ(points.size(), 2u);
    const QByteArray before = RecordBytes(*f.model);
    const Point end = f.view->LogicalToDevice(points[1]);
    const QPoint at(end.x, end.y);
    PointerGesture(*f.view).Drag({at, at + QPoint(10, 5), at + QPoint(20, 10)});
    std::vector<Point> moved;
    line->GetPointsArray(moved);
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_EQ(moved[0], points[0]);
    EXPECT_EQ(moved[1], points[1] + Point(20, 10));
    EXPECT_EQ(f.model->GetUndoCount(), 1);
    ASSERT_TRUE(f.model->Undo());
    EXPECT_EQ(RecordBytes(*f.model), before);
}

// Ctrl on a selected member line's segment inserts a point there, Ctrl on its last point removes that point: each is
// one step after which the group's frame and hit area are the members' again, so a click where the removed segment
// was finds nothing; undo puts the point, the frame and the record back, redo takes them away again.
TEST_F(GroupOnPage, APointInsertedOrRemovedWithCtrlInAMemberLineRefitsItsGroup) {
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(f.view->AddToSelection(line));
    f.view->ResetPrimarySelection();
    std::vector<Point> points;
    line->GetPointsArray(points);
    ASSERT_EQ(points.size(), 2u);
    const auto ctrlClick = [&](const Point& logical) {
        const Point at = f.view->LogicalToDevice(logical);
        PointerGesture(*f.view).Drag({QPoint(at.x, at.y)}, Qt::ControlModifier);
        ViewFixture::Settle();
    };
    const Point middle((points[0].x + points[1].x) / 2, (points[0].y + points[1].y) / 2);
    ctrlClick(middle);
    ASSERT_EQ(line->GetPointCount(), 3);
    ASSERT_EQ(f.model->GetUndoCount(), 1);
    EXPECT_EQ(group->GetPointsBoundRect(), MembersBounds(*group));

    const Rect frame = group->GetPointsBoundRect();
    const QByteArray before = RecordBytes(*f.model);
    ctrlClick(points[1]);
    ASSERT_EQ(line->GetPointCount(), 2);
    ASSERT_EQ(f.model->GetUndoCount(), 2);
    EXPECT_EQ(group->GetPointsBoundRect(), MembersBounds(*group));
    EXPECT_LT(group->GetPointsBoundRect().right, frame.right);
    const Point gone((middle.x + points[1].x) / 2, (middle.y + points[1].y) / 2);
    EXPECT_EQ(f.model->FindShapeAt(gone.x, gone.y, 0), nullptr) << "the removed segment is hit no more";

    ASSERT_TRUE(f.model->Undo());
    EXPECT_EQ(line->GetPointCount(), 3);
    EXPECT_EQ(group->GetPointsBoundRect(), frame);
    EXPECT_EQ(RecordBytes(*f.model), before);
    EXPECT_EQ(f.model->FindShapeAt(gone.x, gone.y, 0), line);
    ASSERT_TRUE(f.model->Redo());
    EXPECT_EQ(group->GetPointsBoundRect(), MembersBounds(*group));
    EXPECT_EQ(f.model->FindShapeAt(gone.x, gone.y, 0), nullptr);
}

// A text member that grows with its text (auto-size) beyond the group's frame: the stored text's step fits the group
// to it, and so does its undo.
TEST_F(GroupOnPage, ATextMemberGrownByItsTextIsInsideItsGroupAgain) {
    ASSERT_NE(text, nullptr);
    const Rect frame = group->GetPointsBoundRect();
    const Rect r = text->GetBoundRect();
    ASSERT_TRUE(f.view->StartTextEdit(text, Point(r.left + 10, r.top + 10)));
    QPointer<CFOTextEdit> editor = dynamic_cast<CFOTextEdit*>(text->GetEditor());
    ASSERT_TRUE(editor);
    editor->SetWindowText(QStringLiteral("a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl\nm\nn"));
    ViewFixture::Settle();
    // While the text is typed: the box has grown and the group with it, so a click on the grown part (beside the
    // other members) finds the box.
    const Rect grown = text->GetBoundRect();
    ASSERT_GT(grown.bottom, frame.bottom) << "the text box grew out of the group's frame";
    EXPECT_EQ(group->GetPointsBoundRect(), MembersBounds(*group));
    EXPECT_EQ(f.model->FindShapeAt(225, (frame.bottom + grown.bottom) / 2, 0), text);
    Key(editor, Qt::Key_Escape);
    ViewFixture::Settle();
    ASSERT_EQ(f.model->GetUndoCount(), 1);
    ASSERT_GT(text->GetBoundRect().bottom, frame.bottom) << "the text box grew out of the group's frame";
    EXPECT_EQ(group->GetPointsBoundRect(), MembersBounds(*group));
    ASSERT_TRUE(f.model->Undo());
    EXPECT_EQ(group->GetPointsBoundRect(), MembersBounds(*group));
}

// A member moved out beyond its group's frame (dragged, or a member of a member group moved by the model's move step,
// as a press there takes the member group): every group holding it fits its members again, so a click at the member's
// new place finds it; undo and redo leave the frames fitting as well.
TEST_F(GroupOnPage, AMemberMovedOutOfItsGroupIsHitThereAndTheGroupsFitAgain) {
    ASSERT_NE(rect, nullptr);
    ASSERT_NE(deep, nullptr);
    ASSERT_NE(inner, nullptr);
    struct Case {
        CFODrawShape* member;
        std::vector<CFOGroupShape*> holders; // innermost first
        CFODrawShape* hit;                   // what a click there finds: the page group's member at the point
    };
    for (const Case& c : {Case{rect, {group}, rect}, Case{deep, {inner, group}, inner}}) {
        SCOPED_TRACE(c.member == rect ? "a member" : "a member of a member group");
        std::vector<Rect> frames;
        for (CFOGroupShape* holder : c.holders) {
            ASSERT_EQ(holder->GetPointsBoundRect(), MembersBounds(*holder));
            frames.push_back(holder->GetPointsBoundRect());
        }
        const Rect was = c.member->GetBoundRect();
        const Rect outer = group->GetBoundRect();

        f.view->ClearSelection();
        ASSERT_TRUE(f.view->AddToSelection(c.member));
        f.view->ResetPrimarySelection();
        const QByteArray before = RecordBytes(*f.model); // the member's primary mark is part of it
        if (c.member == rect) {
            const QPoint from = Over(c.member);
            PointerGesture(*f.view).Drag({from, from + QPoint(20, 100), from + QPoint(40, 250)});
        } else {
            CFOCompList moving;
            moving.AddTail(c.member);
            auto* action = new CFOMoveCompsAction(f.model.get(), moving, 40, 250);
            if (!f.model->Execute(action))
                delete action;
        }
        ViewFixture::Settle();
        ASSERT_EQ(f.model->GetUndoCount(), 1);
        const Rect moved = c.member->GetBoundRect();
        ASSERT_NE(moved, was);
        ASSERT_GT(moved.top, outer.bottom) << "the member left the group's old frame";

        for (CFOGroupShape* holder : c.holders) {
            EXPECT_EQ(holder->GetPointsBoundRect(), MembersBounds(*holder));
            EXPECT_TRUE(holder->GetPointsBoundRect().PtInRect(moved.CenterPoint()));
        }
        const Point centre = moved.CenterPoint();
        EXPECT_EQ(f.model->FindShapeAt(centre.x, centre.y, 0), c.hit) << "a click at the new place finds the member";

        ASSERT_TRUE(f.model->Undo());
        EXPECT_EQ(c.member->GetBoundRect(), was);
        for (size_t i = 0; i < c.holders.size(); ++i)
            EXPECT_EQ(c.holders[i]->GetPointsBoundRect(), frames[i]) << "undone: the frame fits the old places";
        EXPECT_EQ(RecordBytes(*f.model), before);
        EXPECT_EQ(f.model->FindShapeAt(centre.x, centre.y, 0), nullptr);

        ASSERT_TRUE(f.model->Redo());
        EXPECT_EQ(c.member->GetBoundRect(), moved);
        for (CFOGroupShape* holder : c.holders)
            EXPECT_EQ(holder->GetPointsBoundRect(), MembersBounds(*holder));
        ASSERT_TRUE(f.model->Undo());
        f.model->ClearUndoRedo();
    }
}

// Deleting a shape inside a group removes nothing: the removal takes only the page's own shapes, so nothing is
// recorded, and the member stays in its group and selected.
TEST_F(GroupOnPage, DeleteOfAMemberRemovesNothing) {
    ASSERT_NE(rect, nullptr);
    ASSERT_TRUE(f.view->AddToSelection(rect));
    const QByteArray before = RecordBytes(*f.model);
    CFOCompList list(10);
    list.AddTail(rect);
    f.view->DeleteShapes(list);
    ViewFixture::Settle();
    EXPECT_EQ(f.model->GetUndoCount(), 0);
    EXPECT_EQ(RecordBytes(*f.model), before);
    EXPECT_TRUE(group->Holds(rect));
    EXPECT_TRUE(f.view->GetSelection().Find(rect));
}

// How many holders the shape has on the page: the page's list and the member lists of its groups at any depth.
int Holders(const CFODataModel& model, const CFODrawShape* shape) {
    int n = 0;
    std::vector<const CFOCompList*> lists{&model.GetShapes()};
    while (!lists.empty()) {
        const CFOCompList* list = lists.back();
        lists.pop_back();
        for (CFOCompList::POSITION pos = list->GetHeadPosition(); pos;) {
            const auto* listed = static_cast<const CFODrawShape*>(list->GetNext(pos));
            n += listed == shape;
            if (const auto* g = dynamic_cast<const CFOGroupShape*>(listed))
                lists.push_back(&g->GetMembers());
        }
    }
    return n;
}

// A group of two rectangles and an ellipse beside it, pasted: a click on one rectangle of the group and a Shift+click
// on the ellipse select the member and the page's shape; Delete takes only the ellipse off the page, and its undo
// must bring back only the ellipse. Before, the undo put the member on the page as well: drawn and moved twice, and
// its record (one shape with two holders) not read back.
TEST(GroupMemberDelete, UndoOfADeleteOfAMemberAndAShapeGivesEveryShapeOneHolder) {
    ViewFixture f(800, 600);
    {
        auto* first = new CFORectShape;
        first->Create(Rect(100, 100, 200, 160), QString());
        auto* second = new CFORectShape;
        second->Create(Rect(250, 100, 350, 160), QString());
        auto* ellipse = new CFOEllipseShape;
        ellipse->Create(Rect(100, 250, 200, 330), QString());
        auto* group = new CFOGroupShape;
        group->AddMember(first);
        group->AddMember(second);
        CFOCompList list;
        list.AddTail(group);
        list.AddTail(ellipse);
        PasteOnly(f, FOWriteShapeRecord(list));
    }
    ASSERT_EQ(f.model->GetShapes().GetCount(), 2);
    auto* group = dynamic_cast<CFOGroupShape*>(f.model->GetShapes().GetHead());
    auto* ellipse = dynamic_cast<CFOEllipseShape*>(f.model->GetShapes().GetTail());
    ASSERT_NE(group, nullptr);
    ASSERT_NE(ellipse, nullptr);
    ASSERT_EQ(group->GetMemberCount(), 2);
    CFODrawShape* rect = static_cast<CFODrawShape*>(group->GetMembers().GetHead());
    CFODrawShape* other = static_cast<CFODrawShape*>(group->GetMembers().GetTail());
    const CFODrawShape* shapes[] = {group, rect, other, ellipse};
    const auto expectHolders = [&](const char* when, int ellipseHolders) {
        SCOPED_TRACE(when);
        for (const CFODrawShape* shape : shapes)
            EXPECT_EQ(Holders(*f.model, shape), shape == ellipse ? ellipseHolders : 1) << shape;
        EXPECT_TRUE(group->Holds(rect));
        EXPECT_TRUE(group->Holds(other));
        EXPECT_EQ(f.model->GetShapeIndex(group), 0);
        EXPECT_EQ(f.model->GetShapeIndex(ellipse), ellipseHolders ? 1 : -1) << "the ellipse back at its place";
    };
    const QPoint rectAt = [&] {
        const Point c = f.view->LogicalToDevice(rect->GetBoundRect().CenterPoint());
        return QPoint(c.x, c.y);
    }();
    const QPoint ellipseAt = [&] {
        const Point c = f.view->LogicalToDevice(ellipse->GetBoundRect().CenterPoint());
        return QPoint(c.x, c.y);
    }();

    PointerGesture(*f.view).Drag({rectAt});
    PointerGesture(*f.view).Drag({ellipseAt}, Qt::ShiftModifier);
    ViewFixture::Settle();
    ASSERT_EQ(f.view->GetSelection().GetCount(), 2);
    ASSERT_TRUE(f.view->GetSelection().Find(rect));
    ASSERT_TRUE(f.view->GetSelection().Find(ellipse));
    QWidget* keys = f.view->viewport();
    Key(keys, Qt::Key_Delete);
    ViewFixture::Settle();
    ASSERT_EQ(f.model->GetUndoCount(), 1);
    expectHolders("deleted", 0);
    Key(keys, Qt::Key_Z, Qt::ControlModifier);
    ViewFixture::Settle();
    expectHolders("undone", 1);
    Key(keys, Qt::Key_Y, Qt::ControlModifier);
    ViewFixture::Settle();
    expectHolders("redone", 0);
    Key(keys, Qt::Key_Z, Qt::ControlModifier);
    ViewFixture::Settle();
    expectHolders("undone again", 1);
    EXPECT_EQ(f.model->GetUndoCount(), 0);

    // The rectangle moves once per press.
    f.view->ClearSelection();
    PointerGesture(*f.view).Drag({rectAt});
    ViewFixture::Settle();
    ASSERT_EQ(f.view->GetSelection().GetCount(), 1);
    const Rect was = rect->GetBoundRect();
    for (int i = 0; i < 20; ++i)
        Key(keys, Qt::Key_Right);
    ViewFixture::Settle();
    EXPECT_EQ(rect->GetBoundRect().left, was.left + 20);

    // Everything copied pastes again.
    Key(keys, Qt::Key_A, Qt::ControlModifier);
    Key(keys, Qt::Key_C, Qt::ControlModifier);
    Key(keys, Qt::Key_V, Qt::ControlModifier);
    ViewFixture::Settle();
    EXPECT_TRUE(f.view->messages.empty()) << f.view->messages.front().toStdString();
    EXPECT_EQ(f.model->GetShapes().GetCount(), 4);
    QGuiApplication::clipboard()->clear();
}

// A group of two rectangles and a group of one more rectangle, beside an ellipse, pasted: every way a shape enters the
// selection, and the selection never holds a shape together with a group that holds it (at any depth), which would
// move the shape twice per arrow press and make a copy that no paste reads. A plain click on a member selects the
// member alone; Shift or Ctrl with a click on a member of a selected group acts on that group, as on any selected
// shape (Shift takes it out, Ctrl gives it the primary mark); a group that enters the selection takes the place of
// its selected members, and a shape held by a selected group does not enter beside it.
class GroupSelection : public ::testing::Test {
protected:
    enum Name { G, R1, R2, Inner, Deep, E, NameCount };

    GroupSelection() : f(800, 600) {
        auto* first = new CFORectShape;
        first->Create(Rect(100, 100, 200, 160), QString());
        auto* second = new CFORectShape;
        second->Create(Rect(250, 100, 350, 160), QString());
        auto* deepest = new CFORectShape;
        deepest->Create(Rect(400, 100, 500, 160), QString());
        auto* innerGroup = new CFOGroupShape;
        innerGroup->AddMember(deepest);
        auto* group = new CFOGroupShape;
        group->AddMember(first);
        group->AddMember(second);
        group->AddMember(innerGroup);
        auto* ellipse = new CFOEllipseShape;
        ellipse->Create(Rect(600, 100, 700, 180), QString());
        CFOCompList list;
        list.AddTail(group);
        list.AddTail(ellipse);
        PasteOnly(f, FOWriteShapeRecord(list));

        const CFODataModel::ShapeList& page = f.model->GetShapes();
        EXPECT_EQ(page.GetCount(), 2);
        auto* g = dynamic_cast<CFOGroupShape*>(page.GetHead());
        EXPECT_NE(g, nullptr);
        if (!g || g->GetMemberCount() != 3)
            return;
        CFOCompList::POSITION pos = g->GetMembers().GetHeadPosition();
        shapes[G] = g;
        shapes[R1] = static_cast<CFODrawShape*>(g->GetMembers().GetNext(pos));
        shapes[R2] = static_cast<CFODrawShape*>(g->GetMembers().GetNext(pos));
        auto* inner = dynamic_cast<CFOGroupShape*>(static_cast<CFODrawShape*>(g->GetMembers().GetNext(pos)));
        shapes[Inner] = inner;
        shapes[Deep] = inner ? static_cast<CFODrawShape*>(inner->GetMembers().GetHead()) : nullptr;
        shapes[E] = page.GetTail();
    }

    QPoint Over(Name name) const {
        const Point at = f.view->LogicalToDevice(shapes[name]->GetBoundRect().CenterPoint());
        return QPoint(at.x, at.y);
    }

    void RightPress(Name name, Qt::KeyboardModifiers mods) {
        QWidget* w = f.view->viewport();
        const QPoint at = Over(name);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::RightButton,
                          Qt::RightButton, mods);
        QApplication::sendEvent(w, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::RightButton,
                            Qt::NoButton, mods);
        QApplication::sendEvent(w, &release);
    }

    // A new width for the selection's lines as one step, as the viewer's pen settings make it (a group passes it on
    // to its members, so the step lists the members and the group).
    void WidenSelection() {
        CFOMultiShapePropAction* action = f.model->CreatePropertyAction();
        ASSERT_NE(action, nullptr);
        if (action->AddShapesIntProperty(f.view->GetSelection(), 7, FOProp::LineWidth) == 0 ||
            !f.model->Execute(action))
            delete action;
    }

    // The names of the selected shapes, "?" for a shape of none (a pasted one).
    std::multiset<std::string> Selected() const {
        static const char* const names[] = {"G", "R1", "R2", "Inner", "Deep", "E"};
        std::multiset<std::string> out;
        const CFOCompList& selection = f.view->GetSelection();
        for (CFOCompList::POSITION pos = selection.GetHeadPosition(); pos;) {
            const FOIUnknown* shape = selection.GetNext(pos);
            std::string name = "?";
            for (int i = 0; i < NameCount; ++i)
                if (shapes[i] == shape)
                    name = names[i];
            out.insert(name);
        }
        return out;
    }

    // No selected shape is held by another selected one.
    void ExpectNoShapeWithItsGroup() const {
        const CFOCompList& selection = f.view->GetSelection();
        for (CFOCompList::POSITION a = selection.GetHeadPosition(); a;) {
            const auto* group = dynamic_cast<const CFOGroupShape*>(selection.GetNext(a));
            if (!group)
                continue;
            for (CFOCompList::POSITION b = selection.GetHeadPosition(); b;) {
                const auto* shape = static_cast<const CFODrawShape*>(selection.GetNext(b));
                EXPECT_FALSE(group->Holds(shape)) << "a shape selected beside a group holding it";
            }
        }
    }

    ViewFixture f;
    CFODrawShape* shapes[NameCount] = {};
};

TEST_F(GroupSelection, NeverHoldsAShapeWithAGroupThatHoldsIt) {
    ASSERT_NE(shapes[Deep], nullptr);
    QWidget* keys = f.view->viewport();
    using Step = std::function<void()>;
    const Step selectAll = [keys] { Key(keys, Qt::Key_A, Qt::ControlModifier); };
    const auto click = [this](Name name, Qt::KeyboardModifiers mods = Qt::NoModifier) -> Step {
        return [this, name, mods] { PointerGesture(*f.view).Drag({Over(name)}, mods); };
    };
    const auto right = [this](Name name, Qt::KeyboardModifiers mods) -> Step {
        return [this, name, mods] { RightPress(name, mods); };
    };
    // A band from above left of every shape to below right of the group (and of the ellipse with bAll). It passes a
    // point of its own on the way: a move to where the pointer already is would be no move.
    const auto band = [this](bool bAll, Qt::KeyboardModifiers mods) -> Step {
        return [this, bAll, mods] {
            const Point from = f.view->LogicalToDevice(Point(80, 80));
            const Point to = f.view->LogicalToDevice(Point(bAll ? 720 : 520, 200));
            const QPoint start(from.x, from.y);
            PointerGesture(*f.view).Drag({start, start + QPoint(5, 5), QPoint(to.x, to.y)}, mods);
        };
    };
    const auto add = [this](Name name) -> Step { return [this, name] { f.view->AddToSelection(shapes[name]); }; };
    const auto lock = [this](Name name) -> Step { return [this, name] { SetFlag(shapes[name], FOProp::Locked); }; };
    const auto key = [keys](int k) -> Step { return [keys, k] { Key(keys, k, Qt::ControlModifier); }; };
    const Step widen = [this] { WidenSelection(); };
    const Step arm = [this] { f.view->m_dragState = FOToolState::RectReady; };
    const Step copy = key(Qt::Key_C), paste = key(Qt::Key_V), undo = key(Qt::Key_Z), redo = key(Qt::Key_Y);
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier;

    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::multiset<std::string> selected;
        Name primary; // NameCount: not checked
    };
    const Case cases[] = {
        {"Select All", {selectAll}, {"G", "E"}, NameCount},
        {"a click on a member selects it alone", {selectAll, click(R1)}, {"R1"}, R1},
        {"Shift+click on a member takes its group out", {selectAll, click(R1, shift)}, {"E"}, E},
        {"Ctrl+click on a member marks its group", {selectAll, click(R1, ctrl)}, {"G", "E"}, G},
        {"Shift+click in a member group takes the group out", {selectAll, click(Deep, shift)}, {"E"}, E},
        {"Ctrl+click in a member group marks the group", {selectAll, click(Deep, ctrl)}, {"G", "E"}, G},
        {"band, then Shift+click on a member", {band(true, {}), click(R2, shift)}, {"E"}, E},
        {"Ctrl band, then Ctrl+click on a member", {band(true, ctrl), click(R2, ctrl)}, {"G", "E"}, G},
        {"Shift+click on a member of the group selected alone", {add(G), click(R1, shift)}, {"G"}, NameCount},
        {"Shift+click on another member of its group", {click(R1), click(R2, shift)}, {"R1", "R2"}, R2},
        {"Shift+click on a locked member adds its group", {click(R1), lock(R2), click(R2, shift)}, {"G"}, G},
        {"Ctrl+click on a locked member adds its group", {click(R1), lock(R2), click(R2, ctrl)}, {"G"}, G},
        {"Shift+click on a member with a drawing tool armed", {selectAll, arm, click(R1, shift)}, {"E"}, E},
        {"Shift+click on a member group holding a selected one", {add(Deep), click(Deep, shift)}, {"Inner"}, Inner},
        {"Shift band over a selected member", {click(R1), band(false, shift)}, {"G"}, G},
        {"Ctrl band over a selected member", {click(R1), band(false, ctrl)}, {"G"}, G},
        {"right press on a member", {selectAll, right(R1, {})}, {"R1"}, R1},
        {"Shift right press on a member", {selectAll, right(R1, shift)}, {"G", "E"}, NameCount},
        {"Ctrl right press on a member", {selectAll, right(R1, ctrl)}, {"G", "E"}, G},
        {"a member after its group", {add(G), add(R1)}, {"G"}, NameCount},
        {"a member of a member group after the group", {add(G), add(Deep)}, {"G"}, NameCount},
        {"a group after its member", {add(R1), add(E), add(G)}, {"G", "E"}, NameCount},
        {"a group after a member of its member group", {add(Deep), add(G)}, {"G"}, NameCount},
        {"a member group after its member", {add(Deep), add(Inner)}, {"Inner"}, NameCount},
        {"a member group's member after it", {add(Inner), add(Deep)}, {"Inner"}, NameCount},
        {"a new width for the selection", {selectAll, widen}, {"G", "E"}, NameCount},
        {"its undo", {selectAll, widen, undo}, {"G", "E"}, NameCount},
        {"its redo", {selectAll, widen, undo, redo}, {"G", "E"}, NameCount},
        {"a paste of what was selected", {selectAll, click(R1, ctrl), copy, paste}, {"?", "?"}, NameCount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.view->ClearSelection();
        f.view->ResetTool();
        for (size_t i = 0; i < c.steps.size(); ++i) {
            c.steps[i]();
            ViewFixture::Settle();
            SCOPED_TRACE(i);
            ExpectNoShapeWithItsGroup();
        }
        EXPECT_EQ(Selected(), c.selected);
        if (c.primary != NameCount) {
            EXPECT_EQ(f.view->GetPrimarySelection(), shapes[c.primary]);
        }
        EXPECT_TRUE(f.view->messages.empty()) << f.view->messages.front().toStdString();
        f.view->messages.clear();
        // Back to the pasted page: nothing locked, nothing pasted, nothing to undo.
        while (f.model->GetUndoCount() > 0 && f.model->Undo()) {
        }
        f.model->ClearUndoRedo();
        for (CFODrawShape* shape : shapes)
            SetFlag(shape, FOProp::Locked, false);
        QGuiApplication::clipboard()->clear();
    }
}

// What the selection of a shape beside its group did: Select All, then Shift or Ctrl with a click on a rectangle of the
// group. Each arrow press moves every shape by one unit at most (the member with its group), and the copy pastes.
TEST_F(GroupSelection, ArrowsMoveEveryShapeOnceAndTheCopyPastes) {
    ASSERT_NE(shapes[Deep], nullptr);
    QWidget* keys = f.view->viewport();
    for (Qt::KeyboardModifiers mods : {Qt::ShiftModifier, Qt::ControlModifier}) {
        SCOPED_TRACE(mods == Qt::ShiftModifier ? "Shift" : "Ctrl");
        Key(keys, Qt::Key_A, Qt::ControlModifier);
        ViewFixture::Settle(); // the shortcut's command is posted
        PointerGesture(*f.view).Drag({Over(R1)}, mods);
        ViewFixture::Settle();
        const int selected = f.view->GetSelection().GetCount();
        Rect was[NameCount];
        for (int i = 0; i < NameCount; ++i)
            was[i] = shapes[i]->GetBoundRect();
        for (int i = 0; i < 10; ++i)
            Key(keys, Qt::Key_Right);
        ViewFixture::Settle();
        const int groupMoved = shapes[G]->GetBoundRect().left - was[G].left;
        for (int i = 0; i < NameCount; ++i) {
            const int moved = shapes[i]->GetBoundRect().left - was[i].left;
            EXPECT_TRUE(moved == 0 || moved == 10) << i << " moved " << moved;
            if (i != E) {
                EXPECT_EQ(moved, groupMoved) << i << ": a member moves with its group";
            }
        }

        Key(keys, Qt::Key_C, Qt::ControlModifier);
        ViewFixture::Settle();
        Key(keys, Qt::Key_V, Qt::ControlModifier);
        ViewFixture::Settle();
        EXPECT_TRUE(f.view->messages.empty()) << f.view->messages.front().toStdString();
        EXPECT_EQ(f.model->GetShapes().GetCount(), 2 + selected);
        f.view->messages.clear();
        while (f.model->GetUndoCount() > 0 && f.model->Undo()) {
        }
        f.model->ClearUndoRedo();
        QGuiApplication::clipboard()->clear();
    }
}

} // namespace
