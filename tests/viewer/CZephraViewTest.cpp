// The viewer view's presenting engine with fake services, on two monitors as on the test display (1280x1024 at 0,0
// and 1024x768 to its right): the timer period for the frame rate, the state machine with exactly one stopped event,
// the capture buffer that follows the area's size and is captured on the tick (never in a paint) and only while
// running, the changes the capture reports mapped to the repainted rectangles of the view at any zoom and scroll,
// the whole-frame fallbacks, the pointer drawn into the frame (the edge counts as outside, the highlight is combined
// by AND, no trail where it was), application mode pausing and resuming itself, and Stop clearing the annotation.
#include "viewer/CZephraView.h"
#include "annotation/model/CFODataModel.h"
#include "annotation/model/FOShapeTypes.h"
#include "annotation/shapes/CFORectShape.h"
#include "annotation/shapes/FOPropertyIds.h"
#include "annotation/shapes/FOPropertyTable.h"
#include "platform/FixedScreenSource.h"
#include "shared/CCaptureTarget.h"
#include "shared/CFAppAssist.h"
#include "shared/COptions.h"
#include "support/FakeWindowTracker.h"
#include "support/ProcessStateTest.h"
#include "support/WaitUntil.h"
#include "viewer/CExtDataManager.h"
#include "viewer/CZephraDoc.h"
#include "viewer/ViewerClasses.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using platform::MonitorInfo;
using platform::Point;
using platform::Rect;
using State = IViewerCommandTarget::PresentingState;

constexpr platform::MonitorHandle kPrimary = 501;
constexpr platform::MonitorHandle kSecond = 502;
const MonitorInfo kPrimaryInfo{kPrimary, Rect(0, 0, 1280, 1024), Rect(0, 0, 1280, 994), true};
const MonitorInfo kSecondInfo{kSecond, Rect(1280, 0, 2304, 768), Rect(1280, 0, 2304, 768), false};
constexpr platform::WindowId kApp = 0x700001;
constexpr platform::WindowId kOther = 0x700002;
constexpr platform::WindowId kDialog = 0x700003;

// Gives frames of one colour, the asked size, clipped to the screen; counts its captures. With tracking on it tells
// the changes scripted in pending, and copies them by painting the rectangles in the current colour into the kept
// frame, as a capture writes the changed rows into its memory.
class FakeScreenCapture final : public platform::ScreenCapture {
public:
    Frame Capture(const Rect& area) override {
        ++captures;
        Rect clipped;
        if (!clipped.IntersectRect(area, ScreenRect()))
            return {};
        kept = QImage(clipped.Width(), clipped.Height(), QImage::Format_RGB32);
        kept.fill(colour);
        keptArea = clipped;
        return {kept, clipped};
    }
    Changes TakeChanges() override {
        if (!tracking)
            return {};
        return {false, std::exchange(pending, {})};
    }
    Frame CaptureParts(const Rect& area, const std::vector<Rect>& rects, std::vector<Rect>& copied) override {
        ++partCaptures;
        copied.clear();
        if (failParts)
            return {};
        if (copyWhole)
            return ScreenCapture::CaptureParts(area, rects, copied);
        QPainter painter(&kept);
        for (const Rect& r : rects) {
            Rect part;
            if (!part.IntersectRect(r, keptArea))
                continue;
            painter.fillRect(QRect(part.left - keptArea.left, part.top - keptArea.top, part.Width(), part.Height()),
                             QColor(colour));
            copied.push_back(part);
        }
        return {kept, keptArea};
    }
    Rect ScreenRect() override { return Rect(0, 0, 2304, 1024); }
    int ChangeNotifierHandle() override { return notifierHandle; }
    int notifierHandle = -1;
    QRgb colour = qRgb(10, 200, 30);
    int captures = 0;
    int partCaptures = 0;
    bool tracking = false;
    bool failParts = false;
    bool copyWhole = false;
    std::vector<Rect> pending;
    QImage kept;
    Rect keptArea;
};

// Records what the view repaints: whole, or the background under device rectangles.
class RecordingView final : public CZephraView {
public:
    using CZephraView::CZephraView;
    void InvalidateAll(bool bErase, bool bUpdateNow) override {
        ++wholeRepaints;
        CZephraView::InvalidateAll(bErase, bUpdateNow);
    }
    void InvalidateBackgroundRect(const Rect& rect) override {
        backgroundRects.push_back(rect);
        CZephraView::InvalidateBackgroundRect(rect);
    }
    void ClearRecords() {
        wholeRepaints = 0;
        backgroundRects.clear();
    }
    int wholeRepaints = 0;
    std::vector<Rect> backgroundRects;
};

class FakeCursorSource final : public platform::CursorSource {
public:
    uint32_t CurrentHandle() override { return 7; }
    Cursor Current() override {
        QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
        image.fill(qRgb(255, 0, 0));
        return {7, image, Point(1, 1)};
    }
    std::optional<Point> Position() override { return position; }
    int MotionNotifierHandle() override { return notifierHandle; }
    std::optional<Point> position;
    int notifierHandle = -1;
};

// Counts the monitor queries: in the program each is a round trip to the X server.
class CountingScreenSource final : public platform::FixedScreenSource {
public:
    using FixedScreenSource::FixedScreenSource;
    std::vector<MonitorInfo> Monitors() override {
        ++queries;
        return FixedScreenSource::Monitors();
    }
    int queries = 0;
};

// A rectangle whose drawing fails while fail is set.
class FailingShape final : public CFORectShape {
public:
    void OnDraw(platform::DeviceContext* pDC) override {
        if (fail)
            throw std::runtime_error("no pen");
        CFORectShape::OnDraw(pDC);
    }
    bool fail = true;
};

// The process's logger while it lives: the catch convention's reports go to stderr.
class StderrLogger final : public CFAppAssist {
public:
    QString GetProductName() const override { return QStringLiteral("ViewTest"); }
    bool bGetAllConfigs() override { return true; }
};

class ZephraViewTest : public test::ProcessStateTest {
protected:
    static void SetUpTestSuite() { RegisterViewerClasses(); }
    void SetUp() override {
        platform::ScreenSource::Install(&screens);
        platform::WindowTracker::Install(&windows);
        test::FakeWindow app;
        app.rect = Rect(100, 100, 500, 400);
        app.processId = 11;
        windows.windows[kApp] = app;
        test::FakeWindow other;
        other.rect = Rect(600, 100, 900, 400);
        other.processId = 12;
        windows.windows[kOther] = other;
        test::FakeWindow dialog = app;
        dialog.owner = kApp;
        windows.windows[kDialog] = dialog;
        ASSERT_TRUE(target.SetMonitors(kPrimary, kSecond));
        ASSERT_TRUE(target.SetArea(100, 50, 420, 290));
        target.SetCaptureKind(CCaptureTarget::CaptureArea);
        target.SetPointerType(CCaptureTarget::PointerHidden);
        options.m_nFramesPerSecond = 15;
        options.m_nZoomState = 0;
        options.m_nHighlightType = 0;
        options.m_nHighlightSize = 64;
        options.m_crHighlight = 0x0000FF; // red as a COLORREF
        options.m_bIncludeChildWindows = 0;

        ASSERT_TRUE(doc.OnNewDocument());
        ZephraViewServices services;
        services.pCapture = &capture;
        services.pCursor = &cursor;
        services.pWindows = &windows;
        services.pTarget = &target;
        services.pOptions = &options;
        services.strResourceFolder = "/opt/orvanta/share/orvanta/";
        services.onStopped = [this] { ++stoppedEvents; };
        services.onZoomChanged = [this](int32_t s, int32_t p) { zoomEvents.push_back({s, p}); };
        services.onAnnotationCleared = [this] { ++annotationClears; };
        view = std::make_unique<RecordingView>(std::move(services));
        view->resize(1024, 768);
        view->show();
        test::WaitUntil([&] { return view->windowHandle() && view->windowHandle()->isExposed(); });
        view->SetCurrentModel(doc.GetDataManager()->GetCurrentModel());
        view->OnInitialUpdate();
    }
    void TearDown() override {
        view.reset();
        platform::WindowTracker::Install(nullptr);
        platform::ScreenSource::Install(nullptr);
    }

    // The paint buffer's pixel that shows a point of the page.
    QRgb PagePixel(int x, int y) const {
        const Point device = view->LogicalToDevice(Point(x, y));
        return view->GetPaintBuffer().pixel(device.x, device.y);
    }

    CountingScreenSource screens{{kPrimaryInfo, kSecondInfo}};
    test::FakeWindowTracker windows;
    CCaptureTarget target;
    COptions options;
    FakeScreenCapture capture;
    FakeCursorSource cursor;
    CZephraDoc doc;
    std::unique_ptr<RecordingView> view;
    int stoppedEvents = 0;
    int annotationClears = 0;
    std::vector<std::pair<int32_t, int32_t>> zoomEvents;
};

TEST(ZephraViewTimer, PeriodIsAThousandDividedByTheFrameRate) {
    const std::pair<int, int> cases[] = {{15, 66}, {4, 250}, {50, 20}, {1, 250}, {400, 20}, {30, 33}};
    for (const auto& [fps, period] : cases)
        EXPECT_EQ(CZephraView::TimerPeriodForFps(fps), period) << fps << " fps";
}

TEST(ZephraViewPointer, HighlightSizeAndPictureHotspot) {
    EXPECT_EQ(CZephraView::ClampHighlightSize(10), 20);
    EXPECT_EQ(CZephraView::ClampHighlightSize(200), 128);
    EXPECT_EQ(CZephraView::ClampHighlightSize(64), 64);
    EXPECT_EQ(CZephraView::PictureHotspot("/p/arrow-8.png", 64), 8);
    EXPECT_EQ(CZephraView::PictureHotspot("/p/hand-0.png", 64), 0);
    EXPECT_EQ(CZephraView::PictureHotspot("/p/hand.png", 64), 32);
    EXPECT_EQ(CZephraView::PictureHotspot("/p/-8.png", 64), 32) << "a hyphen as the first character is no number";
    EXPECT_EQ(CZephraView::PictureHotspot("/p/x-99999999999999999999.png", 64), 64) << "no overflow; at most n";
}

TEST_F(ZephraViewTest, StartCapturesIntoThePageAndTheTimerRunsOnlyWhileRunning) {
    view->StartPresenting();
    EXPECT_EQ(view->GetPresentingState(), State::Running);
    EXPECT_EQ(view->GetCaptureTimerPeriod(), 66);
    EXPECT_TRUE(view->IsViewTimerRunning(CZephraView::CaptureTimerId));
    EXPECT_EQ(doc.GetDataManager()->GetCurrentModel()->GetFormRect(), Rect(0, 0, 320, 240));
    EXPECT_EQ(view->GetCaptureBuffer().size(), QSize(320, 240));
    EXPECT_EQ(PagePixel(5, 5), capture.colour);
    EXPECT_EQ(PagePixel(319, 239), capture.colour);

    // A paint blits the kept frame; the tick copies (whole frames: this capture cannot tell what changed).
    const int before = capture.captures;
    view->InvalidateAll(false, false);
    EXPECT_EQ(capture.captures, before);
    view->OnTimer(CZephraView::CaptureTimerId);
    EXPECT_EQ(capture.captures, before + 1);

    // Paused: no timer, no capture, the last frame stays in the page.
    view->PausePresenting();
    EXPECT_EQ(view->GetPresentingState(), State::Paused);
    EXPECT_FALSE(view->IsViewTimerRunning(CZephraView::CaptureTimerId));
    capture.colour = qRgb(0, 0, 250);
    view->InvalidateAll(false, false);
    EXPECT_EQ(capture.captures, before + 1);
    EXPECT_EQ(PagePixel(5, 5), qRgb(10, 200, 30));

    // Start again shows the screen at once.
    view->StartPresenting();
    EXPECT_EQ(PagePixel(5, 5), qRgb(0, 0, 250));
    EXPECT_EQ(stoppedEvents, 0);
}

TEST_F(ZephraViewTest, InitialUpdateGivesAMissingPointerPictureTheDefaultAndDesignMode) {
    EXPECT_EQ(options.m_strPointerFile, "/opt/orvanta/share/orvanta/pointer/hand-0.png");
    EXPECT_TRUE(view->IsDesignMode());
}

TEST_F(ZephraViewTest, ReloadedFrameRateRestartsTheTimer) {
    view->StartPresenting();
    options.m_nFramesPerSecond = 50;
    view->ApplyReloadedOptions();
    EXPECT_EQ(view->GetCaptureTimerPeriod(), 20);
    EXPECT_TRUE(view->IsViewTimerRunning(CZephraView::CaptureTimerId));
}

TEST_F(ZephraViewTest, ReloadedBackgroundColourShowsAroundThePictureAtOnceInEveryState) {
    const bool presenting[] = {false, true};
    platform::COLORREF colour = 0x00336699;
    for (bool bPresenting : presenting) {
        if (bPresenting)
            view->StartPresenting();
        options.m_crViewBackground = colour;
        view->ApplyReloadedOptions();
        view->repaint();
        // Far right and below the 320 x 240 picture, at 100 %.
        const QImage& buffer = view->GetPaintBuffer();
        ASSERT_GT(buffer.width(), 1000);
        EXPECT_EQ(buffer.pixel(1000, 740), platform::ToQColor(colour).rgb()) << bPresenting;
        colour = 0x00C08010;
    }
}

TEST_F(ZephraViewTest, CaptureBufferFollowsTheAreaSizeBeforeTheNextCopy) {
    view->StartPresenting();
    view->InvalidateAll(false, false);
    ASSERT_EQ(view->GetCaptureBuffer().size(), QSize(320, 240));
    ASSERT_TRUE(target.SetArea(0, 0, 200, 100));
    // A paint before the tick captures nothing into a buffer of the old size.
    const int before = capture.captures;
    view->InvalidateAll(false, false);
    EXPECT_EQ(capture.captures, before);
    view->OnTimer(CZephraView::CaptureTimerId);
    EXPECT_EQ(doc.GetDataManager()->GetCurrentModel()->GetFormRect(), Rect(0, 0, 200, 100));
    EXPECT_EQ(view->GetCaptureBuffer().size(), QSize(200, 100));
}

TEST_F(ZephraViewTest, StopClearsAnnotationAndSendsOneStoppedEventOnlyWhenAsked) {
    CFODataModel* model = doc.GetDataManager()->GetCurrentModel();
    view->StartPresenting();
    model->CreateShape(FOShapeType::Rect, Rect(10, 10, 50, 50), QString());
    ASSERT_GT(model->GetShapeCount(), 0);
    view->StopPresenting(false);
    EXPECT_EQ(view->GetPresentingState(), State::Stopped);
    EXPECT_EQ(model->GetShapeCount(), 0);
    EXPECT_GE(annotationClears, 1);
    EXPECT_TRUE(view->GetCaptureBuffer().isNull());
    EXPECT_FALSE(view->IsViewTimerRunning(CZephraView::CaptureTimerId));
    EXPECT_EQ(stoppedEvents, 0);

    // The monitors going while presenting: one event; while stopped: none.
    view->StartPresenting();
    screens.SetMonitors({kPrimaryInfo});
    view->StopIfMonitorsInvalid();
    view->StopIfMonitorsInvalid();
    EXPECT_EQ(view->GetPresentingState(), State::Stopped);
    EXPECT_EQ(stoppedEvents, 1);
}

TEST_F(ZephraViewTest, ApplicationModePausesAndResumesItselfAndStopsOnceWhenTheWindowGoes) {
    target.SetCaptureKind(CCaptureTarget::CaptureApplication);
    target.SetApplicationWindow(kApp);
    windows.active = kApp;
    view->StartPresenting();
    view->OnTimer(CZephraView::CaptureTimerId);
    EXPECT_TRUE(view->IsLive());
    EXPECT_EQ(doc.GetDataManager()->GetCurrentModel()->GetFormRect(), Rect(0, 0, 400, 300));

    // Its own dialog pauses without the option, and does not with it.
    windows.active = kDialog;
    options.m_bIncludeChildWindows = 1;
    view->OnWindowActivated(kDialog);
    EXPECT_EQ(view->GetPresentingState(), State::Running);
    options.m_bIncludeChildWindows = 0;

    windows.active = kOther;
    view->OnWindowActivated(kOther);
    EXPECT_EQ(view->GetPresentingState(), State::PausedByItself);
    EXPECT_FALSE(view->IsViewTimerRunning(CZephraView::CaptureTimerId));

    windows.active = kApp;
    view->OnWindowActivated(kApp);
    EXPECT_EQ(view->GetPresentingState(), State::Running);

    // A pause the presenter asked for is not resumed by activation.
    view->PausePresenting();
    view->OnWindowActivated(kApp);
    EXPECT_EQ(view->GetPresentingState(), State::Paused);
    view->StartPresenting();

    windows.windows.erase(kApp);
    view->OnWindowActivated(kOther);
    EXPECT_EQ(view->GetPresentingState(), State::Stopped);
    // A message still queued after the stop sends no second event.
    view->OnWindowActivated(kOther);
    EXPECT_EQ(stoppedEvents, 1);
}

TEST_F(ZephraViewTest, ApplicationWindowClosedWhileInFrontStopsAtTheNextTick) {
    target.SetCaptureKind(CCaptureTarget::CaptureApplication);
    target.SetApplicationWindow(kApp);
    windows.active = kApp;
    view->StartPresenting();
    windows.windows.erase(kApp);
    view->OnTimer(CZephraView::CaptureTimerId);
    EXPECT_EQ(view->GetPresentingState(), State::Stopped);
    view->OnWindowActivated(0);
    view->OnTimer(CZephraView::CaptureTimerId);
    EXPECT_EQ(stoppedEvents, 1);
}

TEST_F(ZephraViewTest, PointerOnTheAreaEdgeIsNotDrawnAndTheHighlightIsBlendedAtItsOpacity) {
    capture.colour = qRgb(255, 255, 255);
    target.SetPointerType(CCaptureTarget::PointerCursor);
    view->StartPresenting();
    cursor.position = Point(420, 100); // the right edge
    view->OnTimer(CZephraView::CaptureTimerId);
    EXPECT_EQ(view->GetCaptureBuffer().pixel(319, 50), qRgb(255, 255, 255));
    cursor.position = Point(200, 100);
    view->OnTimer(CZephraView::CaptureTimerId);
    // The cursor's picture at the point less its hot spot.
    EXPECT_EQ(view->GetCaptureBuffer().pixel(100 - 1, 50 - 1), qRgb(255, 0, 0));
    EXPECT_EQ(PagePixel(100, 50), qRgb(255, 0, 0));

    // Highlight type 1 at size 128: an ellipse 128 wide and 64 high centred on the pointer, in red mixed into the
    // frame by the highlight opacity (percent); outside it the frame is unchanged. A dark frame shows the spot too.
    target.SetPointerType(CCaptureTarget::PointerHighlight);
    options.m_nHighlightType = 1;
    options.m_nHighlightSize = 200;
    cursor.position = Point(100 + 160, 50 + 120);
    struct Case {
        int grey;
        int32_t opacity;
    };
    for (const Case c : {Case{200, 25}, Case{0, 25}, Case{200, 100}, Case{0, 60}, Case{200, 0}}) {
        SCOPED_TRACE(testing::Message() << "grey " << c.grey << ", opacity " << c.opacity);
        options.m_nHighlightOpacity = c.opacity;
        capture.colour = qRgb(c.grey, c.grey, c.grey);
        view->OnTimer(CZephraView::CaptureTimerId);
        const QImage& frame = view->GetCaptureBuffer();
        const QRgb frameColour = qRgb(c.grey, c.grey, c.grey);
        const int mixedRed = c.grey + (255 - c.grey) * c.opacity / 100;
        const int mixedOther = c.grey - c.grey * c.opacity / 100;
        auto near = [&](QRgb pixel) {
            return std::abs(qRed(pixel) - mixedRed) <= 2 && std::abs(qGreen(pixel) - mixedOther) <= 2 &&
                   std::abs(qBlue(pixel) - mixedOther) <= 2;
        };
        for (const QPoint inside : {QPoint(160, 120), QPoint(160 - 62, 120), QPoint(160, 120 - 28)})
            EXPECT_TRUE(near(frame.pixel(inside))) << inside.x() << "," << inside.y() << " "
                                                   << std::hex << frame.pixel(inside);
        EXPECT_EQ(frame.pixel(160, 120 - 40), frameColour) << "half as high";
        EXPECT_EQ(frame.pixel(160 - 63, 120 - 63), frameColour);
    }
}

TEST_F(ZephraViewTest, ZoomStateAndEvents) {
    view->StartPresenting();
    view->ZoomToBetterView(1);
    EXPECT_EQ(view->GetZoomState(), CZephraView::ZoomFitted);
    view->ZoomToBetterView(0);
    EXPECT_EQ(view->GetZoomState(), CZephraView::ZoomActual);
    ASSERT_FALSE(zoomEvents.empty());
    EXPECT_EQ(zoomEvents.back(), std::make_pair(0, 100));
    view->ZoomTo(200.0, false);
    EXPECT_EQ(view->GetZoomState(), CZephraView::ZoomOther);
    EXPECT_DOUBLE_EQ(view->GetRelativeZoom(), 320.0 * 2.0 / 1024.0);
    // Relative zoom kept when the area's width changes: the picture covers the same part of the monitor.
    ASSERT_TRUE(target.SetArea(0, 0, 640, 480));
    view->OnTimer(CZephraView::CaptureTimerId);
    EXPECT_DOUBLE_EQ(view->GetZoomScale(), 1.0);
    // With the audience monitor gone the zoom is left as it is (no division by zero).
    screens.SetMonitors({kPrimaryInfo});
    view->ZoomToBetterView(2);
    EXPECT_DOUBLE_EQ(view->GetZoomScale(), 1.0);
}

TEST_F(ZephraViewTest, ChangesRepaintOnlyTheirRectangleOfTheViewAtAnyZoomAndScroll) {
    struct Case {
        double percent;
        Point scroll;
    };
    const Case cases[] = {{100.0, Point(0, 0)}, {150.0, Point(0, 0)}, {400.0, Point(200, 100)}};
    capture.tracking = true;
    view->StartPresenting();
    // The area lies at (100, 50): the screen's (150, 80)-(170, 90) is the page's (50, 30)-(70, 40).
    const Rect changedPage(50, 30, 70, 40);
    const QRgb first = capture.colour;
    int shade = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        view->ZoomTo(c.percent, false);
        view->ScrollToDevicePosition(c.scroll, false);
        view->OnTimer(CZephraView::CaptureTimerId);
        capture.colour = qRgb(0, 40 + 60 * shade++, 250);
        // The second change lies on the audience monitor, outside the area.
        capture.pending = {Rect(150, 80, 170, 90), Rect(1500, 10, 1600, 20)};
        view->ClearRecords();
        const int captures = capture.captures;
        view->OnTimer(CZephraView::CaptureTimerId);

        EXPECT_EQ(capture.captures, captures) << "no whole frame";
        EXPECT_EQ(view->wholeRepaints, 0);
        ASSERT_EQ(view->backgroundRects.size(), 1u);
        const double z = c.percent / 100.0;
        const Point scroll = view->GetScrollPosition();
        const Rect device(int(changedPage.left * z) - scroll.x, int(changedPage.top * z) - scroll.y,
                          int(changedPage.right * z) - scroll.x, int(changedPage.bottom * z) - scroll.y);
        const Rect& got = view->backgroundRects.front();
        // Every device pixel of the change, and at most a few more around it for scaling.
        EXPECT_TRUE(got.left <= device.left && got.top <= device.top && got.right >= device.right &&
                    got.bottom >= device.bottom)
            << got.left << "," << got.top << "," << got.right << "," << got.bottom;
        EXPECT_TRUE(got.left >= device.left - 3 && got.top >= device.top - 3 && got.right <= device.right + 3 &&
                    got.bottom <= device.bottom + 3)
            << got.left << "," << got.top << "," << got.right << "," << got.bottom;
        EXPECT_EQ(PagePixel(50, 30), capture.colour);
        EXPECT_EQ(PagePixel(69, 39), capture.colour);
        // Around it the first frame's colour stays: nothing else was copied.
        EXPECT_EQ(PagePixel(60, 27), first);
        EXPECT_EQ(PagePixel(73, 35), first);
    }
}

TEST_F(ZephraViewTest, StillScreenCopiesAndRepaintsNothing) {
    capture.tracking = true;
    view->StartPresenting();
    view->OnTimer(CZephraView::CaptureTimerId);
    const int captures = capture.captures;
    view->ClearRecords();
    for (int i = 0; i < 20; ++i)
        view->OnTimer(CZephraView::CaptureTimerId);
    // Changes elsewhere on the screen only.
    capture.pending = {Rect(1500, 10, 1600, 20)};
    view->OnTimer(CZephraView::CaptureTimerId);
    EXPECT_EQ(capture.captures, captures);
    EXPECT_EQ(capture.partCaptures, 0);
    EXPECT_EQ(view->wholeRepaints, 0);
    EXPECT_TRUE(view->backgroundRects.empty());
}

TEST_F(ZephraViewTest, FullScreenTicksAskTheMonitorsNothingWhateverThePointerShows) {
    capture.tracking = true;
    target.SetCaptureKind(CCaptureTarget::CaptureFullScreen);
    cursor.position = Point(300, 150);
    for (const auto pointer : {CCaptureTarget::PointerCursor, CCaptureTarget::PointerHighlight,
                               CCaptureTarget::PointerPicture, CCaptureTarget::PointerHidden}) {
        SCOPED_TRACE(int(pointer));
        target.SetPointerType(pointer);
        view->StartPresenting();
        view->OnTimer(CZephraView::CaptureTimerId);
        view->OnTimer(CZephraView::CaptureTimerId);
        screens.queries = 0;
        const int captures = capture.captures;
        view->ClearRecords();
        for (int i = 0; i < 20; ++i)
            view->OnTimer(CZephraView::CaptureTimerId);
        EXPECT_EQ(screens.queries, 0);
        EXPECT_EQ(capture.captures, captures);
        EXPECT_EQ(capture.partCaptures, 0);
        EXPECT_EQ(view->wholeRepaints, 0);
        EXPECT_TRUE(view->backgroundRects.empty());
        // A changing screen does not ask them either: a change of the monitors is told by the frame.
        for (int i = 0; i < 5; ++i) {
            capture.pending = {Rect(200 + i, 200, 300, 260)};
            view->OnTimer(CZephraView::CaptureTimerId);
        }
        EXPECT_EQ(capture.partCaptures, 5);
        EXPECT_EQ(screens.queries, 0);
        capture.partCaptures = 0;
    }
}

// A pipe that stands for a connection on which events arrive.
struct NotifierPipe {
    NotifierPipe() {
        if (pipe2(fds, O_NONBLOCK) != 0)
            fds[0] = fds[1] = -1;
    }
    ~NotifierPipe() {
        for (int fd : fds)
            if (fd >= 0)
                close(fd);
    }
    void Signal() const { EXPECT_EQ(write(fds[1], "e", 1), 1); }
    void Drain() const {
        char buffer[16];
        while (read(fds[0], buffer, sizeof buffer) > 0) {
        }
    }
    int fds[2];
};

TEST_F(ZephraViewTest, StillScreenSlowsTheTicksOnlyWhenChangesAreToldAndAChangeWakesTheViewAtOnce) {
    const QRgb red = qRgb(255, 0, 0);
    NotifierPipe screen, pointer;
    ASSERT_GE(screen.fds[0], 0);
    ASSERT_GE(pointer.fds[0], 0);
    capture.tracking = true;
    target.SetPointerType(CCaptureTarget::PointerCursor);
    cursor.position = Point(200, 100);
    auto stillTicks = [&] {
        for (int i = 0; i < CZephraView::StillTicksBeforeIdle + 1; ++i)
            view->OnTimer(CZephraView::CaptureTimerId);
    };

    // Without a descriptor for the screen or for the pointer nothing would wake the view: it ticks at the rate.
    for (const auto& [screenHandle, pointerHandle] : {std::pair{-1, pointer.fds[0]}, std::pair{screen.fds[0], -1}}) {
        capture.notifierHandle = screenHandle;
        cursor.notifierHandle = pointerHandle;
        view->StartPresenting();
        stillTicks();
        EXPECT_FALSE(view->IsIdle());
    }

    capture.notifierHandle = screen.fds[0];
    cursor.notifierHandle = pointer.fds[0];
    view->StartPresenting();
    stillTicks();
    ASSERT_TRUE(view->IsIdle());
    EXPECT_TRUE(view->IsViewTimerRunning(CZephraView::CaptureTimerId));
    EXPECT_EQ(view->GetCaptureTimerPeriod(), 66) << "the frame rate's period is kept for the next change";

    // The screen changes: its descriptor becomes readable and the view ticks at once.
    capture.colour = qRgb(0, 0, 250);
    capture.pending = {Rect(150, 80, 170, 90)};
    screen.Signal();
    QCoreApplication::processEvents();
    screen.Drain();
    EXPECT_EQ(capture.partCaptures, 1);
    EXPECT_FALSE(view->IsIdle());
    EXPECT_EQ(PagePixel(55, 35), capture.colour);

    // Still again; the pointer moves: the view ticks at once and draws it at its new place.
    stillTicks();
    ASSERT_TRUE(view->IsIdle());
    cursor.position = Point(300, 150);
    pointer.Signal();
    QCoreApplication::processEvents();
    pointer.Drain();
    EXPECT_FALSE(view->IsIdle());
    EXPECT_EQ(PagePixel(200, 100), red);

    // Paused and started again: ticks at the rate until the screen is still again.
    stillTicks();
    view->PausePresenting();
    EXPECT_FALSE(view->IsIdle());
    view->StartPresenting();
    EXPECT_FALSE(view->IsIdle());
}

TEST_F(ZephraViewTest, WholeFrameWhenChangesAreUnknownTheAreaMovesOrAPartialCopyFails) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const Rect change(150, 80, 170, 90);
    const Case cases[] = {
        {"changes unknown", [&] { capture.tracking = false; }},
        {"area moved", [&] { ASSERT_TRUE(target.SetArea(110, 60, 430, 300)); }},
        {"area resized", [&] { ASSERT_TRUE(target.SetArea(100, 50, 400, 290)); }},
        {"parts copied as a whole frame",
         [&] {
             capture.copyWhole = true;
             capture.pending = {change};
         }},
        {"partial copy failed",
         [&] {
             capture.failParts = true;
             capture.pending = {change};
         }},
    };
    view->StartPresenting();
    int shade = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        capture.tracking = true;
        capture.copyWhole = capture.failParts = false;
        ASSERT_TRUE(target.SetArea(100, 50, 420, 290));
        view->OnTimer(CZephraView::CaptureTimerId);
        view->OnTimer(CZephraView::CaptureTimerId);
        capture.colour = qRgb(200, 20 + 40 * shade++, 0);
        c.arrange();
        view->ClearRecords();
        const int captures = capture.captures;
        view->OnTimer(CZephraView::CaptureTimerId);
        EXPECT_EQ(capture.captures, captures + 1);
        // The whole page is composed again over the new picture (its shapes need not be drawn again).
        const platform::Size client = view->GetClientSize();
        const bool whole = view->wholeRepaints >= 1 ||
                           std::any_of(view->backgroundRects.begin(), view->backgroundRects.end(), [&](const Rect& r) {
                               return r.left <= 0 && r.top <= 0 && r.right >= client.cx && r.bottom >= client.cy;
                           });
        EXPECT_TRUE(whole);
        EXPECT_EQ(PagePixel(5, 5), capture.colour);
    }
}

TEST_F(ZephraViewTest, MovedPointerLeavesNoTrailAndStaysDrawnOverRowsCopiedUnderIt) {
    const QRgb red = qRgb(255, 0, 0);
    capture.tracking = true;
    capture.colour = qRgb(255, 255, 255);
    target.SetPointerType(CCaptureTarget::PointerCursor);
    cursor.position = Point(200, 100); // the frame's (100, 50); the 4x4 cursor's hot spot is (1, 1)
    view->StartPresenting();
    const QImage& frame = view->GetCaptureBuffer();
    ASSERT_EQ(frame.pixel(100, 50), red);

    view->ClearRecords();
    cursor.position = Point(300, 150);
    view->OnTimer(CZephraView::CaptureTimerId);
    EXPECT_EQ(capture.partCaptures, 0) << "the screen did not change";
    EXPECT_EQ(frame.pixel(100, 50), capture.colour);
    EXPECT_EQ(PagePixel(100, 50), capture.colour) << "no trail";
    EXPECT_EQ(PagePixel(200, 100), red);
    EXPECT_EQ(view->wholeRepaints, 0);
    EXPECT_EQ(view->backgroundRects.size(), 2u) << "the old and the new place";

    // The screen changes under the pointer that stays: it is drawn again over the new rows.
    capture.colour = qRgb(0, 0, 255);
    capture.pending = {Rect(250, 140, 350, 160)};
    view->OnTimer(CZephraView::CaptureTimerId);
    EXPECT_EQ(view->GetCaptureBuffer().pixel(200, 100), red);
    EXPECT_EQ(PagePixel(200, 100), red);
    EXPECT_EQ(PagePixel(160, 95), capture.colour);
    EXPECT_EQ(PagePixel(100, 50), qRgb(255, 255, 255));
}

TEST_F(ZephraViewTest, PresentedMonitorFollowsAModeChangeAndAnotherSourceWhileTheScreenIsStill) {
    capture.tracking = true;
    target.SetCaptureKind(CCaptureTarget::CaptureFullScreen);
    view->StartPresenting();
    view->OnTimer(CZephraView::CaptureTimerId);
    EXPECT_EQ(target.GetArea(), kPrimaryInfo.rect);

    // The source monitor changes its mode: the frame tells of the display change, and the screen is drawn again.
    const MonitorInfo smaller{kPrimary, Rect(0, 0, 800, 600), Rect(0, 0, 800, 600), true};
    screens.SetMonitors({smaller, kSecondInfo});
    view->StopIfMonitorsInvalid();
    capture.pending = {Rect(0, 0, 800, 600)};
    view->OnTimer(CZephraView::CaptureTimerId);
    EXPECT_EQ(target.GetArea(), smaller.rect);
    EXPECT_EQ(doc.GetDataManager()->GetCurrentModel()->GetFormRect(), Rect(0, 0, 800, 600));

    // Another monitor becomes the source while nothing on the screen changes.
    ASSERT_TRUE(target.SetMonitors(kSecond, kPrimary));
    view->OnTimer(CZephraView::CaptureTimerId);
    EXPECT_EQ(target.GetArea(), kSecondInfo.rect);
    EXPECT_EQ(view->GetCaptureBuffer().size(), QSize(1024, 768));
}

TEST_F(ZephraViewTest, PicturePointerThatCouldNotBeLoadedIsTriedAgainAtTheNextDraw) {
    const QRgb white = qRgb(255, 255, 255);
    const QRgb blue = qRgb(0, 0, 255);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("dot-0.png")); // its top-left corner at the pointer
    options.m_strPointerFile = path;
    options.m_nPointerSize = 32;
    capture.tracking = true; // the screen stays still: only the pointer can change the frame
    capture.colour = white;
    target.SetPointerType(CCaptureTarget::PointerPicture);
    cursor.position = Point(200, 100); // the frame's (100, 50)
    view->StartPresenting();
    EXPECT_EQ(view->GetCaptureBuffer().pixel(110, 60), white) << "no file: nothing drawn";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("no picture");
    }
    view->OnTimer(CZephraView::CaptureTimerId);
    EXPECT_EQ(view->GetCaptureBuffer().pixel(110, 60), white) << "a file that holds no picture";

    QImage dot(8, 8, QImage::Format_RGB32);
    dot.fill(blue);
    ASSERT_TRUE(dot.save(path));
    view->OnTimer(CZephraView::CaptureTimerId);
    const QImage& frame = view->GetCaptureBuffer();
    EXPECT_EQ(frame.pixel(100, 50), blue) << "loaded at the next draw";
    EXPECT_EQ(frame.pixel(131, 81), blue) << "stretched to the pointer size";
    EXPECT_EQ(frame.pixel(132, 82), white);
    EXPECT_EQ(PagePixel(110, 60), blue) << "and shown";
}

// A picture that failed to load is not decoded again at the draws that follow: only a change of its path or of its
// file (size, time) tries it again. The damaged file is swapped for a sound one of the same size and time, which the
// draws would show if they loaded it.
TEST_F(ZephraViewTest, PicturePointerThatFailedIsTriedAgainOnlyWhenItsPathOrFileChanged) {
    const QRgb white = qRgb(255, 255, 255);
    const QRgb blue = qRgb(0, 0, 255);
    QByteArray png;
    {
        QImage dot(8, 8, QImage::Format_RGB32);
        dot.fill(blue);
        QBuffer buffer(&png);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        ASSERT_TRUE(dot.save(&buffer, "PNG"));
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    };
    const auto setTime = [](const QString& path, const QDateTime& time) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
    };
    const QString path = dir.filePath(QStringLiteral("dot-0.png")); // its top-left corner at the pointer
    write(path, QByteArray(png.size(), 'x'));
    const QDateTime time = QDateTime::currentDateTime().addSecs(-60);
    setTime(path, time);
    options.m_strPointerFile = path;
    options.m_nPointerSize = 32;
    capture.tracking = true;
    capture.colour = white;
    target.SetPointerType(CCaptureTarget::PointerPicture);
    cursor.position = Point(200, 100); // the frame's (100, 50)
    view->StartPresenting();
    EXPECT_EQ(view->GetCaptureBuffer().pixel(110, 60), white) << "a damaged picture draws nothing";

    write(path, png);
    setTime(path, time);
    for (int x = 210; x <= 240; x += 10) { // the pointer moves: every tick draws it
        cursor.position = Point(x, 100);
        view->OnTimer(CZephraView::CaptureTimerId);
        EXPECT_EQ(view->GetCaptureBuffer().pixel(x - 100 + 10, 60), white) << x << ": not loaded again";
    }

    setTime(path, time.addSecs(1));
    view->OnTimer(CZephraView::CaptureTimerId);
    EXPECT_EQ(view->GetCaptureBuffer().pixel(150, 60), blue) << "the file's time changed: loaded";

    // Another path is tried at the next draw too.
    const QString other = dir.filePath(QStringLiteral("other-0.png"));
    write(other, "no picture");
    options.m_strPointerFile = other;
    view->RebuildPicturePointer();
    cursor.position = Point(200, 100);
    view->OnTimer(CZephraView::CaptureTimerId);
    EXPECT_EQ(view->GetCaptureBuffer().pixel(110, 60), white);
    options.m_strPointerFile = path;
    cursor.position = Point(210, 100);
    view->OnTimer(CZephraView::CaptureTimerId);
    EXPECT_EQ(view->GetCaptureBuffer().pixel(120, 60), blue) << "the path changed: loaded";
}

TEST_F(ZephraViewTest, FailingDrawIsLoggedByTheCatchConventionAndPaintingGoesOn) {
    StderrLogger logger;
    auto* shape = new FailingShape;
    shape->Create(Rect(40, 40, 120, 100), QString());
    shape->SetPropValue(FOProp::FillColor, FOColorValue(0x0000FF));
    shape->SetPropValue(FOProp::FillType, FOIntValue(1));
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(view->GetCurrentModel()->AddShape(shape));
    view->InvalidateAll(false, false);
    view->viewport()->repaint();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Exception Reason: no pen; At: ::OnDraw\n"), std::string::npos) << err;

    shape->fail = false;
    view->InvalidateAll(false, false);
    EXPECT_EQ(PagePixel(80, 70), qRgb(255, 0, 0)) << "the next paint draws the shape";
}

} // namespace
