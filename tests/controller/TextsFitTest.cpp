// Every text the controller shows in its windows fits its control, in the built-in texts and in every language file
// the programs ship: the main window, its capture panel (stopped, presenting and paused, with one monitor and with
// two), the preference pages, Change Monitors, About and the exit question. Message boxes lay themselves out and are
// not looked at.
#include "controller/CAboutDialog.h"
#include "controller/CCoreAssist.h"
#include "controller/CDlgCloseAsk.h"
#include "controller/CDlgSelMonitor.h"
#include "controller/CORVControlDlg.h"
#include "controller/CPreferenceSheet.h"
#include "controller/CPresentingHost.h"
#include "controller/CSelectforStart.h"
#include "controller/CViewerLink.h"
#include "platform/FixedScreenSource.h"
#include "shared/CCaptureTarget.h"
#include "shared/COptions.h"
#include "shared/Language.h"
#include "support/InstalledFakeHotKeys.h"
#include "support/ShippedLanguages.h"
#include "support/TextFit.h"

#include <QApplication>
#include <QDBusConnection>
#include <QLabel>
#include <QMessageBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using platform::MonitorInfo;
using platform::Rect;

using testsupport::ShippedLanguage;

// Stands in for the main window behind the capture panel: the test sets the state directly, each
// action does nothing and there is no main window, so the panel can be drawn in any state without
// a viewer.
class PanelHost : public CPresentingHost {
public:
    // Read back by the panel through GetPresentingState; the panel test uses 0, 1 and 2 for
    // stopped, presenting and paused.
    int state = 0;
    int GetPresentingState() const override { return state; }
    void OnStart() override {}
    void OnPause() override {}
    void OnStop() override {}
    void OnChangeMonitors() override {}
    void ApplyArea(const Rect&) override {}
    void UpdateStatusText() override {}
    QWidget* MainWindow() override { return nullptr; }
};

// Each test runs once for every language that ShippedLanguages returns, and the language is in
// effect for the whole test.
class TextsFitTest : public ::testing::TestWithParam<ShippedLanguage> {
protected:
    // The screen source is installed before UseMonitors, because InitDefaults there takes its
    // defaults from the installed monitors. The language counts as taken only when StartLanguage
    // returns the parameter's own id.
    void SetUp() override {
        ASSERT_TRUE(m_config.isValid());
        platform::ScreenSource::Install(&m_screens);
        UseMonitors(2);
        ASSERT_EQ(testsupport::StartLanguage(GetParam(), m_config.path()), GetParam().id)
            << GetParam().name << " is not taken";
    }
    void TearDown() override {
        // Id 0 is started again and the screens are removed, so the next parameter begins from the
        // same ground.
        testsupport::StartLanguage({"built-in", 0}, m_config.path());
        platform::ScreenSource::Install(nullptr);
    }
    void UseMonitors(int count) {
        // The second monitor begins at x 1280, beside the 1280 by 1024 primary, and only the
        // primary is marked true. Resizing to 1 keeps just the primary. InitDefaults then sets the
        // capture target again from the new set.
        std::vector<MonitorInfo> monitors{{1, Rect(0, 0, 1280, 1024), Rect(0, 0, 1280, 1024), true},
                                          {2, Rect(1280, 0, 2304, 768), Rect(1280, 0, 2304, 768), false}};
        monitors.resize(size_t(count));
        m_screens.SetMonitors(monitors);
        CCaptureTarget::Instance().InitDefaults();
    }
    // Shows the window as a person would see it and lists what does not fit.
    static std::vector<std::string> Unfit(QWidget& window) {
        window.show();
        // Lets pending layout and resize events run before anything is measured.
        QApplication::processEvents();
        auto unfit = testsupport::TextsThatDoNotFit(&window);
        window.hide();
        return unfit;
    }
    static void CloseMessageBoxes() {
        // Windows opened during a case, such as the main window's, are removed here. deleteLater
        // only takes effect in the event loop, hence processEvents after the loop.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(w))
                w->deleteLater();
        QApplication::processEvents();
    }

    // The folder to which StartLanguage writes its configuration. SetUp stops the test if the
    // folder could not be made.
    QTemporaryDir m_config;
    platform::FixedScreenSource m_screens;
    // The main window registers the program's hot keys as it starts.
    test::InstalledFakeHotKeys m_hotKeys{CCoreAssist::GetInstance().GetOptions()};
};

TEST_P(TextsFitTest, TheMainWindowsTextsFit) {
    // A connection looked up by a name that was never opened is not connected, so no bus viewer is
    // reached.
    CViewerLink link{nullptr, QDBusConnection(QStringLiteral("no-bus"))};
    CORVControlDlg dialog{link, QStringLiteral("/nonexistent/ORVViewer")};
    dialog.OnInitDialog(false);
    const auto unfit = Unfit(dialog);
    EXPECT_TRUE(unfit.empty()) << GetParam().name << testsupport::Lines(unfit);
    // Close may raise message boxes; they are cleared before the next test.
    dialog.OnClose();
    CloseMessageBoxes();
}

TEST_P(TextsFitTest, TheCapturePanelsTextsFitInEveryState) {
    struct Case {
        int monitors;
        int state; // stopped, presenting, paused
    };
    // Three states with two monitors, and the stopped state once more with only one monitor.
    for (const Case c : {Case{2, 0}, Case{2, 1}, Case{2, 2}, Case{1, 0}}) {
        UseMonitors(c.monitors);
        PanelHost host;
        host.state = c.state;
        CSelectforStart panel(&host);
        panel.show();
        panel.Refresh();
        const auto unfit = Unfit(panel);
        EXPECT_TRUE(unfit.empty()) << GetParam().name << ", " << c.monitors << " monitor(s), state " << c.state
                                   << testsupport::Lines(unfit);
        CloseMessageBoxes();
    }
}

// The panel's heading keeps the template's place across (x 49, width 113 dialog units) and its middle (y 10, height
// 16); the height below and above that middle is what a wrapped translation takes.
TEST_P(TextsFitTest, TheCapturePanelsHeadingKeepsTheTemplatesPlace) {
    // Dialog units to pixels, 3/2 across and 13/8 down, in integer steps. For example, 49 gives
    // 73, 113 gives 169, 10 gives 16 and 16 gives 26, so the heading's middle is expected at 16 +
    // 13 = 29.
    const auto px = [](int dlu) { return dlu * 3 / 2; };
    const auto py = [](int dlu) { return dlu * 13 / 8; };
    PanelHost host;
    CSelectforStart panel(&host);
    panel.show();
    panel.Refresh();
    QLabel* heading = nullptr;
    // Picks the label by its ctrlId property; if several labels carry it, the last one found is
    // used.
    for (QLabel* label : panel.findChildren<QLabel*>())
        if (label->property("ctrlId").toInt() == CSelectforStart::IdSelectText)
            heading = label;
    ASSERT_NE(heading, nullptr);
    ASSERT_TRUE(heading->isVisible());
    const QRect r = heading->geometry();
    EXPECT_EQ(r.left(), px(49));
    EXPECT_EQ(r.width(), px(113));
    // One pixel of slack covers an odd height, whose half falls between pixels.
    EXPECT_NEAR(r.top() + r.height() / 2.0, py(10) + py(16) / 2.0, 1.0);
    EXPECT_TRUE(heading->alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(Unfit(panel).empty()) << GetParam().name;
}

TEST_P(TextsFitTest, ThePreferencePagesTextsFit) {
    COptions options;
    CPreferenceSheet sheet(options);
    // Each page is made current before it is measured, so its controls are the visible ones.
    for (int page = 0; page < sheet.Tabs()->count(); ++page) {
        sheet.Tabs()->setCurrentIndex(page);
        const auto unfit = Unfit(sheet);
        EXPECT_TRUE(unfit.empty()) << GetParam().name << ", page " << sheet.Tabs()->tabText(page).toStdString()
                                   << testsupport::Lines(unfit);
    }
}

TEST_P(TextsFitTest, TheSmallDialogsTextsFit) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<QDialog>()> make;
    };
    // Each dialog is built fresh by its factory and destroyed with its unique_ptr once its case is
    // done.
    const Case cases[] = {
        {"Change Monitors", [] { return std::make_unique<CDlgSelMonitor>(CCaptureTarget::Instance()); }},
        {"About", [] { return std::make_unique<CAboutDialog>(); }},
        {"exit or hide", [] { return std::make_unique<CDlgCloseAsk>(); }},
    };
    for (const Case& c : cases) {
        const auto dialog = c.make();
        const auto unfit = Unfit(*dialog);
        EXPECT_TRUE(unfit.empty()) << GetParam().name << ", " << c.name << testsupport::Lines(unfit);
    }
}

// The generator turns each language into a readable part of the test name.
INSTANTIATE_TEST_SUITE_P(Shipped, TextsFitTest, ::testing::ValuesIn(testsupport::ShippedLanguages()),
                         [](const auto& info) { return testsupport::ShippedLanguageName(info.param); });

} // namespace
