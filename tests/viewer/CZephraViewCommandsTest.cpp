// The viewer view's own rules on top of the canvas, offscreen inside its frame: the text format commands of the Font
// bar (one undo step each, bold toggling 700/500), the font boxes, a drawn shape re-arming the saved tool, the text
// tool opening the editor at once and re-arming after the edit, the double click back to 100 %, the right click that
// keeps the tool, the right click in the edited text box that opens the box's menu, the context menu's commands and
// the shortcut-keys text.
#include "viewer/CZephraView.h"

#include "annotation/canvas/CFOTextEdit.h"
#include "annotation/canvas/FOCanvasIds.h"
#include "annotation/canvas/FOToolStates.h"
#include "annotation/model/CFODataModel.h"
#include "annotation/model/FOShapeTypes.h"
#include "annotation/shapes/CFORectShape.h"
#include "annotation/shapes/CFORoundRectShape.h"
#include "annotation/shapes/CFOStaticShape.h"
#include "annotation/shapes/FOPropertyIds.h"
#include "annotation/shapes/FOPropertyTable.h"
#include "annotation/shapes/FO_VALUE.h"
#include "platform/FixedScreenSource.h"
#include "shared/CCaptureTarget.h"
#include "shared/CFAppAssist.h"
#include "shared/COptions.h"
#include "support/ProcessStateTest.h"
#include "support/WaitUntil.h"
#include "canvas/PointerGesture.h"
#include "viewer/CCoreAssist.h"
#include "viewer/CExtDataManager.h"
#include "viewer/CMainFrame.h"
#include "viewer/OTextShape.h"
#include "viewer/CTKFloatCommandBars.h"
#include "viewer/CZephraDoc.h"
#include "viewer/ViewerClasses.h"
#include "viewer/ViewerCommandIds.h"
#include "viewer/ViewerTools.h"

#include <QApplication>
#include <QFontComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace {

using platform::MonitorInfo;
using platform::Point;
using platform::Rect;

const MonitorInfo kSource{601, Rect(0, 0, 1280, 1024), Rect(0, 0, 1280, 994), true};
const MonitorInfo kAudience{602, Rect(1280, 0, 2304, 768), Rect(1280, 0, 2304, 768), false};

int IntProp(CFODrawShape* shape, int id) {
    FO_VALUE value;
    EXPECT_TRUE(shape->GetPropValue(value, id));
    return value.m_nType == FOValueKind::Bool ? value.m_bValue : value.m_nValue;
}

// A rectangle whose drag outline fails to draw while fail is set.
class TrackingFailsShape final : public CFORectShape {
public:
    void DrawTracking(platform::DeviceContext* pDC) override {
        if (fail)
            throw std::runtime_error("lost track");
        CFORectShape::DrawTracking(pDC);
    }
    bool fail = false;
};

// The process's logger while it lives: the catch convention's reports go to stderr.
class StderrLogger final : public CFAppAssist {
public:
    QString GetProductName() const override { return QStringLiteral("ViewCommandsTest"); }
    bool bGetAllConfigs() override { return true; }
};

class ZephraViewCommandsTest : public test::ProcessStateTest {
protected:
    static void SetUpTestSuite() { RegisterViewerClasses(); }
    void SetUp() override {
        platform::ScreenSource::Install(&screens);
        ASSERT_TRUE(target.SetMonitors(kSource.handle, kAudience.handle));
        ASSERT_TRUE(doc.OnNewDocument());
        frame = std::make_unique<CMainFrame>(target);
        ZephraViewServices services;
        services.pTarget = &target;
        services.pOptions = &options;
        services.onAnnotationCleared = [this] { ++counterResets; };
        view = new CZephraView(std::move(services));
        frame->SetView(view);
        view->SetCurrentModel(doc.GetDataManager()->GetCurrentModel());
        view->OnInitialUpdate();
        frame->ShowPresenting();
        ASSERT_TRUE(test::WaitUntil([&] { return view->windowHandle() || frame->windowHandle(); }));
        model = view->GetCurrentModel();
        ASSERT_NE(model, nullptr);
    }
    void TearDown() override {
        frame.reset();
        platform::ScreenSource::Install(nullptr);
    }
    // A text box of the model, selected.
    CFOStaticShape* AddSelectedText(const Rect& rect) {
        CFODrawShape* shape = model->DoCreateShapeByType(FOShapeType::Static, rect, QString(), nullptr);
        auto* text = dynamic_cast<CFOStaticShape*>(shape);
        EXPECT_NE(text, nullptr);
        EXPECT_TRUE(model->AddShape(shape));
        shape->Release();
        view->AddToSelection(shape);
        return text;
    }
    bool Checked(int id) { return view->GetCommandRouter().Query(id).checked; }

    platform::FixedScreenSource screens{{kSource, kAudience}};
    CCaptureTarget target;
    COptions options;
    CZephraDoc doc;
    std::unique_ptr<CMainFrame> frame;
    CZephraView* view = nullptr; // owned by the frame
    CFODataModel* model = nullptr;
    int counterResets = 0;
};

TEST_F(ZephraViewCommandsTest, TextFormatCommandsChangeTheSelectionAsOneStepEach) {
    CFOCommandRouter& router = view->GetCommandRouter();
    // Nothing selected: nothing changes, nothing is checked.
    const int steps = model->GetUndoCount();
    ASSERT_TRUE(router.Dispatch(ViewerCmd::Bold));
    EXPECT_EQ(model->GetUndoCount(), steps);
    EXPECT_FALSE(Checked(ViewerCmd::AlignLeft));

    CFOStaticShape* a = AddSelectedText(Rect(10, 10, 200, 60));
    CFOStaticShape* b = AddSelectedText(Rect(10, 100, 200, 160));
    a->SetPropValue(FOProp::FontWeight, FOIntValue(500));
    ASSERT_EQ(IntProp(a, FOProp::FontWeight), 500);
    const int before = model->GetUndoCount();
    router.Dispatch(ViewerCmd::Bold);
    EXPECT_EQ(IntProp(a, FOProp::FontWeight), 700);
    EXPECT_EQ(IntProp(b, FOProp::FontWeight), 700);
    EXPECT_EQ(model->GetUndoCount(), before + 1);
    EXPECT_TRUE(Checked(ViewerCmd::Bold));
    router.Dispatch(ViewerCmd::Bold);
    EXPECT_EQ(IntProp(a, FOProp::FontWeight), 500) << "not bold any more is 500";
    EXPECT_FALSE(Checked(ViewerCmd::Bold));

    for (const int id : {ViewerCmd::Italic, ViewerCmd::Underline}) {
        const int prop = id == ViewerCmd::Italic ? FOProp::FontItalic : FOProp::FontUnderline;
        const int was = IntProp(a, prop);
        router.Dispatch(id);
        EXPECT_EQ(IntProp(b, prop), !was) << id;
        EXPECT_EQ(Checked(id), !was) << id;
    }
    for (const int id : {ViewerCmd::AlignRight, ViewerCmd::AlignCenter, ViewerCmd::AlignLeft}) {
        router.Dispatch(id);
        EXPECT_EQ(IntProp(b, FOProp::HorzAlign), id - ViewerCmd::AlignLeft);
        EXPECT_TRUE(Checked(id));
    }
    // Undo takes back the last step only.
    model->Undo();
    EXPECT_EQ(IntProp(a, FOProp::HorzAlign), 1);
}

TEST_F(ZephraViewCommandsTest, FontBoxesSetTheOptionsAndTheSelectedShapes) {
    CFOStaticShape* a = AddSelectedText(Rect(10, 10, 200, 60));
    CFOStaticShape* b = AddSelectedText(Rect(10, 100, 200, 160));
    view->OnFontSizeChanged(14 * 20);
    EXPECT_EQ(IntProp(a, FOProp::FontPointSize), 14);
    EXPECT_EQ(IntProp(b, FOProp::FontPointSize), 14);
    EXPECT_EQ(options.m_nTextSize, 14);
    const int steps = model->GetUndoCount();
    view->OnFontSizeChanged(0);
    EXPECT_EQ(IntProp(a, FOProp::FontPointSize), 14);
    EXPECT_EQ(model->GetUndoCount(), steps);

    view->OnFontNameChanged(QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(a->GetFaceName(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(options.m_strFontName, QStringLiteral("DejaVu Serif"));
    QString face;
    int height = 0;
    ASSERT_TRUE(view->GetSelectionCharFormat(face, height));
    EXPECT_EQ(face, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(height, 280);

    // The frame hidden: the face option still follows the box, the shapes do not.
    frame->hide();
    view->OnFontNameChanged(QStringLiteral("DejaVu Sans"));
    view->OnFontSizeChanged(20 * 20);
    EXPECT_EQ(options.m_strFontName, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(a->GetFaceName(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(IntProp(a, FOProp::FontPointSize), 14);
}

TEST_F(ZephraViewCommandsTest, DrawnShapeReArmsTheSavedToolUnselectedOtherReleasesLeaveTheState) {
    view->m_savedTool = {30, 15, false, 28293};
    for (const int drag : {11, 12, 16, 17, 27, 35, 78}) {
        AddSelectedText(Rect(10, 10, 100, 60));
        view->m_shapeType = 0;
        view->m_dragState = 0;
        view->AfterLButtonUp(0, Point(50, 50), drag, 30);
        EXPECT_EQ(view->m_shapeType, 30) << drag;
        EXPECT_EQ(view->m_dragState, 15) << drag;
        EXPECT_EQ(view->GetSelection().GetCount(), 0) << drag;
    }
    for (const int drag : {9, 58, 8, 26, 39, 40}) {
        AddSelectedText(Rect(10, 10, 100, 60));
        view->m_shapeType = 0;
        view->m_dragState = 0;
        view->AfterLButtonUp(0, Point(50, 50), drag, 30);
        EXPECT_EQ(view->m_shapeType, 0) << drag;
        EXPECT_EQ(view->GetSelection().GetCount(), 1) << drag;
        view->ClearSelection();
    }
    // Without a saved tool a drawn shape ends in select mode.
    view->m_savedTool = {};
    view->m_shapeType = 30;
    view->AfterLButtonUp(0, Point(50, 50), 16, 30);
    EXPECT_EQ(view->m_shapeType, 0);
    EXPECT_EQ(view->m_dragState, 0);
}

TEST_F(ZephraViewCommandsTest, MoveOrPointDragThatAShapeTookFromAnArmedToolArmsItAgain) {
    // The release rule: a move (59) or point drag (61) re-arms the saved tool only when the press was taken from it.
    view->m_savedTool = {30, 15, false, 28293};
    struct Case {
        int drag;
        bool taken;
        bool rearmed;
    };
    for (const Case c : {Case{59, true, true}, Case{61, true, true}, Case{59, false, false}, Case{61, false, false}}) {
        AddSelectedText(Rect(10, 10, 100, 60));
        view->m_shapeType = 0;
        view->m_dragState = 0;
        view->m_pressTaken = c.taken;
        view->AfterLButtonUp(0, Point(50, 50), c.drag, 0);
        EXPECT_EQ(view->m_shapeType, c.rearmed ? 30 : 0) << c.drag << " " << c.taken;
        EXPECT_EQ(view->GetSelection().GetCount(), c.rearmed ? 0 : 1) << c.drag << " " << c.taken;
        view->ClearSelection();
    }

    // With the pointer and the draw-over option off: a shape dragged away while the rectangle tool is armed moves, and
    // the tool is armed again; the same drag in select mode leaves select mode and the shape selected.
    options.m_bDrawOverShapes = 0;
    auto* shape = new CFORectShape;
    shape->Create(Rect(100, 100, 200, 160), QString());
    ASSERT_TRUE(model->AddShape(shape));
    for (const bool armed : {true, false}) {
        SCOPED_TRACE(armed ? "rectangle armed" : "select mode");
        if (armed)
            ASSERT_TRUE(view->SelectDrawingTool(ViewerTool::Rectangle));
        else
            view->OnSelectMode();
        const Rect before = shape->GetBoundRect();
        const int shapes = model->GetShapes().GetCount();
        const Point centre =
            view->LogicalToDevice(Point((before.left + before.right) / 2, (before.top + before.bottom) / 2));
        const QPoint from(centre.x, centre.y);
        PointerGesture(*view).Drag({from, from + QPoint(30, 20), from + QPoint(60, 40)});
        EXPECT_EQ(shape->GetBoundRect().left, before.left + 60) << "moved";
        EXPECT_EQ(model->GetShapes().GetCount(), shapes) << "no rectangle drawn";
        if (armed) {
            EXPECT_EQ(view->m_shapeType, view->GetSavedToolState().shapeType);
            EXPECT_EQ(view->m_dragState, FOToolState::RectReady);
            EXPECT_EQ(view->GetSelection().GetCount(), 0);
        } else {
            EXPECT_EQ(view->m_shapeType, 0);
            EXPECT_EQ(view->m_dragState, FODragState::Select);
            EXPECT_EQ(view->GetSelection().GetCount(), 1);
        }
    }
}

// A drag that starts inside a hollow rectangle (whose inside is its second hit area), for each tool and the
// draw-over option on and off. On, every drawing tool draws its shape there and leaves the rectangle; off, the tools
// that test the shapes first move it, the pen and the brush draw. Select mode moves it and the eraser takes it away,
// whatever the option says.
TEST_F(ZephraViewCommandsTest, DrawOverOptionDecidesWhetherAnArmedToolDrawsInsideAShapeOrMovesIt) {
    enum Outcome { Draws, Moves, Erases };
    constexpr int kSelect = -1, kEraser = -2;
    struct Case {
        int tool;
        Outcome on, off;
    };
    const Case cases[] = {
        {ViewerTool::Line, Draws, Moves},         {ViewerTool::Polyline, Draws, Moves},
        {ViewerTool::Pen, Draws, Draws},          {ViewerTool::Text, Draws, Moves},
        {ViewerTool::Rectangle, Draws, Moves},    {ViewerTool::Ellipse, Draws, Moves},
        {ViewerTool::SolidRectangle, Draws, Moves}, {ViewerTool::SolidEllipse, Draws, Moves},
        {ViewerTool::Brush, Draws, Draws},        {ViewerTool::Marker, Draws, Moves},
        {kSelect, Moves, Moves},                  {kEraser, Erases, Erases},
    };
    const Rect frame(100, 100, 260, 220);
    for (const Case& c : cases) {
        for (const bool on : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "tool " << c.tool << (on ? ", option on" : ", option off"));
            if (view->GetEditShape())
                view->EndTextEdit(0, 0, 0);
            view->ClearAllAnnotation();
            auto* rectangle = new CFORectShape;
            rectangle->Create(frame, QString());
            ASSERT_TRUE(model->AddShape(rectangle));
            options.m_bDrawOverShapes = on ? 1 : 0;
            if (c.tool == kSelect)
                view->OnSelectMode();
            else if (c.tool == kEraser)
                view->OnEraser();
            else
                ASSERT_TRUE(view->SelectDrawingTool(c.tool));
            const int armed = view->m_dragState;
            const Point inside = view->LogicalToDevice(Point(150, 150));
            const QPoint from(inside.x, inside.y);
            PointerGesture mouse(*view);
            mouse.Drag({from, from + QPoint(30, 20), from + QPoint(60, 40)});
            if (c.tool == ViewerTool::Polyline && view->m_dragState == FOToolState::PolylineAdding) {
                // The second point, then the double click that ends the polyline.
                const QPoint end = from + QPoint(60, 40);
                mouse.Press(end);
                mouse.Release(end);
                view->OnLButtonDblClk(0, Point(end.x(), end.y()));
            }
            // The text box opened at the press takes the typing until its edit ends; the end arms Text again.
            if (view->GetEditShape())
                view->EndTextEdit(1, 0, 0);
            const Outcome expected = on ? c.on : c.off;
            const bool erased = model->GetShapes().Find(rectangle) == nullptr;
            ASSERT_EQ(erased, expected == Erases);
            if (erased)
                continue;
            const Rect now = rectangle->GetBoundRect();
            if (expected == Moves) {
                EXPECT_EQ(now.left, frame.left + 60) << "moved";
                EXPECT_EQ(now.top, frame.top + 40);
                EXPECT_EQ(model->GetShapes().GetCount(), 1) << "nothing drawn";
            } else {
                EXPECT_EQ(now, frame) << "the rectangle stays";
                EXPECT_EQ(model->GetShapes().GetCount(), 2) << "the tool's shape drawn";
                EXPECT_EQ(view->m_dragState, armed) << "the tool stays armed";
                // The new shape is not left selected, but for the ended polyline and the text box just edited.
                const bool keepsSelected = c.tool == ViewerTool::Polyline || c.tool == ViewerTool::Text;
                EXPECT_EQ(view->GetSelection().GetCount(), keepsSelected ? 1 : 0);
            }
        }
    }
}

// Drawing over shapes leaves what a selected shape shows to the pointer: its handle resizes it; with a drawing tool
// armed the pointer over its body shows the drawing cursor with the option on and the move cursor off.
TEST_F(ZephraViewCommandsTest, DrawOverOptionLeavesTheHandlesOfTheSelectedShape) {
    auto* rectangle = new CFORectShape;
    rectangle->Create(Rect(100, 100, 260, 220), QString());
    ASSERT_TRUE(model->AddShape(rectangle));
    options.m_bDrawOverShapes = 1;
    ASSERT_TRUE(view->SelectDrawingTool(ViewerTool::Rectangle));
    view->AddToSelection(rectangle);
    const Point corner = view->LogicalToDevice(Point(260, 220));
    const QPoint handle(corner.x, corner.y);
    PointerGesture mouse(*view);
    mouse.Move(handle - QPoint(1, 1));
    mouse.Move(handle);
    mouse.Drag({handle, handle + QPoint(20, 10), handle + QPoint(40, 20)});
    const Rect resized = rectangle->GetBoundRect();
    EXPECT_EQ(resized.left, 100);
    EXPECT_GT(resized.right, 260) << "the handle resized it";
    EXPECT_EQ(model->GetShapes().GetCount(), 1) << "nothing drawn";

    const Point centre = view->LogicalToDevice(Point(180, 160));
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "option on" : "option off");
        options.m_bDrawOverShapes = on ? 1 : 0;
        ASSERT_TRUE(view->SelectDrawingTool(ViewerTool::Rectangle));
        mouse.Move(QPoint(centre.x, centre.y) + QPoint(on ? 1 : 2, 0));
        mouse.Move(QPoint(centre.x, centre.y));
        EXPECT_EQ(view->GetCursorId(), on ? view->GetDrawingCursor() : FOCursorId::MoveShape);
    }
}

// A press that the selected shape's handle, point or anchor takes from an armed drawing tool edits the shape and
// leaves the tool armed, with the draw-over option on and off, for every tool whose press looks at the shapes first
// (the pen and the brush always draw): after a drag the shape is left unselected, as after a move; a press released
// without a drag keeps the selection.
TEST_F(ZephraViewCommandsTest, HandleEditsThatAShapeTookFromAnArmedToolLeaveItArmed) {
    struct Edit {
        const char* name;
        std::function<CFODrawShape*()> make;      // the shape, put on the page
        std::function<Point(CFODrawShape*)> grip; // the logical point pressed on it
        QPoint drag;                              // moved by before the release; none: released where pressed
        Qt::KeyboardModifiers mods;
        bool edits; // whether the shape changes
    };
    const Rect box(100, 100, 260, 220);
    const auto rectangle = [&] { return static_cast<CFODrawShape*>(Add<CFORectShape>(*model, box)); };
    const auto rounded = [&] { return static_cast<CFODrawShape*>(Add<CFORoundRectShape>(*model, box)); };
    const auto line = [&] { return static_cast<CFODrawShape*>(AddLine(*model, {{100, 300}, {300, 300}})); };
    const auto corner = [](CFODrawShape*) { return Point(260, 220); };
    const auto lineEnd = [](CFODrawShape*) { return Point(300, 300); };
    const auto segment = [](CFODrawShape*) { return Point(200, 300); };
    const auto anchor = [](CFODrawShape* shape) {
        CFODrawShape::PointArray anchors;
        shape->GetSpecialPoints(anchors);
        return anchors.empty() ? Point() : anchors.front();
    };
    const QPoint none;
    const Edit edits[] = {
        {"resize", rectangle, corner, {40, 20}, Qt::NoModifier, true},
        {"handle pressed", rectangle, corner, none, Qt::NoModifier, false},
        {"point drag", line, lineEnd, {30, 20}, Qt::NoModifier, true},
        {"point inserted with Ctrl", line, segment, none, Qt::ControlModifier, true},
        {"anchor drag", rounded, anchor, {10, 6}, Qt::NoModifier, true},
        {"anchor pressed", rounded, anchor, none, Qt::NoModifier, false},
    };
    // What the pointer can change of a shape: its bounds, its points and its anchors.
    const auto state = [](CFODrawShape* shape) {
        CFODrawShape::PointArray points, anchors;
        shape->GetTransformedPoints(points);
        shape->GetSpecialPoints(anchors);
        return std::tuple(shape->GetBoundRect(), points, anchors);
    };
    const int tools[] = {ViewerTool::Line,         ViewerTool::Polyline, ViewerTool::Text,
                         ViewerTool::Rectangle,    ViewerTool::Ellipse,  ViewerTool::SolidRectangle,
                         ViewerTool::SolidEllipse, ViewerTool::Marker};
    for (const Edit& edit : edits) {
        for (const int tool : tools) {
            for (const bool on : {true, false}) {
                SCOPED_TRACE(::testing::Message()
                             << edit.name << ", tool " << tool << (on ? ", option on" : ", option off"));
                view->ClearAllAnnotation();
                options.m_bDrawOverShapes = on ? 1 : 0;
                ASSERT_TRUE(view->SelectDrawingTool(tool));
                const int armedState = view->m_dragState, armedType = view->m_shapeType;
                CFODrawShape* shape = edit.make();
                view->AddToSelection(shape);
                const auto before = state(shape);
                const Point grip = view->LogicalToDevice(edit.grip(shape));
                const QPoint from(grip.x, grip.y);
                PointerGesture mouse(*view);
                mouse.Press(from, edit.mods);
                if (!edit.drag.isNull()) {
                    mouse.Move(from + edit.drag / 2, edit.mods);
                    mouse.Move(from + edit.drag, edit.mods);
                }
                mouse.Release(from + edit.drag, edit.mods);
                EXPECT_EQ(state(shape) != before, edit.edits) << "the shape edited";
                EXPECT_EQ(model->GetShapes().GetCount(), 1) << "nothing drawn";
                EXPECT_EQ(view->m_dragState, armedState) << "the tool armed again";
                EXPECT_EQ(view->m_shapeType, armedType);
                EXPECT_EQ(view->GetSelection().GetCount(), edit.drag.isNull() ? 1 : 0);
            }
        }
    }
}

TEST_F(ZephraViewCommandsTest, FailingReleaseIsLoggedByTheCatchConvention) {
    StderrLogger logger;
    auto* shape = new TrackingFailsShape;
    shape->Create(Rect(100, 100, 200, 160), QString());
    ASSERT_TRUE(model->AddShape(shape));
    view->OnSelectMode();
    const Point centre = view->LogicalToDevice(Point(150, 130));
    const QPoint from(centre.x, centre.y);
    PointerGesture mouse(*view);
    mouse.Press(from);
    mouse.Move(from + QPoint(20, 10));
    mouse.Move(from + QPoint(40, 20));
    shape->fail = true;
    ::testing::internal::CaptureStderr();
    mouse.Release(from + QPoint(40, 20));
    const std::string err = ::testing::internal::GetCapturedStderr();
    shape->fail = false;
    EXPECT_NE(err.find("Exception Reason: lost track; At: ::OnLButtonUp\n"), std::string::npos) << err;
}

TEST_F(ZephraViewCommandsTest, TextToolOpensTheEditorAtOnceAndIsArmedAgainAfterTheEdit) {
    ASSERT_TRUE(view->SelectDrawingTool(ViewerTool::Text));
    ASSERT_TRUE(view->IsToolCursorInUse());
    CFOStaticShape* text = AddSelectedText(Rect(100, 100, 300, 160));
    view->AfterLButtonUp(0, view->LogicalToDevice(Point(110, 110)), 16, 2);
    ASSERT_EQ(view->GetEditShape(), text);
    EXPECT_EQ(view->m_shapeType, 2);
    EXPECT_EQ(view->m_dragState, 0);
    ASSERT_NE(text->GetEditor(), nullptr);
    // Over the open text box the canvas shows the arrow, not the text tool's cursor.
    EXPECT_FALSE(view->IsToolCursorInUse());
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::ArrowCursor);

    // An unchanged text adds no step; the text tool is armed again, with its cursor.
    int steps = model->GetUndoCount();
    view->EndTextEdit(0, 0, 0);
    EXPECT_EQ(view->GetEditShape(), nullptr);
    EXPECT_EQ(model->GetUndoCount(), steps);
    EXPECT_EQ(view->m_shapeType, 2);
    EXPECT_EQ(view->m_dragState, 15);
    EXPECT_TRUE(view->IsToolCursorInUse());
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::BitmapCursor);

    // A changed text is one step.
    view->AddToSelection(text);
    view->AfterLButtonUp(0, view->LogicalToDevice(Point(110, 110)), 17, 2);
    ASSERT_NE(text->GetEditor(), nullptr);
    text->GetEditor()->SetWindowText(QStringLiteral("typed"));
    steps = model->GetUndoCount();
    view->EndTextEdit(0, 0, 0);
    EXPECT_EQ(text->GetCaption(), QStringLiteral("typed"));
    EXPECT_EQ(model->GetUndoCount(), steps + 1);

    // Code 99 is the canvas's own end: select mode, nothing re-armed.
    view->AddToSelection(text);
    view->AfterLButtonUp(0, view->LogicalToDevice(Point(110, 110)), 16, 2);
    view->EndTextEdit(99, 0, 0);
    EXPECT_EQ(view->GetEditShape(), nullptr);
    EXPECT_EQ(view->m_shapeType, 0);
}

// In the edited text box a Ctrl chord types nothing. The zoom chords zoom as they do outside the box (the keypad's at
// the press, the main keyboard's at the release): the zoom ends the edit first and the typed text is kept, as one
// step; the text tool is armed again, also at the largest zoom, where the zoom keeps its scale. Any other Ctrl chord
// leaves the edit open.
TEST_F(ZephraViewCommandsTest, ZoomChordsInTheEditedBoxZoomAndTypeNothing) {
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers keypad = ctrl | Qt::KeypadModifier;
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* text; // what the window system gives the key
        double start;     // the zoom in percent before the edit
        double scale;     // after the chord
        bool ends;        // the edit ends (a zoom)
    };
    const Case cases[] = {
        {"Ctrl+keypad plus", Qt::Key_Plus, keypad, "+", 100, 1.25, true},
        {"Ctrl+keypad minus", Qt::Key_Minus, keypad, "-", 100, 0.8, true},
        {"Ctrl+=", Qt::Key_Equal, ctrl, "=", 100, 1.25, true},
        {"Ctrl+-", Qt::Key_Minus, ctrl, "-", 100, 0.8, true},
        {"Ctrl+plus", Qt::Key_Plus, ctrl | Qt::ShiftModifier, "+", 100, 1.25, true},
        {"Ctrl+keypad 5", Qt::Key_5, keypad, "5", 100, 1.0, false},
        {"Ctrl+keypad star", Qt::Key_Asterisk, keypad, "*", 100, 1.0, false},
        {"Ctrl+keypad plus at the largest zoom", Qt::Key_Plus, keypad, "+", 1500, 15.0, true},
    };
    for (const Case& c : cases) {
        view->ZoomTo(c.start, false);
        ASSERT_DOUBLE_EQ(view->GetZoomScale(), c.start / 100) << c.name;
        ASSERT_TRUE(view->SelectDrawingTool(ViewerTool::Text));
        view->ClearSelection();
        CFOStaticShape* text = AddSelectedText(Rect(100, 100, 300, 160));
        view->AfterLButtonUp(0, view->LogicalToDevice(Point(110, 110)), 16, 2);
        ASSERT_EQ(view->GetEditShape(), text) << c.name;
        QPointer<CFOTextEdit> editor = dynamic_cast<CFOTextEdit*>(text->GetEditor());
        ASSERT_NE(editor, nullptr) << c.name;
        for (const auto& [key, typed] : {std::pair{Qt::Key_A, "a"}, std::pair{Qt::Key_B, "b"}}) {
            QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(typed));
            QApplication::sendEvent(editor, &down);
        }
        ASSERT_EQ(editor->GetWindowText(), QStringLiteral("ab")) << c.name;
        const int steps = model->GetUndoCount();

        const QString chordText = QString::fromLatin1(c.text);
        QKeyEvent query(QEvent::ShortcutOverride, c.key, c.mods, chordText);
        QKeyEvent down(QEvent::KeyPress, c.key, c.mods, chordText);
        QKeyEvent up(QEvent::KeyRelease, c.key, c.mods, chordText);
        for (QKeyEvent* e : {&query, &down, &up}) {
            // The window system sends each to the widget that has the keys: the box until the zoom closes it.
            QWidget* target = editor && editor->isVisible() ? static_cast<QWidget*>(editor.data()) : view;
            QApplication::sendEvent(target, e);
        }
        QCoreApplication::processEvents();

        EXPECT_DOUBLE_EQ(view->GetZoomScale(), c.scale) << c.name;
        if (!c.ends) {
            EXPECT_EQ(view->GetEditShape(), text) << c.name << ": the edit goes on";
            ASSERT_FALSE(editor.isNull()) << c.name;
            EXPECT_EQ(editor->GetWindowText(), QStringLiteral("ab")) << c.name << ": nothing typed";
            view->EndTextEdit(0, 0, 0);
        } else {
            EXPECT_EQ(view->GetEditShape(), nullptr) << c.name << ": the zoom ends the edit";
            EXPECT_EQ(model->GetUndoCount(), steps + 1) << c.name;
            EXPECT_EQ(view->m_shapeType, 2) << c.name << ": the text tool is armed again";
        }
        EXPECT_EQ(text->GetCaption(), QStringLiteral("ab")) << c.name << ": the text kept, nothing typed";
    }
}

TEST_F(ZephraViewCommandsTest, FontBarChangesShowInTheOpenEditorAtOnceAndTheKeysGoBackToIt) {
    view->m_savedTool = {2, 15, false, 28309};
    CFOStaticShape* text = AddSelectedText(Rect(100, 100, 300, 160));
    ASSERT_NE(dynamic_cast<OTextShape*>(text), nullptr);
    text->SetPropValue(FOProp::FontWeight, FOIntValue(400));
    view->AfterLButtonUp(0, view->LogicalToDevice(Point(110, 110)), 16, 2);
    auto* editor = view->GetViewWindow()->findChild<CFOTextEdit*>();
    ASSERT_NE(editor, nullptr);
    ASSERT_FALSE(editor->font().bold());
    CFOCommandRouter& router = view->GetCommandRouter();

    struct Step {
        int command;
        std::function<bool(const CFOTextEdit&)> shown;
        const char* what;
    };
    const Step steps[] = {
        {ViewerCmd::Bold, [](const CFOTextEdit& e) { return e.font().bold(); }, "bold"},
        {ViewerCmd::Italic, [](const CFOTextEdit& e) { return e.font().italic(); }, "italic"},
        {ViewerCmd::Underline, [](const CFOTextEdit& e) { return e.font().underline(); }, "underline"},
        {ViewerCmd::AlignRight,
         [](const CFOTextEdit& e) { return bool(e.document()->defaultTextOption().alignment() & Qt::AlignRight); },
         "right"},
    };
    QFontComboBox* fontName = frame->GetCommandBars()->GetFontNameBox();
    ASSERT_NE(fontName, nullptr);
    for (const Step& step : steps) {
        // The presenter went to the Font bar: the keyboard is there.
        fontName->window()->activateWindow();
        fontName->setFocus();
        ASSERT_TRUE(router.Dispatch(step.command)) << step.what;
        EXPECT_TRUE(step.shown(*editor)) << step.what << " shows in the open editor at once";
        EXPECT_EQ(view->GetEditShape(), text) << step.what;
        EXPECT_TRUE(test::WaitUntil([&] { return QApplication::focusWidget() == editor; }))
            << step.what << ": the next keys type into the box";
    }
    // The face and the size from their boxes too.
    view->OnFontSizeChanged(40 * 20);
    EXPECT_GT(editor->font().pixelSize(), 40);
    view->EndTextEdit(0, 0, 0);
}

TEST_F(ZephraViewCommandsTest, AfterFontBarChangesUndoStepsBackThroughTheTypingOfTheOpenBox) {
    view->m_savedTool = {2, 15, false, 28309};
    CFOStaticShape* text = AddSelectedText(Rect(100, 100, 300, 160));
    view->AfterLButtonUp(0, view->LogicalToDevice(Point(110, 110)), 16, 2);
    auto* editor = view->GetViewWindow()->findChild<CFOTextEdit*>();
    ASSERT_NE(editor, nullptr);
    const QString start = editor->GetWindowText();
    editor->SetSel(0, INT_MAX);
    auto keys = [&](const QString& typed, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        for (QChar c : typed) {
            QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), mods, QString(c));
            QApplication::sendEvent(editor, &press);
        }
    };
    // Each repaint places the box and lays its text out again: one whole font height from line to line.
    auto repaint = [&] {
        for (int i = 0; i < 3; ++i)
            view->viewport()->repaint();
        return editor->document()->begin().blockFormat().lineHeight() == QFontMetrics(editor->font()).height();
    };
    keys(QStringLiteral("abc"));
    EXPECT_TRUE(repaint());
    view->OnFontSizeChanged(40 * 20);
    EXPECT_TRUE(repaint());
    keys(QStringLiteral("de"));
    view->OnFontNameChanged(QStringLiteral("DejaVu Serif"));
    EXPECT_TRUE(repaint());
    ASSERT_GT(model->GetUndoCount(), 0); // the view's Undo is enabled
    const int steps = model->GetUndoCount();

    CFOCommandRouter& router = view->GetCommandRouter();
    for (const QString& expected : {QStringLiteral("abc"), start, start}) {
        router.Dispatch(FOCommand::EditUndo);
        EXPECT_TRUE(repaint());
        EXPECT_EQ(editor->GetWindowText(), expected);
    }
    // Ctrl+Shift+Z in the box makes the typing again.
    for (const QString& expected : {QStringLiteral("abc"), QStringLiteral("abcde")}) {
        keys(QStringLiteral("Z"), Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(repaint());
        EXPECT_EQ(editor->GetWindowText(), expected);
    }
    EXPECT_EQ(view->GetEditShape(), text);
    EXPECT_EQ(model->GetUndoCount(), steps);
    view->EndTextEdit(0, 0, 0);
    EXPECT_EQ(text->GetCaption(), QStringLiteral("abcde"));
}

TEST_F(ZephraViewCommandsTest, InPointEditModeACtrlClickOnAPenStrokeInsertsAPoint) {
    view->m_dragState = FOToolState::PenReady;
    view->m_shapeType = FOShapeType::FreeLine;
    const QPoint a = view->viewport()->mapFrom(view, QPoint(40, 40));
    PointerGesture(*view).Drag({a, a + QPoint(80, 80), a + QPoint(160, 0)});
    ASSERT_EQ(model->GetShapes().GetCount(), 1);
    CFODrawShape* stroke = model->GetShapes().GetHead();
    std::vector<Point> drawn;
    stroke->GetTransformedPoints(drawn);
    ASSERT_GE(drawn.size(), 2u);

    view->m_shapeType = 0;
    view->m_dragState = FODragState::Select;
    view->ClearSelection();
    ASSERT_TRUE(view->AddToSelection(stroke));
    view->m_editPoints = true; // a double-click on the stroke
    const Point mid((drawn[0].x + drawn[1].x) / 2, (drawn[0].y + drawn[1].y) / 2);
    const Point device = view->LogicalToDevice(mid);
    const int steps = model->GetUndoCount();
    PointerGesture(*view).Drag({QPoint(device.x, device.y)}, Qt::ControlModifier);
    std::vector<Point> edited;
    stroke->GetTransformedPoints(edited);
    ASSERT_EQ(edited.size(), drawn.size() + 1) << "the point is inserted";
    EXPECT_EQ(model->GetUndoCount(), steps + 1);
}

TEST_F(ZephraViewCommandsTest, DoubleClickOnEmptyZoomedCanvasGoesBackTo100AndSelectMode) {
    view->ZoomTo(150, false);
    ASSERT_TRUE(view->SelectDrawingTool(ViewerTool::Rectangle));
    ASSERT_TRUE(view->IsToolCursorInUse());
    view->AfterLButtonDblClk(0, Point(5, 5), 15);
    EXPECT_DOUBLE_EQ(view->GetZoomScale(), 1.0);
    EXPECT_EQ(view->m_shapeType, 0);
    EXPECT_EQ(view->m_savedTool.shapeType, 0);
    // Select mode shows the arrow, not the rectangle's cursor.
    EXPECT_FALSE(view->IsToolCursorInUse());
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::ArrowCursor);

    // At 100 %, or with a shape selected, nothing happens.
    view->m_shapeType = 30;
    view->AfterLButtonDblClk(0, Point(5, 5), 15);
    EXPECT_EQ(view->m_shapeType, 30);
    view->ZoomTo(150, false);
    AddSelectedText(Rect(10, 10, 100, 60));
    view->AfterLButtonDblClk(0, Point(5, 5), 15);
    EXPECT_DOUBLE_EQ(view->GetZoomScale(), 1.5);

    // A polyline just finished re-arms its tool.
    view->m_savedTool = {26, 38, false, 28346};
    view->m_shapeType = 0;
    view->AfterLButtonDblClk(0, Point(5, 5), 40);
    EXPECT_EQ(view->m_shapeType, 26);
    EXPECT_EQ(view->m_dragState, 38);
}

TEST_F(ZephraViewCommandsTest, RightClickWithAToolArmedOpensTheMenuAndKeepsTheTool) {
    view->m_shapeType = 24;
    view->m_dragState = 25;
    int menus = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            ++menus;
            popup->close();
        }
    });
    closer.start(10);
    view->OnRButtonUp(0, Point(20, 20));
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(view->m_shapeType, 24);
    EXPECT_EQ(view->m_dragState, 25);
    // In select mode the canvas opens it on the release, once as well. A polyline being drawn: the figure is
    // dropped, the polyline tool stays ready, and the menu opens as with any armed tool.
    view->m_dragState = 0;
    view->OnRButtonUp(0, Point(20, 20));
    EXPECT_EQ(menus, 2);
    view->m_shapeType = 26;
    view->m_dragState = 40;
    view->OnRButtonUp(0, Point(20, 20));
    EXPECT_EQ(menus, 3);
    EXPECT_EQ(view->m_dragState, 38);
    EXPECT_EQ(view->m_shapeType, 26);
}

namespace {
// A right click at a point of the view's window as the window system delivers it: through the top-level window,
// which picks the widget under the pointer, keeps the press's widget for the release and asks for a menu with the
// press.
void RightClickThroughTheWindow(QWidget* viewport, QPoint client) {
    QWidget* top = viewport->window();
    ASSERT_NE(top->windowHandle(), nullptr);
    const QPointF at = viewport->mapTo(top, client);
    const QPointF global = viewport->mapToGlobal(client);
    QMouseEvent press(QEvent::MouseButtonPress, at, at, global, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(top->windowHandle(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, at, global, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(top->windowHandle(), &release);
}
} // namespace

// A right click inside the text box being edited opens the box's own menu (Undo, Cut, Copy, Paste) and the edit goes
// on; outside it the edit ends, the text tool is armed again and the view's menu opens, as before.
TEST_F(ZephraViewCommandsTest, RightClickInsideTheEditedBoxOpensItsMenuAndKeepsTheEdit) {
    struct Case {
        const char* where;
        bool inside;
    };
    for (const Case& c : {Case{"inside the box", true}, Case{"outside the box", false}}) {
        ASSERT_TRUE(view->SelectDrawingTool(ViewerTool::Text));
        CFOStaticShape* text = AddSelectedText(Rect(100, 100, 300, 160));
        view->AfterLButtonUp(0, view->LogicalToDevice(Point(110, 110)), 16, 2);
        ASSERT_EQ(view->GetEditShape(), text) << c.where;
        QPointer<CFOTextEdit> editor = dynamic_cast<CFOTextEdit*>(text->GetEditor());
        ASSERT_NE(editor, nullptr) << c.where;
        ASSERT_TRUE(editor->isVisible()) << c.where;
        editor->SetWindowText(QStringLiteral("typed"));

        // Each menu that opens: whose child it is; then it is closed (the view's runs a loop of its own).
        std::vector<QPointer<QWidget>> owners;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                owners.emplace_back(popup->parentWidget());
                popup->close();
            }
        });
        closer.start(10);
        const QPoint at = c.inside ? editor->geometry().center() : QPoint(700, 500);
        ASSERT_EQ(editor->geometry().contains(at), c.inside) << c.where;
        RightClickThroughTheWindow(view->viewport(), at);
        EXPECT_TRUE(test::WaitUntil([&] { return !owners.empty(); }, 5000)) << c.where << ": a menu opens";
        // Then no second one.
        QCoreApplication::sendPostedEvents();
        test::WaitUntil([] { return false; }, 100);
        closer.stop();
        ASSERT_EQ(owners.size(), 1u) << c.where << ": one menu";
        if (c.inside) {
            EXPECT_EQ(owners[0], editor.data()) << "the box's own menu";
            EXPECT_EQ(view->GetEditShape(), text) << "the edit goes on";
            ASSERT_FALSE(editor.isNull());
            EXPECT_TRUE(editor->isVisible());
            EXPECT_EQ(editor->GetWindowText(), QStringLiteral("typed"));
            view->EndTextEdit(0, 0, 0);
        } else {
            EXPECT_EQ(owners[0], view) << "the view's menu";
            EXPECT_EQ(view->GetEditShape(), nullptr) << "the edit ends";
            EXPECT_EQ(view->m_shapeType, 2) << "the text tool armed again";
        }
        EXPECT_EQ(text->GetCaption(), QStringLiteral("typed")) << c.where;
        view->ClearSelection();
    }
}

TEST_F(ZephraViewCommandsTest, ContextMenuCarriesTheCommandsAndClearAllCannotBeUndone) {
    std::unique_ptr<QMenu> menu(view->CreateContextMenu());
    std::map<int, QAction*> byId;
    std::function<void(QMenu*)> collect = [&](QMenu* m) {
        for (QAction* action : m->actions()) {
            if (action->menu())
                collect(action->menu());
            else if (!action->isSeparator())
                byId[action->data().toInt()] = action;
        }
    };
    collect(menu.get());
    for (const int id : {ViewerCmd::PenTool, ViewerCmd::LineTool, ViewerCmd::HighlighterBrush, ViewerCmd::DiagonalCross,
                         ViewerCmd::SolidEllipseTool, ViewerCmd::SelectMode, ViewerCmd::PenColor, ViewerCmd::Eraser,
                         ViewerCmd::ClearAllTool, ViewerCmd::ZoomToFitScreen, ViewerCmd::Zoom100, ViewerCmd::ZoomOut25,
                         ViewerCmd::ZoomIn25, ViewerCmd::AutoPan, ViewerCmd::DrawingToolbar})
        EXPECT_EQ(byId.count(id), 1u) << id;
    EXPECT_EQ(byId.size(), 22u);

    AddSelectedText(Rect(10, 10, 100, 60));
    ASSERT_TRUE(byId[ViewerCmd::ClearAllTool]->isEnabled());
    byId[ViewerCmd::ClearAllTool]->trigger();
    EXPECT_EQ(model->GetShapes().GetCount(), 0);
    EXPECT_EQ(view->GetSelection().GetCount(), 0);
    EXPECT_FALSE(model->CanUndo());
    EXPECT_EQ(counterResets, 1) << "the marker counters start again";
    view->GetCommandRouter().Dispatch(ViewerCmd::ResetNumbers);
    EXPECT_EQ(counterResets, 2);
}

TEST(ZephraShortcutKeys, TextOfNoticeOne) {
    QString title;
    QString text;
    ASSERT_TRUE(CCoreAssist::BuildShortcutKeysText(1, title, text));
    EXPECT_EQ(title, QStringLiteral("Shortcut Keys of Screen Drawing"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Escape\t\tSwitch to select mode\nCtrl+Del\tDelete all\n\nSpace\t\t")));
    EXPECT_TRUE(text.contains(
        QStringLiteral("Ctrl+Wheel\tZoom in/Zoom out\nCtrl++/-\tZoom in/Zoom out\nH\t\tGrab Hand\n\nL\t\t")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("Ctrl+E\t\tEraser\nF3\t\tRepeat the previous function\nF1\t\tHelp")));
    EXPECT_FALSE(CCoreAssist::BuildShortcutKeysText(2, title, text));
    EXPECT_TRUE(title.isEmpty() && text.isEmpty());
}

} // namespace
