// The main dialog without a viewer: the checked and enabled states of its commands, Start refused with its message
// (from the menu and from hot key 1) while hot key 2 does nothing when stopped, skins, the language menu's items
// after "&Default", Escape or Enter leave the dialog open, and the monitors: a new audience monitor keeps the area,
// a new presenting monitor centres it and takes the area selector along, and a display change that leaves one monitor
// shows the panel's warning.
#include "controller/CAreaSelector.h"
#include "controller/CCoreAssist.h"
#include "controller/CORVControlDlg.h"
#include "controller/CSelectforStart.h"
#include "controller/CSharePopupBar.h"
#include "controller/CViewerLink.h"
#include "shared/Language.h"
#include "platform/FixedScreenSource.h"
#include "shared/CCaptureTarget.h"
#include "support/InstalledFakeHotKeys.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class ControlDlgTest : public ::testing::Test {
protected:
    ControlDlgTest() {
        QObject::connect(&dialog, &CORVControlDlg::MessageShown,
                         [this](unsigned id, const QString&, int) { messages.push_back(id); });
    }
    ~ControlDlgTest() override {
        for (QWidget* box : dialog.findChildren<QMessageBox*>())
            delete box;
    }
    bool Checked(unsigned id) { return dialog.CommandAction(id)->isChecked(); }
    bool Enabled(unsigned id) { return dialog.CommandAction(id)->isEnabled(); }

    // No endpoint and no bus: no viewer can be reached.
    CViewerLink link{nullptr, QDBusConnection(QStringLiteral("no-bus"))};
    CORVControlDlg dialog{link, QStringLiteral("/nonexistent/ORVViewer")};
    std::vector<unsigned> messages;
};

TEST_F(ControlDlgTest, CommandStatesWhileStopped) {
    dialog.UpdateCommandStates();
    EXPECT_TRUE(Enabled(32006));
    EXPECT_FALSE(Checked(32006));
    EXPECT_FALSE(Enabled(32007));
    EXPECT_TRUE(Checked(32008));
    EXPECT_FALSE(Enabled(32008));
    for (const unsigned id : {32009u, 32010u, 32011u, 32019u, 32020u, 32018u, 32015u, 32016u, 34120u, 34099u})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Checked(32003)) << "full screen is the panel's kind";
    EXPECT_TRUE(Checked(32016)) << "the actual pointer by default";
    EXPECT_TRUE(Checked(34203)) << "the default skin";
    EXPECT_TRUE(dialog.ToolBar()->isHidden()) << "the tool bar shows only while presenting";

    ASSERT_TRUE(dialog.OnCommand(32004));
    EXPECT_TRUE(Checked(32004));
    EXPECT_FALSE(Checked(32003));
    ASSERT_TRUE(dialog.OnCommand(34206));
    EXPECT_EQ(dialog.SkinCommand(), 34206);
    EXPECT_TRUE(Checked(34206));
    EXPECT_FALSE(Checked(34203));
    EXPECT_FALSE(dialog.OnCommand(12345));
}

TEST_F(ControlDlgTest, StartWithoutViewerIsRefusedFromMenuAndHotKeyAndHotKey2DoesNothingWhenStopped) {
    test::InstalledFakeHotKeys hotKeys(CCoreAssist::GetInstance().GetOptions());
    platform::FakeHotKeyRegistrar& registrar = hotKeys.registrar;
    dialog.RegisterHotKeys();
    ASSERT_EQ(registrar.Registrations().size(), 2u);
    EXPECT_EQ(registrar.Registrations().at(1).virtualKey, 0x39) << "Ctrl+Shift+9";
    EXPECT_EQ(registrar.Registrations().at(2).virtualKey, 0x30) << "Ctrl+Shift+0";

    dialog.CommandAction(32006)->trigger();
    registrar.Press(1);
    registrar.Press(2);
    EXPECT_EQ(messages, (std::vector<unsigned>{2011, 2011}));
    EXPECT_EQ(dialog.State(), CORVControlDlg::Stopped);
    EXPECT_EQ(dialog.findChild<QMessageBox*>("message2011")->text(), CORVControlDlg::ViewerFailureText());
}

TEST_F(ControlDlgTest, EscapeAndEnterLeaveTheDialogOpen) {
    dialog.show();
    for (const int key : {int(Qt::Key_Escape), int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&dialog, &press);
        EXPECT_TRUE(dialog.isVisible()) << key;
    }
}

TEST_F(ControlDlgTest, EveryItemOfTheLanguageMenuIsHandled) {
    InitLanguage(50000, 50000, QStringLiteral("Language"), QString(), CCoreAssist::GetInstance().GetDataFolder(),
                 true);
    CORVControlDlg withLanguages(link, QString());
    QObject::connect(&withLanguages, &CORVControlDlg::MessageShown,
                     [this](unsigned id, const QString&, int) { messages.push_back(id); });
    QMenu* menu = withLanguages.LanguageMenu();
    QList<QAction*> items;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            items << action;
    ASSERT_GE(items.size(), 2) << "\"&Default\" and the shipped language file";
    EXPECT_EQ(items[0]->data().toUInt(), 50000u);
    const unsigned last = items.last()->data().toUInt();
    EXPECT_GT(last, 50000u);
    items.last()->trigger();
    EXPECT_EQ(CheckedCommand(), last);
    EXPECT_TRUE(items.last()->isChecked());
    items.first()->trigger();
    EXPECT_EQ(CheckedCommand(), 50000u);
    EXPECT_EQ(messages, (std::vector<unsigned>{1032, 1032}));
    for (QWidget* box : withLanguages.findChildren<QMessageBox*>())
        delete box;
}

TEST_F(ControlDlgTest, ShareBarIsNamedByItsMenuItemInTheMenusLanguage) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("German.lng"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Language]\nLanguage=1031\n[376]\n32022=&Teilen\n");
    file.close();
    SetCurrentLanguageFile(path);
    CORVControlDlg localized(link, QString());
    SetCurrentLanguageFile(QString());
    QAction* share = nullptr;
    for (QAction* action : localized.findChild<QMenuBar*>()->actions())
        if (action->data().toUInt() == 32022u)
            share = action;
    ASSERT_NE(share, nullptr);
    share->trigger();
    EXPECT_EQ(localized.ShareBar()->windowTitle(), QStringLiteral("Teilen"));
    localized.ShareBar()->hide();
}

} // namespace

namespace {

// Three monitors side by side; the capture target starts on the first with the third as audience.
// The options' docking flag and bar edge: taken at start-up, stored at the end, also after the presenter docked it.
TEST_F(ControlDlgTest, TheDockingFlagAndTheBarEdgeLastFromOneRunToTheNext) {
    COptions& options = CCoreAssist::GetInstance().GetOptions();
    const int32_t flagBefore = options.m_bAutoHide;
    const int32_t edgeBefore = options.m_nBarEdge;
    struct Case {
        int32_t flag, edge;
        bool registered;
        int hideOn; // the edge of a Hide on command before the end, or -1
        int32_t storedFlag, storedEdge;
    };
    const Case cases[] = {
        {0, 3, false, -1, 0, -1}, // docking off: not registered at all
        {1, 3, true, -1, 1, 3},   // docked at the bottom, ended before it was left
        {1, CDeskBarDlg::EdgeFloat, true, -1, 1, CDeskBarDlg::EdgeFloat},
        {0, 3, false, CDeskBarDlg::EdgeLeft, 1, CDeskBarDlg::EdgeLeft}, // Hide on switches docking on
        {1, 3, true, CDeskBarDlg::EdgeTop, 1, CDeskBarDlg::EdgeTop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flag " << c.flag << " edge " << c.edge << " hide on " << c.hideOn);
        options.m_bAutoHide = c.flag;
        options.m_nBarEdge = c.edge;
        CORVControlDlg bar{link, QStringLiteral("/nonexistent/ORVViewer")};
        bar.OnInitDialog(false);
        EXPECT_EQ(bar.IsRegistered(), c.registered);
        EXPECT_EQ(bar.IsDockingEnabled(), c.flag != 0);
        if (c.registered) {
            EXPECT_EQ(bar.GetLastDockedEdge(), c.edge == CDeskBarDlg::EdgeFloat ? CDeskBarDlg::EdgeTop : c.edge);
        }
        if (c.hideOn >= 0)
            bar.OnHideOnEdge(c.hideOn);
        options.m_bAutoHide = -7;
        options.m_nBarEdge = c.edge;
        bar.OnClose();
        EXPECT_EQ(options.m_bAutoHide, c.storedFlag);
        EXPECT_EQ(options.m_nBarEdge, c.storedEdge);
    }
    options.m_bAutoHide = flagBefore;
    options.m_nBarEdge = edgeBefore;
}

class ControlDlgMonitorsTest : public ControlDlgTest {
protected:
    static platform::FixedScreenSource* Source() {
        static platform::FixedScreenSource source({
            {1, platform::Rect(0, 0, 1280, 1024), platform::Rect(0, 0, 1280, 1024), true},
            {2, platform::Rect(1280, 0, 2304, 768), platform::Rect(1280, 0, 2304, 768), false},
            {3, platform::Rect(2304, 0, 3328, 768), platform::Rect(2304, 0, 3328, 768), false},
        });
        platform::ScreenSource::Install(&source);
        return &source;
    }
    ControlDlgMonitorsTest() : installed(Source()) {
        CCaptureTarget& target = CCaptureTarget::Instance();
        EXPECT_TRUE(target.SetMonitors(1, 3));
        EXPECT_TRUE(target.SetArea(100, 100, 500, 400));
    }
    ~ControlDlgMonitorsTest() override { platform::ScreenSource::Install(nullptr); }
    platform::FixedScreenSource* installed;
};

TEST_F(ControlDlgMonitorsTest, AnotherAudienceMonitorKeepsTheAreaAnotherSourceCentresIt) {
    const CCaptureTarget& target = CCaptureTarget::Instance();
    dialog.ApplyMonitors(1, 2);
    EXPECT_EQ(target.GetViewerMonitor().GetHandle(), 2u);
    EXPECT_EQ(target.GetArea(), platform::Rect(100, 100, 500, 400)) << "the area stays where the viewer has it";

    dialog.ApplyMonitors(2, 3);
    EXPECT_EQ(target.GetSourceMonitor().GetHandle(), 2u);
    EXPECT_EQ(target.GetArea(), platform::Rect(1592, 234, 1992, 534)) << "centred on the new presenting monitor";

    // The chooser lists the monitors other than the source; choosing one makes it the audience.
    QComboBox* combo = dialog.MonitorCombo();
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), "Primary Monitor");
    EXPECT_EQ(combo->currentData().toUInt(), 3u);
    dialog.ApplyMonitors(1, 2);
    combo->setCurrentIndex(combo->findData(3u));
    EXPECT_EQ(target.GetViewerMonitor().GetHandle(), 3u);
    EXPECT_EQ(target.GetSourceMonitor().GetHandle(), 1u);
    dialog.ApplyMonitors(2, 3);
    ASSERT_EQ(combo->findData(2u), -1) << "the source is not listed";
}

TEST_F(ControlDlgMonitorsTest, AnotherSourceMonitorTakesTheAreaSelectorAlong) {
    ASSERT_TRUE(dialog.OnCommand(32004));
    ASSERT_NE(dialog.Panel()->AreaSelector(), nullptr);
    EXPECT_EQ(dialog.Panel()->AreaSelector()->GetArea(), platform::Rect(100, 100, 500, 400));

    // Any change of the presenting monitor, not only Change Monitors: the brackets go with the area.
    dialog.ApplyMonitors(2, 3);
    const CAreaSelector* selector = dialog.Panel()->AreaSelector();
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->GetArea(), platform::Rect(1592, 234, 1992, 534));
    EXPECT_EQ(selector->geometry(), QRect(1280, 0, 1024, 768)) << "the selector lies over the new presenting monitor";
    EXPECT_FALSE(selector->isHidden());

    // Only a new audience monitor: the selector stays as it is.
    dialog.ApplyMonitors(2, 1);
    EXPECT_EQ(dialog.Panel()->AreaSelector(), selector);
    ASSERT_TRUE(dialog.OnCommand(32004)); // back to full screen
}

TEST_F(ControlDlgMonitorsTest, ADisplayChangeShowsTheOneMonitorWarningAndHidesChangeMonitors) {
    dialog.OnInitDialog(false);
    const auto oneMonitorText = [&] {
        for (QWidget* w : dialog.Panel()->findChildren<QWidget*>())
            if (w->property("ctrlId").toInt() == CSelectforStart::IdOneMonitorText)
                return w;
        return static_cast<QWidget*>(nullptr);
    }();
    ASSERT_NE(oneMonitorText, nullptr);
    QWidget* changeMonitors = dialog.Panel()->Button(CSelectforStart::IdChangeMonitors);
    ASSERT_NE(changeMonitors, nullptr);
    EXPECT_TRUE(oneMonitorText->isHidden());
    EXPECT_FALSE(changeMonitors->isHidden());

    // The audience monitor goes away and only one is left.
    const auto all = installed->Monitors();
    installed->SetMonitors({all[0]});
    dialog.OnDisplayChange();
    EXPECT_FALSE(oneMonitorText->isHidden());
    EXPECT_TRUE(changeMonitors->isHidden());

    // It comes back.
    installed->SetMonitors(all);
    dialog.OnDisplayChange();
    EXPECT_TRUE(oneMonitorText->isHidden());
    EXPECT_FALSE(changeMonitors->isHidden());
    dialog.OnClose();
}

} // namespace
