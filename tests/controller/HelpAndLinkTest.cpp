// Help topics and the web link control.
#include "controller/CHLinkCtrl.h"
#include "controller/Help.h"
#include "widgets/WebAddress.h"
#include "platform/Folders.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFileInfo>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace {
// Routes every address the code under test opens into opened and reports each one as opened. The
// destructor clears the hook so later tests use the normal opener again.
struct OpenerSpy {
    OpenerSpy() {
        SetAddressOpenerForTest([this](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
    }
    ~OpenerSpy() { SetAddressOpenerForTest({}); }
    std::vector<QUrl> opened;
};
} // namespace

// Each topic the dialogs ask for maps to a page that exists under the resources' help folder and
// opens. An unknown context, 1234, returns false without handing anything to the opener.
TEST(Help, EveryTopicOfTheCallersHasAPageAndOthersOpenNothing) {
    OpenerSpy spy;
    const std::pair<int, int> topics[] = {{HelpDisplayTopic, 0},
                                          {HelpContext, HelpContextMainWindow},
                                          {HelpContext, HelpContextPresenting}};
    for (const auto& [command, context] : topics) {
        const QString page = HelpTopicPage(command, context);
        ASSERT_FALSE(page.isEmpty()) << context;
        EXPECT_TRUE(QFileInfo(platform::ResourceFolder() + QStringLiteral("help/") + page).isFile()) << page.toStdString();
        EXPECT_TRUE(OpenHelp(command, context));
    }
    EXPECT_EQ(spy.opened.size(), 3u);
    EXPECT_FALSE(OpenHelp(HelpContext, 1234));
    EXPECT_EQ(spy.opened.size(), 3u);
}

// Only http and https addresses with a host are opened; file, javascript, ftp, a shell line, an
// empty string and a host-less http address are refused. m_onClick runs once on every Navigate,
// and the state becomes Visited only when the address opened.
TEST(HLinkCtrl, OpensOnlyWebAddressesAndCallsBackAlways) {
    struct Case {
        const char* address;
        bool opened;
    };
    const Case cases[] = {
        {"https://example.org/a", true}, {"http://example.org:8080/b?c=d", true},
        {"file:///etc/passwd", false},   {"javascript:alert(1)", false},
        {"ftp://example.org/x", false},  {"sh -c 'rm -rf ~'", false},
        {"", false},                     {"http:///no-host", false},
    };
    for (const Case& c : cases) {
        // A new spy and link for each case, so the open and click counts start at zero.
        OpenerSpy spy;
        CHLinkCtrl link;
        int clicks = 0;
        link.m_onClick = [&] { ++clicks; };
        link.SetURL(QString::fromLatin1(c.address));
        EXPECT_EQ(link.Navigate(), c.opened) << c.address;
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(spy.opened.size(), c.opened ? 1u : 0u) << c.address;
        EXPECT_EQ(link.GetState(), c.opened ? CHLinkCtrl::Visited : CHLinkCtrl::Normal);
    }
}

// The colours follow the state: blue before a visit, purple once visited, red while the pointer is
// over the link. Leaving the link restores Visited, not Normal.
TEST(HLinkCtrl, HoveringAVisitedLinkReturnsToVisited) {
    OpenerSpy spy;
    CHLinkCtrl link;
    link.SetURL(QStringLiteral("https://example.org"));
    EXPECT_EQ(link.CurrentColor(), QColor(0, 0, 0xFF));
    link.Navigate();
    EXPECT_EQ(link.CurrentColor(), QColor(0x80, 0, 0x80));
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&link, &enter);
    EXPECT_EQ(link.CurrentColor(), QColor(0xFF, 0, 0));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&link, &leave);
    EXPECT_EQ(link.GetState(), CHLinkCtrl::Visited);
}

// OpenWebAddressOrSay returns the opener's answer. When no browser opened the address, a visible,
// stay-on-top message box named addressNotOpened, holding the address, is placed under the window
// that contains the control.
TEST(WebAddress, AnAddressNoBrowserCouldShowIsSaidAboveTheWindowOfTheCommand) {
    for (const bool browser : {true, false}) {
        SetAddressOpenerForTest([browser](const QUrl&) { return browser; });
        QWidget window;
        auto* control = new QWidget(&window);
        window.show();
        EXPECT_EQ(OpenWebAddressOrSay(QStringLiteral("https://example.org/home"), control), browser);
        const auto boxes = window.findChildren<QMessageBox*>(QStringLiteral("addressNotOpened"));
        if (browser) {
            EXPECT_TRUE(boxes.isEmpty());
        } else {
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_TRUE(boxes[0]->isVisible());
            EXPECT_TRUE(boxes[0]->windowFlags() & Qt::WindowStaysOnTopHint);
            EXPECT_TRUE(boxes[0]->text().contains(QStringLiteral("https://example.org/home")));
        }
    }
    // Clears the hook this test set directly, since it uses no spy whose destructor would.
    SetAddressOpenerForTest({});
}
