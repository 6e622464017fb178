// The preferences reaching the real ORVViewer on the test display: the viewer presents an area of monitor 1 on
// monitor 2; the frame rate chosen in the sheet (saved, then ReloadOptions) sets how often the audience picture
// follows a window that changes all the time; the picture chosen in the Cursor page's grid, sent as the picture
// pointer, is drawn at the pointer on monitor 2 (a screenshot of it is kept as pointer-on-audience.png in the
// working folder). And a hot key another client grabbed first shows its conflict in the sheet.
#include "controller/CDlgPointer.h"
#include "controller/CPgeOptHotKey.h"
#include "controller/CPreferenceSheet.h"
#include "controller/CViewerLink.h"
#include "platform/Folders.h"
#include "platform/MessageChannel.h"
#include "platform/ScreenCapture.h"
#include "platform/ScreenSource.h"
#include "platform/VirtualKeys.h"
#include "platform/X11HotKeyRegistrar.h"
#include "shared/COptions.h"
#include "shared/ViewerCommandBlocks.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdio>
#include <functional>

namespace {

using platform::Rect;
using test::WaitUntil;

const QString kService = QLatin1String(ViewerBus::ServiceName);

// A window of one colour that the test changes at will.
class ColourWindow : public QWidget {
public:
    ColourWindow() : QWidget(nullptr, Qt::FramelessWindowHint) {}
    QColor fill = QColor(20, 120, 220);

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), fill); }
};

// Runs the action on the next modal dialog once it shows.
void AnswerNextDialog(std::function<void(QWidget*)> action) {
    QTimer::singleShot(10, [action] {
        if (QWidget* modal = QApplication::activeModalWidget())
            action(modal);
        else
            AnswerNextDialog(action);
    });
}

class PreferencesViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(QDBusConnection::sessionBus().interface()->isServiceRegistered(kService).value())
            << "another viewer runs";
        options.Load(platform::DataFolder());
        ASSERT_TRUE(options.Save(platform::DataFolder()));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        viewer.setProcessEnvironment(env);
        viewer.setProcessChannelMode(QProcess::ForwardedChannels);
        viewer.start(QFileInfo(QCoreApplication::applicationDirPath() + "/ORVViewer").canonicalFilePath(), {});
        ASSERT_TRUE(viewer.waitForStarted(30000));
        // Linked once the started viewer owns its bus name (an earlier call would have the bus start another).
        ASSERT_TRUE(WaitUntil(
            [&] { return QDBusConnection::sessionBus().interface()->isServiceRegistered(kService).value(); }, 60000));
        ASSERT_TRUE(link.ConnectViewer());
        const auto monitors = platform::ScreenSource::Current().Monitors();
        ASSERT_GE(monitors.size(), 2u);
        audience = monitors[1].rect;
        ASSERT_EQ(link.SwitchtoMonitor(monitors[0].handle, monitors[1].handle), 0);

        window.setGeometry(0, 0, 1024, 768);
        window.show();
        ASSERT_TRUE(WaitUntil([&] { return ScreenPixel(500, 400) == window.fill.rgb(); }));
        // The area the size of monitor 2: one screen pixel is one audience pixel.
        ASSERT_EQ(link.Start(1, 0, 0, 0, 1024, 768), 0);
        ASSERT_TRUE(WaitUntil([&] { return AudiencePixel(100, 100) == window.fill.rgb(); }));
    }
    void TearDown() override {
        if (viewer.state() == QProcess::NotRunning)
            return;
        link.Exit();
        if (!viewer.waitForFinished(30000)) {
            ADD_FAILURE() << "Exit did not end the viewer";
            viewer.kill();
            viewer.waitForFinished(10000);
        }
    }

    QRgb ScreenPixel(int x, int y) {
        QCoreApplication::processEvents();
        const auto frame = screen->Capture(Rect(x, y, x + 1, y + 1));
        return frame.IsNull() ? 0 : frame.image.pixel(0, 0) | 0xFF000000u;
    }
    QRgb AudiencePixel(int dx, int dy) { return ScreenPixel(audience.left + dx, audience.top + dy); }

    // The preference sheet run as the command runs it, with the edit made while it is open, closed with OK.
    void RunSheet(std::function<void(CPreferenceSheet&)> edit) {
        AnswerNextDialog([edit](QWidget* dialog) {
            auto& sheet = *static_cast<CPreferenceSheet*>(dialog);
            edit(sheet);
            sheet.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        EXPECT_EQ(CPreferenceSheet::Run(options, platform::DataFolder(), &link), QDialog::Accepted);
    }
    void SetFrameRate(int fps) {
        RunSheet([fps](CPreferenceSheet& sheet) {
            QLineEdit* edit = sheet.PresentingPage().FrameEdit();
            edit->clear();
            edit->insert(QString::number(fps));
        });
        ASSERT_EQ(options.m_nFramesPerSecond, fps);
    }
    // How many times the audience picture changed while the window changed colour as fast as it could.
    int AudienceChangesIn(int milliseconds) {
        int changes = 0;
        QRgb last = AudiencePixel(100, 100);
        QElapsedTimer clock;
        clock.start();
        for (int step = 0; clock.elapsed() < milliseconds; ++step) {
            window.fill = QColor::fromHsv((step * 37) % 360, 255, 200);
            window.repaint();
            const QRgb now = AudiencePixel(100, 100);
            if (now != last)
                ++changes;
            last = now;
        }
        return changes;
    }

    COptions options;
    platform::MessageEndpoint endpoint;
    CViewerLink link{&endpoint, QDBusConnection::sessionBus()};
    QProcess viewer;
    ColourWindow window;
    Rect audience;
    std::unique_ptr<platform::ScreenCapture> screen = platform::ScreenCapture::Create();
};

TEST_F(PreferencesViewerTest, FrameRateChosenInTheSheetSetsTheViewersPace) {
    constexpr int kMeasureMs = 3000;
    SetFrameRate(4);
    const int slow = AudienceChangesIn(kMeasureMs);
    SetFrameRate(50);
    const int fast = AudienceChangesIn(kMeasureMs);
    // 4 frames a second give at most 12 new pictures in 3 seconds (one more for a tick at either end).
    EXPECT_LE(slow, 4 * kMeasureMs / 1000 + 2);
    EXPECT_GT(fast, 2 * slow) << "slow " << slow;
    std::printf("audience pictures in %d ms: %d at 4 fps, %d at 50 fps\n", kMeasureMs, slow, fast);
}

TEST_F(PreferencesViewerTest, PictureChosenInTheGridIsThePointerOnTheAudienceMonitor) {
    const QString star = CDlgPointer::DefaultPointerFolder() + "/star.png";
    ASSERT_TRUE(QFileInfo::exists(star));
    RunSheet([](CPreferenceSheet& sheet) {
        sheet.Tabs()->setCurrentIndex(2);
        CDlgPointer& page = sheet.CursorPage();
        page.ShowPopup();
        CImageTypeControl& grid = page.Popup().Control();
        const int id = grid.GetPaths().indexOf(CDlgPointer::DefaultPointerFolder() + "/star.png");
        grid.SelectById(id);
        grid.Choose(id);
        QCoreApplication::processEvents();
    });
    ASSERT_EQ(options.m_strPointerFile, star);

    // As the main dialog sends the pointer settings.
    ASSERT_EQ(link.SetPointer({3, options.m_nPointerSize, options.m_nPointerOpacity, options.m_strPointerFile,
                               int16_t(options.m_nHighlightType), options.m_nHighlightSize, options.m_nHighlightOpacity,
                               options.m_crHighlight}),
              0);
    const QPoint pointer(500, 400);
    QCursor::setPos(pointer);
    // The closed sheet may still be in the picture for a frame (its own preview of the star included).
    EXPECT_TRUE(WaitUntil([&] { return AudiencePixel(pointer.x() + 60, pointer.y() + 60) == window.fill.rgb(); }));
    // The star's yellow at the pointer (the picture is centred on it), the window's blue beside it.
    auto yellowAtPointer = [&] {
        const QColor c = QColor::fromRgb(AudiencePixel(pointer.x(), pointer.y()));
        return c.red() > 170 && c.green() > 130 && c.blue() < 120;
    };
    EXPECT_TRUE(WaitUntil(yellowAtPointer));
    const auto shot = screen->Capture(Rect(audience.left + pointer.x() - 64, audience.top + pointer.y() - 64,
                                           audience.left + pointer.x() + 64, audience.top + pointer.y() + 64));
    ASSERT_FALSE(shot.IsNull());
    shot.image.save("pointer-on-audience.png");
    EXPECT_EQ(AudiencePixel(pointer.x() + 60, pointer.y() + 60), window.fill.rgb());
}

TEST(PreferencesHotKeyX11, KeyGrabbedByAnotherClientFirstShowsItsConflict) {
    // Another client holds Ctrl+Shift+9 before the controller registers it.
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    ASSERT_FALSE(xcb_connection_has_error(other));
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(other);
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, platform::VirtualKeyToKeysym('9'));
    ASSERT_NE(codes, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    xcb_generic_error_t* error =
        xcb_request_check(other, xcb_grab_key_checked(other, 1, root, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT,
                                                      codes[0], XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    EXPECT_EQ(error, nullptr);
    free(error);
    free(codes);

    platform::X11HotKeyRegistrar registrar;
    platform::HotKeyRegistrar::Install(&registrar);
    COptions options;
    options.m_hkStartPause.Set(1, 1, 0, 1, '9', 0, 0);
    options.m_hkStop.Set(1, 1, 0, 1, '0', 0, 0);
    EXPECT_FALSE(options.m_hkStartPause.Register(COptions::HotKeyStartPause));
    EXPECT_TRUE(options.m_hkStop.Register(COptions::HotKeyStop));
    {
        CPreferenceSheet sheet(options);
        sheet.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(sheet.PresentingPage().StartPauseEdit()->text(), "Ctrl + Shift + 9 (Conflict)");
        EXPECT_EQ(sheet.PresentingPage().StopEdit()->text(), "Ctrl + Shift + 0");
    }
    options.UnregisterHotKeys();
    platform::HotKeyRegistrar::Install(nullptr);
    xcb_key_symbols_free(symbols);
    xcb_disconnect(other);
}

} // namespace
