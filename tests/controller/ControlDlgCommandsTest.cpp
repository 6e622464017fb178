// Commands of the main dialog that end outside it: a start-up that finds no viewer says so, the share networks open
// the browser or the mail program and end the share prompts only when something opened, F1 opens the help page of
// the window it is pressed in (and a help page no browser can show is reported), a check for updates the presenter
// asks for without an update address says so while the automatic one stays silent, and Tip of the Day shows the
// shipped tips.
#include "controller/CCoreAssist.h"
#include "controller/CDlgPointer.h"
#include "controller/CORVControlDlg.h"
#include "controller/CPgeOptHotKey.h"
#include "controller/CPreferenceSheet.h"
#include "controller/CTipOfTheDay.h"
#include "controller/CViewerLink.h"
#include "widgets/WebAddress.h"
#include "platform/Folders.h"
#include "shared/COptions.h"

#include <QApplication>
#include <QDBusConnection>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include <vector>

namespace {

// What the dialog opened; the answer tells whether the browser or mail program came up.
struct Opener {
    explicit Opener(bool answer = true) {
        SetAddressOpenerForTest([this, answer](const QUrl& url) {
            opened.push_back(url);
            return answer;
        });
    }
    ~Opener() { SetAddressOpenerForTest({}); }
    std::vector<QUrl> opened;
};

class ControlDlgCommandsTest : public ::testing::Test {
protected:
    ControlDlgCommandsTest() {
        QObject::connect(&dialog, &CORVControlDlg::MessageShown,
                         [this](unsigned id, const QString&, int) { messages.push_back(id); });
        // No update address is set in this test's profile.
        QFile::remove(platform::DataFolder() + QStringLiteral("Config.ini"));
        CCoreAssist::GetInstance().GetOptions().m_bSharePromptDone = 0;
    }
    ~ControlDlgCommandsTest() override {
        for (QWidget* box : dialog.findChildren<QMessageBox*>())
            delete box;
        CCoreAssist::GetInstance().GetOptions().m_bSharePromptDone = 0;
    }
    QMessageBox* Box(const char* name) { return dialog.findChild<QMessageBox*>(QLatin1String(name)); }
    void PressF1(QWidget* widget) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
    }

    // No endpoint and no bus: no viewer can be reached, and none can be started.
    CViewerLink link{nullptr, QDBusConnection(QStringLiteral("no-bus"))};
    CORVControlDlg dialog{link, QStringLiteral("/nonexistent/ORVViewer")};
    std::vector<unsigned> messages;
};

TEST_F(ControlDlgCommandsTest, AStartUpThatFindsNoViewerSaysSoAndOneWithoutLinkingDoesNot) {
    dialog.OnInitDialog(false);
    EXPECT_TRUE(messages.empty()) << "not asked to link";
    dialog.OnInitDialog(true);
    EXPECT_EQ(messages, std::vector<unsigned>{2011});
    ASSERT_NE(Box("message2011"), nullptr);
    EXPECT_EQ(Box("message2011")->text(), CORVControlDlg::ViewerFailureText());
    dialog.OnClose();
}

TEST_F(ControlDlgCommandsTest, SharingOpensMailOrBrowserAndEndsThePromptsOnlyWhenSomethingOpened) {
    struct Case {
        unsigned command;
        const char* scheme;
        bool opens;
    };
    for (const Case c : {Case{32025, "mailto", true}, Case{32025, "mailto", false}, Case{32024, "https", true},
                         Case{32024, "https", false}}) {
        SCOPED_TRACE(testing::Message() << c.command << (c.opens ? " opens" : " does not open"));
        COptions& options = CCoreAssist::GetInstance().GetOptions();
        options.m_bSharePromptDone = 0;
        Opener opener(c.opens);
        dialog.OnShare(c.command);
        ASSERT_EQ(opener.opened.size(), 1u) << "handed to the desktop";
        EXPECT_EQ(opener.opened[0].scheme(), QLatin1String(c.scheme));
        EXPECT_EQ(options.m_bSharePromptDone, c.opens ? 1 : 0);
    }
    // The mail link is the invitation, to nobody in particular.
    Opener opener;
    dialog.OnShare(32025);
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_TRUE(opener.opened[0].path().isEmpty());
    EXPECT_FALSE(QUrlQuery(opener.opened[0]).queryItemValue(QStringLiteral("subject")).isEmpty());
}

TEST(MailLink, OnlyMailLinksWithoutRecipientOpen) {
    Opener opener;
    const char* refused[] = {"mailto:someone@example.org?subject=x", "https://example.org/", "file:///etc/passwd",
                             "x-unknown:?subject=x"};
    for (const char* link : refused)
        EXPECT_FALSE(OpenMailLink(QUrl(QLatin1String(link)))) << link;
    EXPECT_TRUE(opener.opened.empty());
    EXPECT_TRUE(OpenMailLink(QUrl(QStringLiteral("mailto:?subject=Hello%20there"))));
    EXPECT_EQ(opener.opened.size(), 1u);
}

TEST_F(ControlDlgCommandsTest, F1OpensTheHelpPageOfTheWindowItIsPressedIn) {
    COptions& options = CCoreAssist::GetInstance().GetOptions();
    CPgeOptHotKey presenting(options);
    CDlgPointer cursor(options);
    struct Case {
        QWidget* window;
        const char* page;
    };
    for (const Case c :
         {Case{&dialog, "main-window.html"}, Case{&presenting, "presenting.html"}, Case{&cursor, "main-window.html"}}) {
        SCOPED_TRACE(c.page);
        Opener opener;
        PressF1(c.window);
        ASSERT_EQ(opener.opened.size(), 1u);
        EXPECT_TRUE(opener.opened[0].isLocalFile());
        EXPECT_EQ(opener.opened[0].fileName(), QLatin1String(c.page));
    }
    // The menu's Help Contents opens the contents page.
    Opener opener;
    ASSERT_TRUE(dialog.OnCommand(57670));
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened[0].fileName(), QStringLiteral("ORVControl.html"));
    EXPECT_EQ(Box("helpProblem"), nullptr);
}

TEST_F(ControlDlgCommandsTest, AHelpPageNoBrowserCanShowIsReportedInAMessageBox) {
    Opener opener(false);
    PressF1(&dialog);
    ASSERT_EQ(opener.opened.size(), 1u);
    QMessageBox* box = Box("helpProblem");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().contains(QStringLiteral("browser")));
    EXPECT_TRUE(box->text().contains(QStringLiteral("main-window.html")));
}

TEST_F(ControlDlgCommandsTest, ACheckForUpdatesAskedForWithoutAnAddressSaysSoTheAutomaticOneStaysSilent) {
    COptions& options = CCoreAssist::GetInstance().GetOptions();
    options.m_bCheckNewVersion = 1;
    dialog.StartUpdateCheck(); // as the start-up's timer runs it
    EXPECT_EQ(Box("noUpdateAddress"), nullptr);
    ASSERT_TRUE(dialog.OnCommand(34144));
    QMessageBox* box = Box("noUpdateAddress");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().contains(QStringLiteral("[Update]")));
}

TEST_F(ControlDlgCommandsTest, TipOfTheDayShowsTheShippedTips) {
    const QStringList tips = CTipOfTheDay::ReadTips(platform::ResourceFolder() + QStringLiteral("tips.txt"));
    EXPECT_GE(tips.size(), 12);
    ASSERT_TRUE(dialog.OnCommand(34180));
    auto* shown = dialog.findChild<CTipOfTheDay*>(QStringLiteral("tipOfTheDay"));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->CurrentTip(), 0);
    delete shown;
}

// Program Preferences opens on the page asked for (0 to 2; any other number: the first), and once the sheet has
// closed, however it closed, the desk bar follows the auto-show-on-hover setting of the options again: click mode
// exactly when the setting is off.
TEST_F(ControlDlgCommandsTest, PreferencesOpenOnThePageAskedForAndTheBarTakesTheHoverSettingAgain) {
    COptions& options = CCoreAssist::GetInstance().GetOptions();
    const int32_t hoverBefore = options.m_bBarHover;
    struct Case {
        int page, shown;
        int32_t hover;
        bool ok;
    };
    for (const Case& c : {Case{2, 2, 0, false}, Case{1, 1, 1, true}, Case{0, 0, 0, true}, Case{7, 0, 1, false},
                          Case{-1, 0, 0, false}}) {
        // Every modal window of the command is answered: the sheet as the case says, then anything else (the report
        // of a failed save, where the test's program core has no data folder) closed.
        int shown = -1;
        QPointer<QWidget> answered;
        QTimer answering;
        QObject::connect(&answering, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == answered.data())
                return;
            answered = modal;
            auto* sheet = qobject_cast<CPreferenceSheet*>(modal);
            if (!sheet) {
                modal->close();
                return;
            }
            shown = sheet->Tabs()->currentIndex();
            options.m_bBarHover = c.hover;
            c.ok ? sheet->accept() : sheet->reject();
        });
        answering.start(10);
        dialog.ShowPreferences(c.page);
        answering.stop();
        EXPECT_EQ(shown, c.shown) << "page " << c.page;
        EXPECT_EQ(dialog.IsClickMode(), c.hover == 0) << "page " << c.page;
    }
    options.m_bBarHover = hoverBefore;
}

} // namespace
