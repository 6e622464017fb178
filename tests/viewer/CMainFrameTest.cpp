// The main frame's command bars and drawing pane, offscreen, with the audience monitor at 1920..3840: the pane first
// floats at the monitor's top-right, comes back as it was (open, rolled up) after the frame hides and shows, returns
// onto the monitor when dragged off it, and the Font bar stands above a text box; the window manager's close is
// ignored; the shortcuts can be switched off and on; Annotate arms the pen and brings back a closed pane. At
// construction the frame completes the monitors and makes the pages that the view joins.
#include "viewer/CMainFrame.h"

#include "annotation/model/CFOMultiPageModel.h"
#include "platform/FixedScreenSource.h"
#include "shared/CCaptureTarget.h"
#include "support/ProcessStateTest.h"
#include "support/WaitUntil.h"
#include "shared/COptions.h"
#include "viewer/CDlgDrawtoolsBar.h"
#include "viewer/CDrawingPane.h"
#include "viewer/CExtDataManager.h"
#include "viewer/CTKFloatCommandBars.h"
#include "viewer/CViewerViewTarget.h"
#include "viewer/CZephraView.h"
#include "viewer/OTextShape.h"
#include "viewer/ViewerCommandIds.h"
#include "viewer/ViewerTools.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

using platform::MonitorInfo;
using platform::Rect;

const MonitorInfo kSource{601, Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1050), true};
const MonitorInfo kAudience{602, Rect(1920, 0, 3840, 1080), Rect(1920, 0, 3840, 1080), false};

class MainFrameTest : public test::ProcessStateTest {
protected:
    void SetUp() override {
        platform::ScreenSource::Install(&screens);
        ASSERT_TRUE(target.SetMonitors(kSource.handle, kAudience.handle));
        frame = std::make_unique<CMainFrame>(target);
        ZephraViewServices services;
        services.pTarget = &target;
        view = new CZephraView(std::move(services));
        frame->SetView(view);
    }
    void TearDown() override {
        frame.reset();
        platform::ScreenSource::Install(nullptr);
    }
    CDrawingPane& Pane() { return *frame->GetDrawingPane(); }

    platform::FixedScreenSource screens{{kSource, kAudience}};
    CCaptureTarget target;
    std::unique_ptr<CMainFrame> frame;
    CZephraView* view = nullptr;
};

TEST_F(MainFrameTest, PaneFloatsClosedAtTheMonitorsTopRightAndTheMenuCommandTogglesIt) {
    EXPECT_EQ(Pane().geometry(), QRect(3590, 50, 200, 100));
    EXPECT_FALSE(frame->IsDrawingPaneOpen());
    CFOCommandRouter& router = view->GetCommandRouter();
    EXPECT_FALSE(router.Query(ViewerCmd::DrawingToolbar).checked);
    ASSERT_TRUE(router.Dispatch(ViewerCmd::DrawingToolbar));
    EXPECT_TRUE(frame->IsDrawingPaneOpen());
    EXPECT_TRUE(router.Query(ViewerCmd::DrawingToolbar).checked);
    ASSERT_TRUE(router.Dispatch(ViewerCmd::DrawingToolbar));
    EXPECT_FALSE(frame->IsDrawingPaneOpen());
}

TEST_F(MainFrameTest, PaneComesBackAsItWasWhenTheFrameShowsAgain) {
    struct Case {
        bool open;
        bool rolledUp;
    };
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, false}}) {
        frame->ShowPresenting();
        ASSERT_TRUE(frame->isVisible());
        c.open ? Pane().Open() : Pane().Close();
        if (c.rolledUp)
            Pane().RollUp(false);
        frame->hide();
        EXPECT_FALSE(Pane().IsOpen()) << "the pane closes with the frame";
        EXPECT_FALSE(Pane().IsRolledUp()) << "and is rolled out for the next show";
        EXPECT_EQ(frame->WasPaneOpen(), c.open);
        EXPECT_EQ(frame->WasPaneRolledUp(), c.rolledUp);
        frame->ShowPresenting();
        EXPECT_EQ(Pane().IsOpen(), c.open);
        EXPECT_FALSE(Pane().IsRolledUp());
        frame->hide();
    }
}

TEST_F(MainFrameTest, PaneOffTheMonitorReturnsToItsRightEdge) {
    Pane().Open();
    Pane().setGeometry(3700, 500, 200, 100); // half off the right edge
    frame->KeepPaneOnMonitor();
    EXPECT_EQ(Pane().geometry(), QRect(3590, 50, 200, 100));
    Pane().setGeometry(2500, 400, 200, 100); // wholly on the monitor: stays
    frame->KeepPaneOnMonitor();
    EXPECT_EQ(Pane().geometry().topLeft(), QPoint(2500, 400));
    // The tool bar asks for its size: the pane takes it without moving.
    frame->ResizeDrawingPane(260, 180);
    EXPECT_EQ(Pane().geometry(), QRect(2500, 400, 260, 180));
}

TEST_F(MainFrameTest, FontBarStandsAboveTheEditedTextBox) {
    QToolBar* bar = frame->GetCommandBars()->GetFontBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isVisible());
    bar->setFixedHeight(30);
    frame->ShowFontBar(500, 400, true);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->pos(), QPoint(500, 359)) << "at least 36 counted for the bar, and 5 between";
    bar->setFixedHeight(50);
    frame->ShowFontBar(500, 400, true);
    EXPECT_EQ(bar->pos(), QPoint(500, 345));
    frame->ShowFontBar(0, 0, false);
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(MainFrameTest, CloseIsIgnoredUntilExitAndShortcutsSwitchOff) {
    frame->ShowPresenting();
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isVisible());

    QAction* clearAll = frame->GetCommandBars()->GetShortcutAction(ViewerCmd::ClearAll);
    ASSERT_NE(clearAll, nullptr);
    EXPECT_EQ(clearAll->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    frame->EnableShortcuts(false);
    EXPECT_TRUE(clearAll->shortcut().isEmpty());
    frame->EnableShortcuts(true);
    EXPECT_EQ(clearAll->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));

    frame->CloseForExit();
    EXPECT_FALSE(frame->isVisible());
}

// Ctrl with the keypad's plus and minus zoom by 25 %, as the accelerator table says, whatever the window system's
// shortcut matching makes of the keypad; not while the shortcuts are off (a text box is edited: the view then takes
// these chords from the box's own keys), and not with the main keyboard's keys (the view's own key handling zooms at
// their release).
TEST_F(MainFrameTest, CtrlWithTheKeypadsPlusAndMinusZoomTheView) {
    frame->ShowPresenting();
    view->setFocus();
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers mods) {
        QKeyEvent override(QEvent::ShortcutOverride, key, mods);
        QKeyEvent down(QEvent::KeyPress, key, mods);
        QKeyEvent up(QEvent::KeyRelease, key, mods);
        for (QKeyEvent* e : {&override, &down, &up})
            QApplication::sendEvent(view, e);
        QCoreApplication::processEvents();
        return view->GetZoomScale();
    };
    const Qt::KeyboardModifiers keypad = Qt::ControlModifier | Qt::KeypadModifier;
    ASSERT_DOUBLE_EQ(view->GetZoomScale(), 1.0);
    EXPECT_DOUBLE_EQ(press(Qt::Key_Plus, keypad), 1.25);
    EXPECT_DOUBLE_EQ(press(Qt::Key_Plus, keypad), 1.5625);
    EXPECT_DOUBLE_EQ(press(Qt::Key_Minus, keypad), 1.25);
    EXPECT_DOUBLE_EQ(press(Qt::Key_Plus, Qt::KeypadModifier), 1.25) << "without Ctrl";
    EXPECT_DOUBLE_EQ(press(Qt::Key_Plus, keypad | Qt::ShiftModifier), 1.25) << "with Shift as well";
    frame->EnableShortcuts(false);
    EXPECT_DOUBLE_EQ(press(Qt::Key_Plus, keypad), 1.25) << "the shortcuts off";
    frame->EnableShortcuts(true);
    EXPECT_DOUBLE_EQ(press(Qt::Key_Minus, keypad), 1.0);
}

TEST_F(MainFrameTest, PaneHostsTheToolBarMadeOnTheMonitorAndTextEditsReachTheFrame) {
    EXPECT_EQ(frame->GetDrawingToolBar(), nullptr) << "a view without options has no tool bar";
    COptions options;
    ZephraViewServices services;
    services.pTarget = &target;
    services.pOptions = &options;
    view = new CZephraView(std::move(services));
    frame->SetView(view);
    CDlgDrawtoolsBar* bar = frame->GetDrawingToolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(Pane().GetContent(), bar);
    EXPECT_FALSE(bar->AreBarsMade());
    ASSERT_TRUE(frame->PlaceOnViewerMonitor());
    EXPECT_TRUE(bar->AreBarsMade());
    EXPECT_GT(Pane().maximumWidth(), Pane().minimumWidth());
    // Rolled up the pane is as low as its caption, whatever its bars need; rolled out it has their height again.
    Pane().Open();
    const int barsHeight = Pane().minimumHeight();
    ASSERT_GT(barsHeight, CDrawingPane::CaptionHeight + 2);
    Pane().RollUp(false);
    EXPECT_EQ(Pane().height(), CDrawingPane::CaptionHeight + 2);
    Pane().RollOut(false);
    EXPECT_GE(Pane().height(), barsHeight);
    EXPECT_EQ(Pane().minimumHeight(), barsHeight);

    // A text box's edit switches the frame's shortcuts and Font bar.
    QAction* clearAll = frame->GetCommandBars()->GetShortcutAction(ViewerCmd::ClearAll);
    ASSERT_NE(clearAll, nullptr);
    const OTextShape::FrameHooks& hooks = OTextShape::GetFrameHooks();
    ASSERT_TRUE(hooks.enableShortcuts && hooks.showFontBar && hooks.hideFontBar);
    hooks.enableShortcuts(false);
    EXPECT_TRUE(clearAll->shortcut().isEmpty());
    hooks.showFontBar(QPoint(500, 400));
    EXPECT_TRUE(frame->GetCommandBars()->GetFontBar()->isVisible());
    hooks.hideFontBar();
    EXPECT_FALSE(frame->GetCommandBars()->GetFontBar()->isVisible());
    hooks.enableShortcuts(true);
    frame.reset();
    EXPECT_FALSE(OTextShape::GetFrameHooks().enableShortcuts) << "no hooks into a frame that is gone";
}

TEST_F(MainFrameTest, AnnotateArmsThePenAndBringsBackAClosedPane) {
    CViewerViewTarget drawing(*frame, *view);
    frame->ShowPresenting();
    ASSERT_EQ(view->GetCurrentTool(), ViewerTool::None);
    const Rect placement(3590, 50, 3790, 150);
    drawing.EnterDrawMode(&placement);
    EXPECT_EQ(view->GetCurrentTool(), ViewerTool::Pen);
    EXPECT_EQ(view->m_shapeType, 37) << "armed: the first drag draws a pen stroke";
    EXPECT_TRUE(Pane().IsOpen());
    EXPECT_EQ(Pane().geometry().topLeft(), QPoint(3590, 50));

    // The presenter closes the pane and picks the rectangle; Annotate again arms it and brings the pane back.
    Pane().Close();
    ASSERT_TRUE(view->SelectDrawingTool(5));
    view->OnSelectMode();
    drawing.EnterDrawMode(nullptr);
    EXPECT_EQ(view->GetCurrentTool(), 5);
    EXPECT_EQ(view->m_shapeType, 30);
    EXPECT_TRUE(Pane().IsOpen());

    // Leaving: select mode and the pane closed; the tool is kept for the next time.
    drawing.LeaveDrawMode();
    EXPECT_EQ(view->m_shapeType, 0);
    EXPECT_EQ(view->m_dragState, 0);
    EXPECT_FALSE(Pane().IsOpen());
    EXPECT_EQ(view->GetCurrentTool(), 5);
}

TEST(MainFrameSkin, SchemesOfTheFourSkins) {
    const std::pair<int, const char*> cases[] = {{1, "NormalBlue.ini"},
                                                 {2, "LightBlue.ini"},
                                                 {3, "NormalAqua.ini"},
                                                 {4, "NormalSilver.ini"},
                                                 {0, ""},
                                                 {5, ""},
                                                 {34203, ""}};
    for (const auto& [number, scheme] : cases)
        EXPECT_EQ(CMainFrame::SkinScheme(number), QString(scheme)) << number;
}

TEST(MainFrameSkin, TheStoredSkinCommandGivesTheBarsTheSchemesColours) {
    const std::pair<int, int> numbers[] = {{34203, 0}, {34204, 1}, {34205, 2}, {34206, 3}, {34207, 4}, {0, 0}, {34208, 0}};
    for (const auto& [stored, number] : numbers)
        EXPECT_EQ(CMainFrame::SkinNumberOf(stored), number) << stored;
}

TEST_F(MainFrameTest, SkinColoursTheFontBarAndThePane) {
    QToolBar* bar = frame->GetCommandBars()->GetFontBar();
    ASSERT_NE(bar, nullptr);
    frame->SetSkin(1); // Blue
    EXPECT_EQ(frame->GetSkin(), 1);
    EXPECT_TRUE(bar->styleSheet().contains(QStringLiteral("#bfdbff"))) << "the Blue scheme's window colour";
    EXPECT_EQ(Pane().styleSheet(), bar->styleSheet());
    frame->SetSkin(0);
    EXPECT_TRUE(bar->styleSheet().isEmpty());
    EXPECT_TRUE(Pane().styleSheet().isEmpty());
}

} // namespace

TEST(MainFrameStart, CompletesTheMonitorsAndOwnsThePagesThatTheViewJoins) {
    platform::FixedScreenSource screens{{kSource, kAudience}};
    platform::ScreenSource::Install(&screens);
    CCaptureTarget target; // no SwitchtoMonitor before
    ASSERT_FALSE(target.AreMonitorsValid());
    {
        CMainFrame frame(target);
        EXPECT_TRUE(target.AreMonitorsValid()) << "a Start without SwitchtoMonitor has both monitors";
        Rect viewer;
        target.GetViewerMonitorRect(viewer);
        EXPECT_EQ(viewer, kAudience.rect);
        EXPECT_TRUE(frame.PlaceOnViewerMonitor());
        EXPECT_EQ(frame.geometry(), QRect(1920, 0, 1920, 1080));
        EXPECT_FALSE(frame.isVisible());

        ASSERT_NE(frame.GetModelManager(), nullptr);
        CFOMultiPageModel* page = frame.GetModelManager()->FindModel(1000);
        ASSERT_NE(page, nullptr);
        ZephraViewServices services;
        services.pTarget = &target;
        auto* view = new CZephraView(std::move(services));
        frame.SetView(view);
        view->OnInitialUpdate();
        EXPECT_EQ(view->GetModelManager(), frame.GetModelManager());
        EXPECT_EQ(view->GetCurrentModel(), page);
    } // the manager goes before the view: nothing is used after it is gone
    platform::ScreenSource::Install(nullptr);
}
