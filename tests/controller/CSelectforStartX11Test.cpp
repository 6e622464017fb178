// The capture-mode panel on the test display (DUMMY0 1280x1024 at 0,0 presented, DUMMY1 right of it, openbox), with
// test windows of another program (xmessage) and input synthesised by XTest (xdotool): an area drawn with the mouse
// becomes the capture area, the picker chooses the window clicked and Esc cancels with nothing chosen, and the
// Application drop-down lists the test windows (not the programs' own nor a dock) with the presented one checked.
#include "controller/CSelectforStart.h"

#include "controller/CPresentingHost.h"
#include "controller/CWindowsMenuControl.h"
#include "platform/WindowTracker.h"
#include "shared/CCaptureTarget.h"
#include "support/WaitUntil.h"
#include "support/XdoTool.h"

#include <QAction>
#include <QMenu>
#include <QProcess>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::Rect;
using platform::WindowId;
using test::WaitUntil;
using test::XdoTool;

// The main dialog's part: ApplyArea fits the area and makes it the capture area, as the main dialog does.
class TestHost : public CPresentingHost {
public:
    int GetPresentingState() const override { return state; }
    void OnStart() override { ++starts; }
    void OnPause() override {}
    void OnStop() override {}
    void OnChangeMonitors() override {}
    void ApplyArea(const Rect& area) override {
        Rect fitted = area;
        CCaptureTarget::Instance().FitRectToSourceMonitor(fitted);
        if (CCaptureTarget::Instance().SetArea(fitted.left, fitted.top, fitted.right, fitted.bottom))
            ++areas;
    }
    void UpdateStatusText() override {}
    QWidget* MainWindow() override { return mainWindow; }

    int state = 0;
    int starts = 0;
    int areas = 0;
    QWidget* mainWindow = nullptr;
};

// Puts the pointer at the point as a mouse would: xdotool's absolute move warps the pointer, which the system-wide
// input does not see, so a relative step through XTest follows.
bool PointerTo(const QPoint& point) {
    return XdoTool({QStringLiteral("mousemove"), QString::number(point.x() - 1), QString::number(point.y()),
                    QStringLiteral("mousemove_relative"), QStringLiteral("1"), QStringLiteral("0")});
}

// A window of another program, found by its title.
class TestWindow {
public:
    TestWindow(const QString& title, const QRect& geometry, bool dock = false) : m_title(title) {
        m_process.start(QStringLiteral("xmessage"),
                        {QStringLiteral("-title"), title, QStringLiteral("-geometry"),
                         QStringLiteral("%1x%2+%3+%4")
                             .arg(geometry.width()).arg(geometry.height()).arg(geometry.x()).arg(geometry.y()),
                         title});
        WaitUntil([&] { return (m_id = Find()) != 0 && platform::WindowTracker::Current().IsVisible(m_id); });
        if (dock && m_id != 0) {
            QProcess::execute(QStringLiteral("xprop"),
                              {QStringLiteral("-id"), QString::number(m_id), QStringLiteral("-f"),
                               QStringLiteral("_NET_WM_WINDOW_TYPE"), QStringLiteral("32a"), QStringLiteral("-set"),
                               QStringLiteral("_NET_WM_WINDOW_TYPE"), QStringLiteral("_NET_WM_WINDOW_TYPE_DOCK")});
        }
    }
    ~TestWindow() {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
    WindowId Id() const { return m_id; }
    // A point in the window's upper part, over its text (xmessage's button sits at the bottom).
    QPoint Inside() const {
        const auto r = platform::WindowTracker::Current().WindowRect(m_id);
        return r ? QPoint((r->left + r->right) / 2, r->top + (r->bottom - r->top) / 4) : QPoint();
    }

private:
    WindowId Find() const {
        platform::WindowTracker& tracker = platform::WindowTracker::Current();
        for (WindowId w : tracker.ClientWindows())
            if (tracker.Title(w) == m_title)
                return w;
        return 0;
    }

    QString m_title;
    QProcess m_process;
    WindowId m_id = 0;
};

platform::MonitorHandle MonitorAt(int left) {
    for (const platform::MonitorInfo& m : platform::ScreenSource::Current().Monitors())
        if (m.rect.left == left)
            return m.handle;
    return 0;
}

class PanelX11 : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CCaptureTarget::Instance().SetMonitors(MonitorAt(0), MonitorAt(1280)));
        ASSERT_TRUE(CCaptureTarget::Instance().SetArea(100, 100, 499, 399));
        // The panel stands on the audience monitor, out of the way of the test windows.
        panel = std::make_unique<CSelectforStart>(&host);
        host.mainWindow = panel.get();
        panel->move(1400, 500);
        panel->show();
        ASSERT_TRUE(WaitUntil([&] { return panel->windowHandle() && panel->windowHandle()->isExposed(); }));
    }
    void TearDown() override {
        panel.reset();
        XdoTool({QStringLiteral("mousemove"), QStringLiteral("1500"), QStringLiteral("700")});
    }

    TestHost host;
    std::unique_ptr<CSelectforStart> panel;
};

TEST_F(PanelX11, AnAreaDrawnWithTheMouseBecomesTheCaptureArea) {
    panel->OnArea();
    ASSERT_EQ(panel->GetCaptureKind(), CSelectforStart::KindArea);
    CAreaSelector* selector = panel->AreaSelector();
    ASSERT_NE(selector, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return selector->windowHandle() && selector->windowHandle()->isExposed(); }));
    // The selector shows exactly the capture area.
    EXPECT_EQ(selector->GetArea(), Rect(100, 100, 499, 399));

    // Move: grab the top-left bracket and drag by (+60, +40).
    ASSERT_TRUE(XdoTool({QStringLiteral("mousemove"), QStringLiteral("96"), QStringLiteral("110"),
                         QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mousemove"),
                         QStringLiteral("126"), QStringLiteral("130"), QStringLiteral("mousemove"),
                         QStringLiteral("156"), QStringLiteral("150"), QStringLiteral("mouseup"), QStringLiteral("1")}));
    EXPECT_TRUE(WaitUntil([&] { return CCaptureTarget::Instance().GetArea() == Rect(160, 140, 559, 439); }))
        << CCaptureTarget::Instance().GetArea().left << "," << CCaptureTarget::Instance().GetArea().top;

    // Resize: the bottom-right corner square lies just outside the area's corner.
    ASSERT_TRUE(XdoTool({QStringLiteral("mousemove"), QStringLiteral("563"), QStringLiteral("443"),
                         QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mousemove"),
                         QStringLiteral("593"), QStringLiteral("463"), QStringLiteral("mouseup"), QStringLiteral("1")}));
    EXPECT_TRUE(WaitUntil([&] { return CCaptureTarget::Instance().GetArea() == Rect(160, 140, 589, 459); }));

    // Shrinking to 30 pixels or less is refused: the area keeps more than 30 pixels each way.
    ASSERT_TRUE(XdoTool({QStringLiteral("mousemove"), QStringLiteral("593"), QStringLiteral("463"),
                         QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mousemove"),
                         QStringLiteral("170"), QStringLiteral("150"), QStringLiteral("mouseup"), QStringLiteral("1")}));
    WaitUntil([] { return false; }, 300);
    const Rect area = CCaptureTarget::Instance().GetArea();
    EXPECT_GT(area.right - area.left, 30);
    EXPECT_GT(area.bottom - area.top, 30);
    EXPECT_EQ(panel->AreaSelector()->GetArea(), area);

    // Leaving area mode takes the selector away; entering again shows the same area.
    panel->OnArea();
    EXPECT_EQ(panel->AreaSelector(), nullptr);
    panel->OnArea();
    EXPECT_EQ(panel->AreaSelector()->GetArea(), area);
}

TEST_F(PanelX11, PickingAWindowByPointingAndEscCancellingWithNothingChosen) {
    ASSERT_TRUE(panel->IsPickerRegistered()) << "no XInput2 on the display";
    TestWindow a(QStringLiteral("orv pick A"), QRect(300, 300, 300, 240));
    ASSERT_NE(a.Id(), 0u);

    // Esc with nothing chosen before: full screen, nothing chosen.
    panel->OnFindApplication();
    ASSERT_TRUE(panel->Picker().IsPicking());
    ASSERT_TRUE(PointerTo(a.Inside()));
    ASSERT_TRUE(WaitUntil([&] { return panel->Picker().GetPickedWindow() == a.Id(); }));
    EXPECT_TRUE(panel->Picker().Outline().isVisible());
    ASSERT_TRUE(XdoTool({QStringLiteral("key"), QStringLiteral("Escape")}));
    ASSERT_TRUE(WaitUntil([&] { return !panel->Picker().IsPicking(); }));
    EXPECT_EQ(panel->GetChosenWindow(), 0u);
    EXPECT_EQ(panel->GetCaptureKind(), CSelectforStart::KindFullScreen);
    EXPECT_FALSE(panel->InputMonitor().IsListening());

    // Pointing and clicking chooses the window.
    panel->OnFindApplication();
    ASSERT_TRUE(PointerTo(a.Inside() + QPoint(5, 0)));
    ASSERT_TRUE(WaitUntil([&] { return panel->Picker().GetPickedWindow() == a.Id(); }));
    ASSERT_TRUE(XdoTool({QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(WaitUntil([&] { return !panel->Picker().IsPicking(); }));
    EXPECT_EQ(panel->GetChosenWindow(), a.Id());
    EXPECT_EQ(panel->GetCaptureKind(), CSelectforStart::KindApplication);
    EXPECT_EQ(CCaptureTarget::Instance().GetApplicationWindow(), a.Id());

    // Over the panel itself nothing is outlined.
    panel->OnFindApplication();
    ASSERT_TRUE(PointerTo(QPoint(1450, 520)));
    WaitUntil([] { return false; }, 300);
    EXPECT_EQ(panel->Picker().GetPickedWindow(), 0u);
    // A cancel keeps the window chosen earlier, which is still there.
    ASSERT_TRUE(XdoTool({QStringLiteral("click"), QStringLiteral("3")}));
    ASSERT_TRUE(WaitUntil([&] { return !panel->Picker().IsPicking(); }));
    EXPECT_EQ(panel->GetChosenWindow(), a.Id());
    EXPECT_EQ(panel->GetCaptureKind(), CSelectforStart::KindApplication);
}

TEST_F(PanelX11, TheApplicationMenuListsTheTestWindowsAndMarksThePresentedOne) {
    TestWindow a(QStringLiteral("orv menu A"), QRect(200, 200, 250, 120));
    TestWindow b(QStringLiteral("orv menu B"), QRect(600, 400, 250, 120));
    TestWindow dock(QStringLiteral("orv menu dock"), QRect(50, 800, 250, 60), true);
    ASSERT_NE(a.Id(), 0u);
    ASSERT_NE(b.Id(), 0u);
    ASSERT_TRUE(WaitUntil([&] { return platform::WindowTracker::Current().IsTaskBar(dock.Id()); }));

    const auto listed = [&] {
        std::vector<std::pair<QString, bool>> items;
        // The test display's own clients (its tray host) may be listed too; the test's windows are what counts.
        for (QAction* action : panel->ApplicationMenu()->actions())
            if (CWindowsMenuControl::WindowOfItem(action) != 0 && action->text().startsWith(QLatin1String("orv ")))
                items.emplace_back(action->text(), action->isChecked());
        std::sort(items.begin(), items.end());
        return items;
    };
    panel->OnApplicationDropDown();
    panel->OnApplicationDropDown(); // a second opening lists afresh, nothing twice
    using Items = std::vector<std::pair<QString, bool>>;
    EXPECT_EQ(listed(), (Items{{QStringLiteral("orv menu A"), false}, {QStringLiteral("orv menu B"), false}}));

    // Choosing an entry presents that window, and its entry carries the check mark from then on.
    QAction* entryB = nullptr;
    for (QAction* action : panel->ApplicationMenu()->actions())
        if (CWindowsMenuControl::WindowOfItem(action) == b.Id())
            entryB = action;
    ASSERT_NE(entryB, nullptr);
    host.state = 1;
    panel->OnWindowListClick(entryB);
    EXPECT_EQ(panel->GetChosenWindow(), b.Id());
    EXPECT_TRUE(WaitUntil([&] { return host.starts == 1; })) << "presenting restarts on the chosen window";
    panel->OnApplicationDropDown();
    EXPECT_EQ(listed(), (Items{{QStringLiteral("orv menu A"), false}, {QStringLiteral("orv menu B"), true}}));
}

} // namespace
