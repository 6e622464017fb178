// The desk bar's notice on the test display (DUMMY0 1280x1024 at 0,0 presenting, DUMMY1 1024x768 to its right): when
// the bar slides away at an edge, the "has hidden" balloon comes up on its own, with its tip at the middle of the
// bar's side that faces the screen, on the bar's monitor.
#include "widgets/CBalloonHelp.h"
#include "controller/CORVControlDlg.h"
#include "controller/CViewerLink.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QDBusConnection>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

using test::WaitUntil;

CBalloonHelp* ShownBalloon() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* balloon = qobject_cast<CBalloonHelp*>(widget); balloon && balloon->isVisible())
            return balloon;
    }
    return nullptr;
}

TEST(ControlDlgNoticeX11, TheHiddenNoticeShowsAtTheBarOnItsMonitor) {
    CViewerLink link{nullptr, QDBusConnection(QStringLiteral("no-bus"))};
    CORVControlDlg dialog{link, QStringLiteral("/nonexistent/ORVViewer")};
    // The bar at the top of the presenting monitor, well right of the origin: a point mapped from the dialog's
    // corner a second time would land on the audience monitor.
    dialog.move(800, 0);
    dialog.show();
    ASSERT_TRUE(WaitUntil([&] { return dialog.windowHandle() && dialog.windowHandle()->isExposed(); }));
    ASSERT_TRUE(WaitUntil([&] { return dialog.frameGeometry().x() >= 700; }));
    const QRect bar = dialog.frameGeometry();
    const QPoint anchor(bar.center().x(), bar.y() + bar.height());

    dialog.OnAutoHidden(1);
    CBalloonHelp* balloon = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        balloon = ShownBalloon();
        return balloon && balloon->windowHandle() && balloon->windowHandle()->isExposed();
    })) << "the notice shows";
    EXPECT_EQ(balloon->parentWidget(), nullptr) << "a window of its own";
    const QRect shown = balloon->frameGeometry();
    EXPECT_TRUE(QRect(0, 0, 1280, 1024).contains(shown))
        << "on the presenting monitor, not at " << shown.x() << "," << shown.y();
    EXPECT_TRUE(shown.adjusted(-2, -2, 2, 2).contains(anchor))
        << "its tip at the bar " << anchor.x() << "," << anchor.y() << ", not at " << shown.x() << "," << shown.y();
    balloon->Hide();
}

} // namespace
