// The controller's pictures: every drawing a bar, the tray or a window names ships and draws something at the sizes
// the bars use; the drawings keep to the plain SVG the loader expects; the tool bar's buttons are pictures with their
// titles as tooltip and accessible name, and the tray's picture follows the presenting state.
#include "controller/CCoreAssist.h"
#include "controller/CORVControlDlg.h"
#include "controller/CSharePopupBar.h"
#include "controller/ControlDlgRules.h"
#include "controller/CViewerLink.h"
#include "controller/CommandPictures.h"
#include "shared/Language.h"
#include "widgets/ToolPictures.h"
#include "widgets/WebAddress.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Every drawing the controller names: the commands', the tray states' and the program's icon.
QStringList NamedPictures() {
    QStringList names;
    for (const ControlDlg::CommandPicture& entry : ControlDlg::CommandPictures())
        names << QLatin1String(entry.picture);
    for (const int state : {0, 1, 2})
        names << ControlDlg::TrayPicture(state);
    names << QLatin1String(widgets::ProgramPictureName);
    names << QLatin1String(ControlDlg::SharePicture);
    return names;
}

// The number of distinct colours among the drawn (not fully transparent) pixels, and how many pixels are drawn.
struct Ink {
    int colours = 0;
    int drawn = 0;
};
Ink InkOf(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    QSet<QRgb> colours;
    Ink ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) {
                ++ink.drawn;
                colours.insert(image.pixel(x, y));
            }
    ink.colours = int(colours.size());
    return ink;
}

TEST(CommandPictures, EveryNamedPictureShipsAndDrawsAtBothBarSizes) {
    for (const QString& name : NamedPictures()) {
        for (const int size : {16, 32}) {
            const QPixmap pixmap = widgets::ToolPixmap(name, size);
            ASSERT_FALSE(pixmap.isNull())
                << name.toStdString() << " is missing from " << widgets::ToolPictureFolder().toStdString();
            EXPECT_EQ(pixmap.size(), QSize(size, size)) << name.toStdString();
            const Ink ink = InkOf(pixmap.toImage());
            // Not blank, not one flat blot: an outline and a fill or an accent at least, over a fair part of the square.
            EXPECT_GE(ink.colours, 2) << name.toStdString() << " at " << size;
            EXPECT_GE(ink.drawn, size * size / 8) << name.toStdString() << " at " << size;
            EXPECT_LT(ink.drawn, size * size) << name.toStdString() << " at " << size << " leaves no margin";
        }
    }
}

TEST(CommandPictures, EveryToolBarCommandAndShareNetworkHasItsOwnPicture) {
    QSet<QString> seen;
    for (const unsigned command : ControlDlg::ToolBarCommands()) {
        if (command) {
            EXPECT_FALSE(ControlDlg::PictureOf(command).isEmpty()) << command;
        }
    }
    for (unsigned command = 32023; command <= 32032; ++command)
        EXPECT_FALSE(ControlDlg::PictureOf(command).isEmpty()) << command;
    for (const ControlDlg::CommandPicture& entry : ControlDlg::CommandPictures()) {
        EXPECT_FALSE(seen.contains(QLatin1String(entry.picture))) << entry.picture << " is shared by two commands";
        seen.insert(QLatin1String(entry.picture));
    }
    EXPECT_TRUE(ControlDlg::PictureOf(32006).isEmpty()) << "a command without a drawing shows its text";
    EXPECT_NE(ControlDlg::TrayPicture(1), ControlDlg::TrayPicture(0));
    EXPECT_NE(ControlDlg::TrayPicture(2), ControlDlg::TrayPicture(0));
    EXPECT_NE(ControlDlg::TrayPicture(2), ControlDlg::TrayPicture(1));
}

// The loader renders any file in the folder: each must be a plain square drawing with nothing outside it.
TEST(CommandPictures, DrawingsArePlainSquareSvgWithoutBitmapsScriptsOrOutsideReferences) {
    const QDir folder(widgets::ToolPictureFolder());
    const QStringList files = folder.entryList({QStringLiteral("*.svg")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    const QRegularExpression rootTag(QStringLiteral("<svg\\b[^>]*>"));
    const QRegularExpression forbidden(QStringLiteral("<(image|script|foreignObject)\\b|href\\s*=\\s*[\"'](?!#)|url\\(\\s*[\"']?(?!#)|@import"),
                                       QRegularExpression::CaseInsensitiveOption);
    for (const QString& file : files) {
        QFile svg(folder.filePath(file));
        ASSERT_TRUE(svg.open(QIODevice::ReadOnly)) << file.toStdString();
        const QString text = QString::fromUtf8(svg.readAll());
        const QString root = rootTag.match(text).captured();
        EXPECT_TRUE(root.contains(QStringLiteral("viewBox=\"0 0 24 24\""))) << file.toStdString();
        EXPECT_FALSE(root.contains(QRegularExpression(QStringLiteral("\\s(width|height)="))))
            << file.toStdString() << " fixes its size";
        EXPECT_FALSE(forbidden.match(text).hasMatch())
            << file.toStdString() << ": " << forbidden.match(text).captured().toStdString();
    }
}

class ControlDlgPicturesTest : public ::testing::Test {
protected:
    CViewerLink link{nullptr, QDBusConnection(QStringLiteral("no-bus"))};
    CORVControlDlg dialog{link, QStringLiteral("/nonexistent/ORVViewer")};
};

TEST_F(ControlDlgPicturesTest, ToolBarButtonsArePicturesNamedByTheirTitles) {
    QToolBar* bar = dialog.ToolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->iconSize(), QSize(32, 32));
    EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
    int buttons = 0;
    for (QAction* action : bar->actions()) {
        if (action->isSeparator())
            continue;
        ++buttons;
        const unsigned command = action->data().toUInt();
        QString description;
        QString title;
        LoadTwoPartString(command, description, title);
        ASSERT_FALSE(title.isEmpty()) << command;
        EXPECT_FALSE(action->icon().isNull()) << command;
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
        ASSERT_NE(button, nullptr) << command;
        EXPECT_EQ(button->toolTip(), title) << command;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), title) << command;
        // The 32-pixel picture fits the button: the bar's size hint is what the main window is sized to.
        EXPECT_GE(button->sizeHint().width(), 32) << command;
        EXPECT_GE(button->sizeHint().height(), 32) << command;
        EXPECT_GE(bar->sizeHint().height(), button->sizeHint().height());
    }
    EXPECT_EQ(buttons, 8);
}

TEST_F(ControlDlgPicturesTest, MenuItemsShowTheCommandsPicturesAndTheShareNetworksAre32Pixels) {
    for (const ControlDlg::CommandPicture& entry : ControlDlg::CommandPictures()) {
        QAction* action = dialog.CommandAction(entry.command);
        ASSERT_NE(action, nullptr) << entry.command;
        EXPECT_FALSE(action->icon().isNull()) << entry.command;
    }
}

// The menu bar's "Share" drops down a pop-up bar of the networks' 32 × 32 pictures, one per row, each named by its
// network; a click shares on that network and closes the bar.
TEST_F(ControlDlgPicturesTest, ShareDropsDownABarOfNetworkPicturesOnePerRow) {
    QAction* share = nullptr;
    for (QAction* top : dialog.findChild<QMenuBar*>()->actions())
        if (top->data().toUInt() == 32022u)
            share = top;
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->text(), QStringLiteral("Share"));
    EXPECT_EQ(share->menu(), nullptr) << "a bar of pictures, not a menu of names";
    dialog.show();
    share->trigger();
    CSharePopupBar* popup = dialog.ShareBar();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->Bar()->iconSize(), QSize(32, 32));
    EXPECT_EQ(popup->Bar()->toolButtonStyle(), Qt::ToolButtonIconOnly);
    const char* const names[] = {"Facebook", "Twitter",     "Email",    "Google+",   "Tumblr",
                                 "Myspace",  "StumbleUpon", "LinkedIn", "Pinterest", "Digg"};
    int lastTop = -32;
    for (unsigned command = 32023; command <= 32032; ++command) {
        SCOPED_TRACE(command);
        QToolButton* button = popup->Button(command);
        ASSERT_NE(button, nullptr);
        const QString name = QLatin1String(names[command - 32023]);
        EXPECT_EQ(button->toolTip(), name);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), name);
        EXPECT_FALSE(button->icon().isNull());
        EXPECT_EQ(button->icon().pixmap(32, 32).toImage(),
                  widgets::ToolPicture(ControlDlg::PictureOf(command)).pixmap(32, 32).toImage());
        EXPECT_GE(button->width(), 32);
        EXPECT_GE(button->height(), 32);
        // One column: every button starts at the same left edge, each below the one before.
        EXPECT_EQ(button->x(), popup->Button(32023)->x());
        EXPECT_GE(button->y(), lastTop + 32);
        lastTop = button->y();
    }
    EXPECT_LT(popup->width(), 2 * 32) << "room for one button per row";

    COptions& options = CCoreAssist::GetInstance().GetOptions();
    options.m_bSharePromptDone = 0;
    std::vector<QUrl> opened;
    SetAddressOpenerForTest([&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    popup->Button(32024)->click();
    SetAddressOpenerForTest({});
    EXPECT_FALSE(popup->isVisible()) << "a click closes the bar";
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], ControlDlg::ShareLink(32024));
    EXPECT_EQ(options.m_bSharePromptDone, 1);
    options.m_bSharePromptDone = 0;
}

TEST_F(ControlDlgPicturesTest, TrayPictureFollowsThePresentingState) {
    QSystemTrayIcon* tray = dialog.TrayIcon();
    ASSERT_NE(tray, nullptr);
    const auto image = [](const QIcon& icon) { return icon.pixmap(16, 16).toImage(); };
    EXPECT_EQ(image(tray->icon()), image(widgets::ProgramIcon()));
    for (const int state : {1, 2, 0}) {
        emit dialog.StateChanged(state);
        EXPECT_EQ(image(tray->icon()), image(widgets::ToolPicture(ControlDlg::TrayPicture(state)))) << state;
    }
    EXPECT_EQ(image(dialog.windowIcon()), image(widgets::ProgramIcon()));
}

} // namespace
