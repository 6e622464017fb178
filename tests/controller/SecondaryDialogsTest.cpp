// The controller's small dialogs: choosing the two monitors (never the same one, OK refused for an invalid pair),
// exit-or-hide (the answer kept in the options file across a restart, Escape storing nothing), the about dialog's
// version text and the share dialog's networks; their captions from a language file; and where a dialog goes when the
// docked bar would cover it.
#include "controller/CAboutDialog.h"
#include "controller/CAskShare.h"
#include "controller/CDlgCloseAsk.h"
#include "controller/CDlgSelMonitor.h"
#include "controller/CSharePopupBar.h"
#include "controller/MessageBoxes.h"
#include "platform/FixedScreenSource.h"
#include "shared/CCaptureTarget.h"
#include "shared/COptions.h"
#include "text/StringTable.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using platform::MonitorInfo;
using platform::Rect;

// Distinct monitor handles for the fixed screen source; the combos carry them as item data, and
// Shown reports 0 for "no item", so none of them may be 0.
constexpr platform::MonitorHandle kLeft = 11, kMiddle = 22, kRight = 33;

// Overrides ShowInvalidMessage so each refusal by OnOK only bumps invalidMessages, letting the
// test count refusals instead of meeting whatever the base class shows.
class CountingSelMonitor : public CDlgSelMonitor {
public:
    using CDlgSelMonitor::CDlgSelMonitor;
    int invalidMessages = 0;

protected:
    void ShowInvalidMessage() override { ++invalidMessages; }
};

// Installs the fixture's fixed screen source before each test, so the dialogs see only the
// monitors set by UseMonitors. TearDown installs nullptr because screens dies with the fixture and
// later tests must not reach it.
class SelMonitorTest : public ::testing::Test {
protected:
    void SetUp() override { platform::ScreenSource::Install(&screens); }
    void TearDown() override { platform::ScreenSource::Install(nullptr); }
    // Monitors given out of order: the lists run from left to right.
    void UseMonitors(std::vector<MonitorInfo> monitors) { screens.SetMonitors(std::move(monitors)); }
    // setCurrentIndex alone emits currentIndexChanged but not activated, which Qt sends only on
    // user interaction, so activated is emitted by hand to run the dialog's reaction to a choice.
    // A handle not in the list makes findData return -1, which clears the selection.
    static void Choose(QComboBox* combo, platform::MonitorHandle handle) {
        combo->setCurrentIndex(combo->findData(QVariant::fromValue<uint>(handle)));
        emit combo->activated(combo->currentIndex());
    }
    // With one monitor that the viewer list has taken, the source list has no current item, and
    // this gives 0 for it.
    static platform::MonitorHandle Shown(QComboBox* combo) {
        return combo->currentIndex() < 0 ? 0 : combo->currentData().toUInt();
    }

    platform::FixedScreenSource screens;
    // The target must hold a monitor pair (SetMonitors or InitDefaults) before a dialog is built,
    // since the combos are checked against it right after construction.
    CCaptureTarget target;
};

TEST_F(SelMonitorTest, ChoosingTheOtherSidesMonitorMovesTheOtherSideToTheFirstOtherMonitor) {
    // Listed right, left, middle, but the items run by position: item 0 is kLeft, the primary,
    // item 1 kMiddle and item 2 kRight.
    UseMonitors({{kRight, Rect(2048, 0, 3072, 768), Rect(2048, 0, 3072, 768), false},
                 {kLeft, Rect(0, 0, 1024, 768), Rect(0, 0, 1024, 768), true},
                 {kMiddle, Rect(1024, 0, 2048, 768), Rect(1024, 0, 2048, 768), false}});
    ASSERT_TRUE(target.SetMonitors(kLeft, kRight));
    CountingSelMonitor dialog(target);
    ASSERT_EQ(dialog.SourceCombo()->count(), 3);
    EXPECT_EQ(dialog.SourceCombo()->itemText(0), "Primary Monitor");
    EXPECT_EQ(dialog.SourceCombo()->itemText(1), "External Monitor 1");
    EXPECT_EQ(dialog.ViewerCombo()->itemText(2), "External Monitor 2");
    EXPECT_EQ(Shown(dialog.SourceCombo()), kLeft);
    EXPECT_EQ(Shown(dialog.ViewerCombo()), kRight);

    // kRight is the viewer's monitor, so choosing it as the source clashes; the viewer moves to
    // the first other monitor from the left, kLeft.
    Choose(dialog.SourceCombo(), kRight);
    EXPECT_EQ(dialog.GetSourceMonitor().GetHandle(), kRight);
    EXPECT_EQ(dialog.GetViewerMonitor().GetHandle(), kLeft);
    EXPECT_EQ(Shown(dialog.ViewerCombo()), kLeft);
    // Now the clash is on the viewer side: source kRight gives way to kLeft, the first monitor
    // other than kRight.
    Choose(dialog.ViewerCombo(), kRight);
    EXPECT_EQ(dialog.GetSourceMonitor().GetHandle(), kLeft);
    // kMiddle clashes with nothing, so the source stays on kLeft.
    Choose(dialog.ViewerCombo(), kMiddle);
    EXPECT_EQ(dialog.GetSourceMonitor().GetHandle(), kLeft);

    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.invalidMessages, 0);
}

TEST_F(SelMonitorTest, WithOneMonitorOrAMonitorGoneOkIsRefused) {
    // A single monitor: each list has one item, and both sides cannot hold it at once.
    UseMonitors({{kLeft, Rect(0, 0, 1024, 768), Rect(0, 0, 1024, 768), true}});
    target.InitDefaults();
    CountingSelMonitor dialog(target);
    EXPECT_EQ(dialog.SourceCombo()->count(), 1);
    EXPECT_EQ(dialog.ViewerCombo()->count(), 1);
    Choose(dialog.ViewerCombo(), kLeft);
    EXPECT_EQ(Shown(dialog.ViewerCombo()), kLeft);
    // Taking kLeft for the viewer leaves the source list with no current item.
    EXPECT_EQ(Shown(dialog.SourceCombo()), 0u);
    dialog.OnOK();
    EXPECT_EQ(dialog.invalidMessages, 1);
    EXPECT_NE(dialog.result(), QDialog::Accepted);

    // Two monitors chosen, then one unplugged while the dialog is open.
    UseMonitors({{kLeft, Rect(0, 0, 1024, 768), Rect(0, 0, 1024, 768), true},
                 {kRight, Rect(1024, 0, 2048, 768), Rect(1024, 0, 2048, 768), false}});
    ASSERT_TRUE(target.SetMonitors(kLeft, kRight));
    CountingSelMonitor second(target);
    // The second dialog was built with kLeft and kRight; dropping kRight afterwards leaves it
    // holding a monitor that no longer exists, and OnOK must refuse once.
    UseMonitors({{kLeft, Rect(0, 0, 1024, 768), Rect(0, 0, 1024, 768), true}});
    second.OnOK();
    EXPECT_EQ(second.invalidMessages, 1);
}

// Answers the next modal dialog with the action, once it shows.
void AnswerNextDialog(std::function<void(QWidget*)> action) {
    // The zero-delay timer runs after the caller has started the dialog's event loop; until a
    // modal widget exists it re-posts itself, so it keeps polling on every pass and never gives
    // up.
    QTimer::singleShot(0, [action] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            AnswerNextDialog(action);
            return;
        }
        action(modal);
    });
}

TEST(CloseAskTest, ChoiceIsRememberedAcrossARestartAndEscapeStoresNothing) {
    QTemporaryDir data;
    struct Case {
        const char* button; // null: Escape
        int32_t result, stored;
    };
    // Exit returns 1 and stores 1, Hide returns 0 and stores 0, and Escape returns -1 and leaves
    // the stored value alone.
    for (const Case& c : {Case{"Exit", 1, 1}, Case{"Hide", 0, 0}, Case{nullptr, -1, 2}}) {
        COptions options;
        // Starting from 2 lets the Escape case show that the value is stored unchanged.
        options.m_nCloseAction = 2;
        AnswerNextDialog([&](QWidget* dialog) {
            // The cast relies on the active modal widget being the CDlgCloseAsk that
            // AskAndRemember opens.
            auto* ask = static_cast<CDlgCloseAsk*>(dialog);
            if (c.button) {
                (QString(c.button) == "Exit" ? ask->ExitButton() : ask->HideButton())->click();
            } else {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, {});
                QCoreApplication::sendEvent(dialog, &escape);
            }
        });
        EXPECT_EQ(CDlgCloseAsk::AskAndRemember(options), c.result);
        // Saving, then loading into a fresh COptions, checks that the answer survives a restart
        // and not only sits in memory.
        ASSERT_TRUE(options.Save(data.path()));
        COptions restarted;
        restarted.Load(data.path());
        EXPECT_EQ(restarted.m_nCloseAction, c.stored) << (c.button ? c.button : "Escape");
    }
}

TEST(AboutDialogTest, VersionTextTakesTheFirstThreeParts) {
    // The comma-separated version keeps its first three parts, joined by dots after "V"; fewer
    // than three parts, or an empty version, give the name alone.
    EXPECT_EQ(CAboutDialog::NameVersionText("Orvanta", "1, 2, 3, 4"), "Orvanta V1.2.3");
    EXPECT_EQ(CAboutDialog::NameVersionText("Orvanta", "7, 0, 12"), "Orvanta V7.0.12");
    EXPECT_EQ(CAboutDialog::NameVersionText("Orvanta", "1, 2"), "Orvanta");
    EXPECT_EQ(CAboutDialog::NameVersionText("Orvanta", ""), "Orvanta");
    CAboutDialog dialog;
    // The default dialog uses the program's own version, so only the prefix is checked.
    EXPECT_TRUE(dialog.NameVersionLabel()->text().startsWith("Orvanta V"));
    EXPECT_TRUE(dialog.NameVersionLabel()->font().bold());
    EXPECT_TRUE(dialog.WebLink()->text().contains(QLatin1String(CAboutDialog::ProductWebPage)));
}

// The dialogs that carry their template number take their caption from key 0 of their section in the language file.
TEST(DialogCaptionTest, ALanguageFilesCaptionsAreUsed) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("German.lng"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Each section is named by a dialog's template number. Key 0 holds the caption, and a key
    // equal to the section number holds a wrong one, so reading that key instead of 0 fails the
    // test.
    file.write("\xEF\xBB\xBF[Language]\nLanguage=1031\n"
               "[20102]\n0=Über Orvanta\n20102=Falsch\n"
               "[116]\n0=Monitore wechseln\n116=Falsch\n"
               "[21288]\n0=Beenden oder ausblenden\n21288=Falsch\n");
    file.close();
    // The select-monitors dialog needs two monitors and a target with defaults before it can be
    // built.
    platform::FixedScreenSource screens;
    screens.SetMonitors({{kLeft, Rect(0, 0, 1024, 768), Rect(0, 0, 1024, 768), true},
                         {kRight, Rect(1024, 0, 2048, 768), Rect(1024, 0, 2048, 768), false}});
    platform::ScreenSource::Install(&screens);
    CCaptureTarget target;
    target.InitDefaults();
    SetCurrentLanguageFile(path);
    struct Case {
        const char* name;
        std::function<std::unique_ptr<QDialog>()> make;
        QString caption;
    };
    const Case cases[] = {
        {"about", [] { return std::make_unique<CAboutDialog>(); }, QStringLiteral("Über Orvanta")},
        {"select monitors", [&] { return std::make_unique<CDlgSelMonitor>(target); },
         QStringLiteral("Monitore wechseln")},
        {"exit or hide", [] { return std::make_unique<CDlgCloseAsk>(); }, QStringLiteral("Beenden oder ausblenden")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.make()->windowTitle(), c.caption) << c.name;
    // Resetting both keeps later tests on the default texts and stops them reaching the local
    // screens object after it is destroyed.
    SetCurrentLanguageFile(QString());
    platform::ScreenSource::Install(nullptr);
}

TEST(AskShareTest, ItsTextsFitTheLargerFontsItSetsWhenShown) {
    CAskShare dialog({});
    // The dialog is shown first, since it sets its larger fonts when shown.
    dialog.show();
    const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2);
    for (QLabel* label : labels) {
        // A word-wrapped label needs the height its text takes at its current width; any other
        // label needs its whole size hint.
        const int needed = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
        EXPECT_GE(label->height(), needed) << label->text().toStdString();
        EXPECT_GE(label->width(), label->wordWrap() ? 0 : label->sizeHint().width()) << label->text().toStdString();
    }
}

TEST(AskShareTest, ShareOpensTheNetworksBarAtItsBottomLeftAndAChoiceGoesToTheHandler) {
    std::vector<int> shared;
    CAskShare dialog([&](int command) { shared.push_back(command); });
    // At (0, 0) the space below the Share button holds the whole bar, so its position is not
    // shifted to stay on screen.
    dialog.move(0, 0); // room below the button for the whole bar
    dialog.show();
    EXPECT_EQ(dialog.NetworkBar(), nullptr);
    dialog.ShareButton()->click();
    CSharePopupBar* bar = dialog.NetworkBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    QPushButton* share = dialog.ShareButton();
    // The bar's top-left corner is the Share button's bottom-left corner in global coordinates.
    EXPECT_EQ(bar->pos(), share->mapToGlobal(QPoint(0, share->height())));
    EXPECT_EQ(bar->Bar()->iconSize(), QSize(32, 32));
    // Each of the ten commands 32023 to 32032 has a button.
    for (unsigned command = 32023; command <= 32032; ++command)
        ASSERT_NE(bar->Button(command), nullptr) << command;
    EXPECT_EQ(bar->Button(32023)->toolTip(), "Facebook");

    bar->Button(32025)->click();
    EXPECT_EQ(shared, std::vector<int>{32025});
    EXPECT_FALSE(bar->isVisible()) << "a choice closes the bar";
    EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open until Close";
    // The same bar opens again.
    dialog.ShareButton()->click();
    // Reopening reuses the same bar object rather than building a new one.
    EXPECT_EQ(dialog.NetworkBar(), bar);
    EXPECT_TRUE(bar->isVisible());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(bar, &escape);
    EXPECT_FALSE(bar->isVisible()) << "Escape closes the bar";
    // A click elsewhere in the program closes it too; one on the bar does not.
    dialog.ShareButton()->click();
    const auto press = [](QWidget* widget) {
        // A synthetic press at the widget's local (1, 1), inside the widget, with its matching
        // global position.
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(1, 1), widget->mapToGlobal(QPointF(1, 1)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    };
    press(bar->Bar());
    EXPECT_TRUE(bar->isVisible());
    press(&dialog);
    EXPECT_FALSE(bar->isVisible());
    // Neither Escape nor an outside click passed a command to the handler.
    EXPECT_EQ(shared.size(), 1u) << "closing chooses nothing";
}

TEST(DialogKeeperTest, ADialogThatMeetsTheBarGoesToTheMiddleOfTheLargestPartTheBarLeavesFree) {
    const QRect work(0, 0, 1280, 1024);
    const QSize dialog(300, 200);
    struct Case {
        QPoint proposed;
        QRect bar;
        QPoint place;
    };
    // The work area is 1280 by 1024 and the dialog 300 by 200. A top bar leaves rows 120 to 1024
    // free: y = 120 + (904 - 200) / 2 = 472. A bottom bar at 940 gives y = (940 - 200) / 2 = 370.
    // A 150-wide left bar gives x = 150 + (1130 - 300) / 2 = 565. The other coordinate stays as
    // proposed.
    const Case cases[] = {
        {{490, 10}, QRect(0, 0, 1280, 120), {490, 472}},   // bar at the top: below it
        {{490, 900}, QRect(0, 940, 1280, 84), {490, 370}}, // at the bottom: above it
        {{10, 412}, QRect(0, 0, 150, 1024), {565, 412}},   // at the left: right of it
        {{490, 500}, QRect(0, 0, 1280, 120), {490, 500}},  // clear of the bar: stays
        {{490, 10}, QRect(), {490, 10}},                   // no bar docked
        {{490, 10}, QRect(0, 0, 1280, 1024), {490, 10}},   // the bar covers everything: nowhere better
    };
    for (const Case& c : cases)
        EXPECT_EQ(ControllerBox::DialogKeeper::FreePlace(QRect(c.proposed, dialog), work, c.bar), c.place)
            << c.bar.x() << "," << c.bar.y() << " " << c.bar.width() << "x" << c.bar.height();
}

} // namespace
