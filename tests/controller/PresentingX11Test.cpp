// Presenting end to end on the test display, with monitor 1 covered by a window of one colour and root screenshots
// of monitor 2: the real controller, driven by its global hot keys pressed through XTest, starts, pauses and stops
// the real viewer; the main dialog presents from its Start command, returns to stopped on the viewer's stopped event
// and when the viewer is killed, and the next Start starts a new viewer; the tray icon sits in the tray host and its
// menus work; an area drawn with XTest drags on monitor 1 is what the viewer shows.
#include "controller/CAreaSelector.h"
#include "controller/CCoreAssist.h"
#include "controller/CORVControlDlg.h"
#include "controller/CSelectforStart.h"
#include "controller/CViewerLink.h"
#include "controller/ControllerWindows.h"
#include "platform/MessageChannel.h"
#include "platform/ScreenCapture.h"
#include "platform/ScreenSource.h"
#include "shared/CCaptureTarget.h"
#include "shared/ViewerCommandBlocks.h"
#include "support/ColourWindow.h"
#include "support/ProcessSignals.h"
#include "support/ViewerActivation.h"
#include "support/WaitUntil.h"
#include "support/XdoTool.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QSystemTrayIcon>
#include <QWidget>
#include <QWindow>
#include <QToolButton>

#include <gtest/gtest.h>

#include <csignal>

namespace {

using namespace ViewerChannel;
using namespace std::chrono_literals;
using platform::Rect;
using test::ColourWindow;
using test::MakeViewerActivatable;
using test::ProgramPath;
using test::ServiceHasOwner;
using test::WaitUntil;
using test::XdoTool;

const QString kService = QLatin1String(ViewerBus::ServiceName);

uint ViewerPid() {
    const QDBusReply<uint> pid = QDBusConnection::sessionBus().interface()->servicePid(kService);
    return pid.isValid() ? pid.value() : 0;
}

class PresentingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(ServiceHasOwner()) << "another viewer runs";
        const auto monitors = platform::ScreenSource::Current().Monitors();
        ASSERT_GE(monitors.size(), 2u);
        ASSERT_EQ(monitors[0].rect, Rect(0, 0, 1280, 1024));
        audience = Rect(1280, 0, 2304, 768);
        MakeViewerActivatable(true);
        cover.setGeometry(0, 0, 1280, 1024);
        cover.show();
        ASSERT_TRUE(WaitUntil([&] { return ScreenPixel(100, 900) == cover.fill.rgb(); }));
    }
    void TearDown() override {
        auto gone = [] { return !ServiceHasOwner() && !platform::FindWindowByClass(ViewerWindowClass); };
        if (WaitUntil(gone, 3000))
            return;
        platform::MessageEndpoint endpoint;
        CViewerLink closer(&endpoint, QDBusConnection::sessionBus());
        if (closer.HasLink())
            closer.Exit();
        EXPECT_TRUE(WaitUntil(gone));
    }

    QRgb ScreenPixel(int x, int y) {
        QCoreApplication::processEvents();
        const auto frame = screen->Capture(Rect(x, y, x + 1, y + 1));
        return frame.IsNull() ? 0 : frame.image.pixel(0, 0) | 0xFF000000u;
    }
    // Monitor 2 near its bottom-left corner, away from the controller's dialog at the top of monitor 1.
    QRgb AudiencePixel() { return ScreenPixel(audience.left + 60, audience.bottom - 60); }
    bool AudienceShows(const QColor& colour) {
        return WaitUntil([&] { return AudiencePixel() == colour.rgb(); });
    }
    // Round trips through the viewer's event loop, so that a frame it would take is on the screen.
    void DispatchViewer() {
        platform::MessageEndpoint sender;
        const platform::WindowId window = platform::FindWindowByClass(ViewerWindowClass);
        const platform::MessageId command = platform::RegisterMessage(CommandMessage);
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            sender.Send(window, command, CodeSetZoomFit, 3, 10s);
        }
        QCoreApplication::processEvents();
    }

    ColourWindow cover;
    Rect audience;
    std::unique_ptr<platform::ScreenCapture> screen = platform::ScreenCapture::Create();
};

void PressKeys(const char* keys) {
    ASSERT_EQ(QProcess::execute("xdotool", {"key", "--clearmodifiers", keys}), 0);
}

TEST_F(PresentingTest, HotKeysOfTheRunningControllerStartPauseAndStopTheViewer) {
    // Fresh settings (this test's own folders): Ctrl+Shift+9 starts and pauses, Ctrl+Shift+0 stops, the whole
    // monitor is presented.
    QProcess controller;
    controller.setProcessChannelMode(QProcess::ForwardedChannels);
    controller.start(ProgramPath("ORVControl"), {});
    ASSERT_TRUE(controller.waitForStarted(30000));
    ASSERT_TRUE(WaitUntil([&] { return CatchesSignal(controller.processId(), SIGTERM); }, 60000));
    ASSERT_TRUE(WaitUntil([] { return ServiceHasOwner() && platform::FindWindowByClass(ViewerWindowClass); }, 60000))
        << "the controller started the viewer";
    cover.raise();
    const QColor first = cover.fill;
    // The controller's dialog, shown with fresh settings, is hidden around a pause and shown again after it.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    std::vector<xcb_window_t> dialogs;
    ASSERT_TRUE(WaitUntil([&] { return (dialogs = ControllerDialogWindows(c)).size() == 1; }));
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, dialogs[0], XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    PressKeys("ctrl+shift+9");
    EXPECT_TRUE(AudienceShows(first)) << "presenting monitor 1 on monitor 2";

    PressKeys("ctrl+shift+9");
    bool bHidden = false;
    const bool bShownAgain = WaitUntil([&] {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            const uint8_t type = event->response_type & 0x7f;
            free(event);
            if (type == XCB_UNMAP_NOTIFY)
                bHidden = true;
            else if (type == XCB_MAP_NOTIFY && bHidden)
                return true;
        }
        return false;
    });
    xcb_disconnect(c);
    ASSERT_TRUE(bShownAgain) << "the pause ran";
    // Paused: monitor 1 changes, monitor 2 keeps the last frame.
    cover.fill = QColor(230, 40, 40);
    cover.update();
    ASSERT_TRUE(WaitUntil([&] { return ScreenPixel(100, 900) == cover.fill.rgb(); }));
    DispatchViewer();
    EXPECT_EQ(AudiencePixel(), first.rgb()) << "paused";

    PressKeys("ctrl+shift+0");
    EXPECT_TRUE(WaitUntil([&] {
        DispatchViewer();
        return AudiencePixel() != first.rgb() && AudiencePixel() != cover.fill.rgb();
    })) << "stopped: monitor 2 shows the viewer no more";

    ::kill(static_cast<pid_t>(controller.processId()), SIGTERM);
    ASSERT_TRUE(controller.waitForFinished(30000));
    EXPECT_EQ(controller.exitCode(), 0);
    EXPECT_TRUE(WaitUntil([] { return !ServiceHasOwner(); })) << "the viewer ends with the controller";
}

class DialogPresentingTest : public PresentingTest {
protected:
    void SetUp() override {
        PresentingTest::SetUp();
        ASSERT_TRUE(endpoint.OwnClass(ControllerWindowClass));
        dialog.OnInitDialog(true);
        ASSERT_TRUE(link.HasRemoteObject()) << "the dialog's start-up started and linked the viewer";
        cover.raise();
    }
    void TearDown() override {
        if (link.HasLink())
            link.Exit();
        PresentingTest::TearDown();
    }
    // The panel's buttons are back in the stopped state.
    bool ButtonsStopped() {
        QToolButton* start = dialog.Panel()->Button(CSelectforStart::IdStart);
        QToolButton* stop = dialog.Panel()->Button(CSelectforStart::IdStop);
        return dialog.State() == CORVControlDlg::Stopped && !start->isHidden() && stop->isHidden() &&
               !dialog.CommandAction(32008)->isEnabled();
    }

    platform::MessageEndpoint endpoint;
    CViewerLink link{&endpoint, QDBusConnection::sessionBus()};
    CORVControlDlg dialog{link, ProgramPath("ORVViewer")};
};

TEST_F(DialogPresentingTest, StartPresentsAndTheStoppedEventOrAKilledViewerResetsTheButtons) {
    ASSERT_TRUE(dialog.OnCommand(32006));
    ASSERT_EQ(dialog.State(), CORVControlDlg::Presenting);
    EXPECT_TRUE(dialog.CommandAction(32008)->isEnabled());
    EXPECT_TRUE(AudienceShows(cover.fill));

    // The viewer's stopped event, as the viewer sends it over the message channel.
    platform::MessageEndpoint viewerSide;
    ASSERT_TRUE(viewerSide.Post(endpoint.Window(), platform::RegisterMessage(EventMessage), EventStopped, 0));
    EXPECT_TRUE(WaitUntil([&] { return ButtonsStopped(); }));

    ASSERT_TRUE(dialog.OnCommand(32006));
    ASSERT_EQ(dialog.State(), CORVControlDlg::Presenting);
    const uint first = ViewerPid();
    ASSERT_NE(first, 0u);
    ::kill(static_cast<pid_t>(first), SIGKILL);
    EXPECT_TRUE(WaitUntil([&] { return ButtonsStopped() && !ServiceHasOwner(); })) << "a killed viewer has stopped";

    // The next Start starts a new viewer and presents again.
    dialog.OnStart();
    EXPECT_EQ(dialog.State(), CORVControlDlg::Presenting);
    EXPECT_NE(ViewerPid(), first);
    EXPECT_TRUE(AudienceShows(cover.fill));
}

TEST_F(DialogPresentingTest, TheTrayIconSitsInTheTrayAndItsMenusRunCommands) {
    ASSERT_TRUE(QSystemTrayIcon::isSystemTrayAvailable());
    QSystemTrayIcon* tray = dialog.TrayIcon();
    ASSERT_TRUE(tray);
    std::optional<std::pair<int, int>> centre;
    ASSERT_TRUE(WaitUntil([&] { return tray->isVisible() && (centre = TrayIconCentre(QCoreApplication::applicationName().toUtf8())); })) << "embedded in the tray";
    dialog.hide();
    cover.hide(); // it would cover the tray

    // The left button opens "Tray-Left"; its Start presents.
    ASSERT_EQ(QProcess::execute("xdotool", {"mousemove", QString::number(centre->first),
                                            QString::number(centre->second), "click", "1"}),
              0);
    QMenu* left = dialog.TrayMenu(0);
    ASSERT_TRUE(WaitUntil([&] { return left->isVisible(); }));
    QAction* start = left->actions().at(0);
    ASSERT_EQ(start->data().toUInt(), 32006u);
    EXPECT_TRUE(start->isEnabled());
    left->hide();
    start->trigger();
    EXPECT_EQ(dialog.State(), CORVControlDlg::Presenting);

    // The right button opens "Tray-Right"; its "Main Control Pane" shows the dialog.
    ASSERT_EQ(QProcess::execute("xdotool", {"click", "3"}), 0);
    QMenu* right = dialog.TrayMenu(1);
    ASSERT_TRUE(WaitUntil([&] { return right->isVisible(); }));
    EXPECT_TRUE(right->actions().at(0)->isChecked()) << "Start while presenting";
    EXPECT_TRUE(right->actions().at(2)->isEnabled()) << "Stop while presenting";
    right->hide();
    right->actions().at(4)->trigger();
    EXPECT_TRUE(WaitUntil([&] { return dialog.isVisible(); }));
}

// Presses the left button at the first point, moves through the others and lets go at the last.
bool Drag(std::initializer_list<QPoint> points) {
    QStringList args;
    bool bFirst = true;
    for (const QPoint& p : points) {
        args << QStringLiteral("mousemove") << QString::number(p.x()) << QString::number(p.y());
        if (bFirst)
            args << QStringLiteral("mousedown") << QStringLiteral("1");
        bFirst = false;
    }
    args << QStringLiteral("mouseup") << QStringLiteral("1");
    return XdoTool(args);
}

TEST_F(DialogPresentingTest, AnAreaDraggedOnThePresentingMonitorIsWhatTheAudienceSees) {
    // Monitor 1: the left half in the cover's colour, the right half green.
    ColourWindow right;
    right.fill = QColor(30, 160, 60);
    right.setGeometry(640, 0, 640, 1024);
    right.show();
    right.raise();
    ASSERT_TRUE(WaitUntil([&] { return ScreenPixel(900, 900) == right.fill.rgb(); }));
    // Monitor 2 at its centre moved by dx: the viewer shows the area at its own scale round that centre.
    const auto shows = [&](int dx, const QColor& colour) {
        const int x = (audience.left + audience.right) / 2 + dx;
        const int y = (audience.top + audience.bottom) / 2;
        return WaitUntil([&] { return ScreenPixel(x, y) == colour.rgb(); });
    };

    // The panel's Area shows the selector at the capture area (4:3, like monitor 2, low on the left half).
    ASSERT_TRUE(CCaptureTarget::Instance().SetArea(100, 500, 499, 799));
    ASSERT_TRUE(dialog.OnCommand(32004));
    ASSERT_EQ(dialog.Panel()->GetCaptureKind(), CSelectforStart::KindArea);
    CAreaSelector* selector = dialog.Panel()->AreaSelector();
    ASSERT_NE(selector, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return selector->windowHandle() && selector->windowHandle()->isExposed(); }));
    ASSERT_TRUE(dialog.OnCommand(32006));
    ASSERT_EQ(dialog.State(), CORVControlDlg::Presenting);
    EXPECT_TRUE(shows(0, cover.fill)) << "the area on the left half";

    // Move: the top-left bracket dragged by (+640, 0) takes the area onto the green half.
    ASSERT_TRUE(Drag({{96, 510}, {300, 510}, {500, 510}, {736, 510}}));
    EXPECT_TRUE(WaitUntil([] { return CCaptureTarget::Instance().GetArea() == Rect(740, 500, 1139, 799); }));
    EXPECT_TRUE(shows(0, right.fill)) << "the moved area reached the viewer";

    // The panel's Area again: presenting restarts on the whole monitor, whose bottom-left is the cover's.
    ASSERT_TRUE(dialog.OnCommand(32004));
    EXPECT_EQ(dialog.Panel()->AreaSelector(), nullptr);
    EXPECT_TRUE(AudienceShows(cover.fill)) << "full screen again";
    // And once more: presenting restarts on the area, which was kept.
    ASSERT_TRUE(dialog.OnCommand(32004));
    selector = dialog.Panel()->AreaSelector();
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->GetArea(), Rect(740, 500, 1139, 799));
    ASSERT_TRUE(WaitUntil([&] { return selector->windowHandle() && selector->windowHandle()->isExposed(); }));
    EXPECT_TRUE(shows(0, right.fill)) << "the area again";

    // Resize: the top-left corner square dragged by (-400, -300) spreads the area over both halves.
    ASSERT_TRUE(Drag({{736, 496}, {536, 346}, {336, 196}}));
    EXPECT_TRUE(WaitUntil([] { return CCaptureTarget::Instance().GetArea() == Rect(340, 200, 1139, 799); }));
    EXPECT_TRUE(shows(-200, cover.fill)) << "the resized area reached the viewer";
    EXPECT_TRUE(shows(200, right.fill));
    EXPECT_EQ(CCoreAssist::GetInstance().GetOptions().m_rcCaptureArea, Rect(340, 200, 1139, 799));
}

// Every widget of the list that is shown lies wholly inside the dialog's client area.
::testing::AssertionResult InsideDialog(QWidget* dialog, const std::vector<QWidget*>& widgets) {
    for (QWidget* w : widgets) {
        if (w->isHidden())
            continue;
        const QRect inDialog(w->mapTo(dialog, QPoint(0, 0)), w->size());
        if (!dialog->rect().contains(inDialog) || inDialog.isEmpty())
            return ::testing::AssertionFailure()
                   << w->metaObject()->className() << " " << w->property("ctrlId").toInt() << " at "
                   << inDialog.x() << "," << inDialog.y() << " " << inDialog.width() << "x" << inDialog.height()
                   << " outside the dialog's " << dialog->width() << "x" << dialog->height();
    }
    return ::testing::AssertionSuccess();
}

TEST_F(DialogPresentingTest, ThePanelAndTheToolBarFitTheDialogInEveryStateAndSkin) {
    dialog.show();
    ASSERT_TRUE(WaitUntil([&] { return dialog.windowHandle() && dialog.windowHandle()->isExposed(); }));
    CSelectforStart* panel = dialog.Panel();
    auto panelWidgets = [&] {
        return std::vector<QWidget*>{panel,
                                               panel->Button(CSelectforStart::IdFullScreen),
                                               panel->Button(CSelectforStart::IdArea),
                                               panel->Button(CSelectforStart::IdApplication),
                                               panel->Button(CSelectforStart::IdStart),
                                               panel->Button(CSelectforStart::IdStop),
                                               panel->Button(CSelectforStart::IdPause),
                                               dialog.StatusBar()};
    };
    const QSize stopped = dialog.size();
    EXPECT_TRUE(InsideDialog(&dialog, panelWidgets()));
    EXPECT_FALSE(panel->Button(CSelectforStart::IdStart)->isHidden());
    EXPECT_GE(dialog.height(), panel->GetPanelSize().height() + dialog.StatusBar()->height());

    struct Step {
        unsigned command;
        int state;
    };
    for (const unsigned skin : {34203u, 34206u}) {
        ASSERT_TRUE(dialog.OnCommand(skin));
        for (const Step& step : {Step{32006, CORVControlDlg::Presenting}, Step{32007, CORVControlDlg::Paused},
                                 Step{32006, CORVControlDlg::Presenting}, Step{32008, CORVControlDlg::Stopped}}) {
            ASSERT_TRUE(dialog.OnCommand(step.command));
            ASSERT_EQ(dialog.State(), step.state) << step.command;
            QCoreApplication::processEvents();
            EXPECT_TRUE(InsideDialog(&dialog, panelWidgets())) << step.command << " skin " << skin;
            QToolBar* bar = dialog.ToolBar();
            EXPECT_EQ(bar->isHidden(), step.state == CORVControlDlg::Stopped);
            if (!bar->isHidden()) {
                EXPECT_TRUE(InsideDialog(&dialog, {bar}));
                EXPECT_GE(bar->width(), bar->sizeHint().width()) << "every tool shows";
                EXPECT_GE(dialog.width(), panel->GetPanelSize().width());
            }
        }
        if (skin == 34203u) {
            EXPECT_EQ(dialog.size(), stopped) << "stopped again: the size of the stopped dialog";
        }
    }
}

// The bar hidden on an edge, whatever the presenting state: the presenting state and its text stay, Stop keeps a
// strip of the hidden bar on the presenting monitor, and the pointer on that strip brings the bar back.
TEST_F(DialogPresentingTest, HidingOnEachEdgeKeepsPresentingAndTheHiddenBarComesBackAfterStop) {
    // The cover leaves the monitor's edges free: a window over the whole monitor counts as a full-screen one, which
    // the window manager keeps above every other while it has the focus.
    cover.setGeometry(40, 40, 1200, 944);
    ASSERT_TRUE(WaitUntil([&] { return ScreenPixel(100, 900) == cover.fill.rgb() && ScreenPixel(10, 500) != cover.fill.rgb(); }));
    dialog.show();
    ASSERT_TRUE(WaitUntil([&] { return dialog.windowHandle() && dialog.windowHandle()->isExposed(); }));
    const Rect presenting(0, 0, 1280, 1024);
    QLabel* status = dialog.StatusBar()->findChild<QLabel*>(QStringLiteral("statusText"));
    ASSERT_NE(status, nullptr);
    // The pointer away from every edge: over the bar, it would keep it in view.
    ASSERT_TRUE(XdoTool({"mousemove", "640", "700"}));
    // The screen's right edge is the audience monitor's: the presenting monitor's right edge lies between the two.
    struct Edge {
        unsigned command;
        int edge;
        Rect monitor;
    };
    const Rect audience(1280, 0, 2304, 768);
    for (const Edge& e :
         {Edge{34186, CDeskBarDlg::EdgeTop, presenting}, Edge{34188, CDeskBarDlg::EdgeRight, audience},
          Edge{34187, CDeskBarDlg::EdgeLeft, presenting}, Edge{34189, CDeskBarDlg::EdgeBottom, presenting}}) {
        const Rect& monitor = e.monitor;
        ASSERT_TRUE(dialog.OnCommand(32006));
        ASSERT_EQ(dialog.State(), CORVControlDlg::Presenting);
        ASSERT_TRUE(dialog.OnCommand(e.command));
        EXPECT_EQ(dialog.GetEffectiveEdge(), e.edge);
        EXPECT_EQ(dialog.State(), CORVControlDlg::Presenting) << e.command;
        EXPECT_TRUE(status->text().contains(QStringLiteral("Now Presenting"))) << status->text().toStdString();
        EXPECT_TRUE(AudienceShows(cover.fill)) << "still presenting after " << e.command;
        ASSERT_TRUE(WaitUntil([&] { return !dialog.IsBarShown(); })) << "edge " << e.edge << ": slid away";

        ASSERT_TRUE(dialog.OnCommand(32008));
        EXPECT_EQ(dialog.State(), CORVControlDlg::Stopped);
        EXPECT_TRUE(status->text().contains(QStringLiteral("Select Area"))) << status->text().toStdString();
        Rect strip;
        const auto hidden = [&] {
            strip = dialog.WindowRect();
            strip.IntersectRect(strip, monitor);
            return !strip.IsRectEmpty() && std::min(strip.Width(), strip.Height()) <= 8;
        };
        ASSERT_TRUE(WaitUntil(hidden)) << "edge " << e.edge << ": a strip of the hidden bar stays on the monitor";
        const platform::Point centre = strip.CenterPoint();
        ASSERT_TRUE(XdoTool({"mousemove", QString::number(centre.x), QString::number(centre.y)}));
        EXPECT_TRUE(WaitUntil([&] { return dialog.IsBarShown(); })) << "edge " << e.edge << ": back under the pointer";
        EXPECT_TRUE(WaitUntil([&] {
            Rect shown = dialog.WindowRect();
            shown.IntersectRect(shown, monitor);
            return shown == dialog.WindowRect();
        })) << "edge "
            << e.edge << ": wholly on its monitor";
        ASSERT_TRUE(XdoTool({"mousemove", "640", "700"}));
    }
}

} // namespace
