// Presenting copies only what changes, on the test display: the view presents monitor 1's area on monitor 2 at 100 %
// (in this process, with the real capture behind a counting one, and screenshots by a capture of their own). A small
// window changing colour shows on the audience there while the rest stays as it was, and is copied by rows, not as a
// whole frame; the pointer moved over the area leaves no trail on the audience; a still screen over many ticks is
// neither copied nor painted. The audience pixels of a live page (100 % and scaled to fit, a shape over it, the pointer
// drawn) are those of the same page repainted whole once the presenting pauses, also after a selected shape was
// dragged to another place with the pointer: no bits of its handles stay where it was.
#include "annotation/model/CFODataModel.h"
#include "annotation/shapes/CFORectShape.h"
#include "annotation/shapes/FOPropertyIds.h"
#include "annotation/shapes/FOPropertyTable.h"
#include "platform/CursorSource.h"
#include "platform/ScreenCapture.h"
#include "support/PresentingViewTest.h"
#include "support/WaitUntil.h"
#include "support/XdoTool.h"
#include "viewer/CZephraView.h"

#include <QStringList>

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

using platform::Point;
using platform::Rect;
using test::WaitUntil;

// The real capture, counted: asks for changes (one a tick), whole frames and copies of parts.
class CountingCapture final : public platform::ScreenCapture {
public:
    explicit CountingCapture(std::unique_ptr<platform::ScreenCapture> inner) : m_inner(std::move(inner)) {}
    Frame Capture(const Rect& area) override {
        ++wholeFrames;
        return m_inner->Capture(area);
    }
    Changes TakeChanges() override {
        ++asks;
        return m_inner->TakeChanges();
    }
    Frame CaptureParts(const Rect& area, const std::vector<Rect>& rects, std::vector<Rect>& copied) override {
        ++parts;
        return m_inner->CaptureParts(area, rects, copied);
    }
    Rect ScreenRect() override { return m_inner->ScreenRect(); }
    int asks = 0;
    int wholeFrames = 0;
    int parts = 0;

private:
    std::unique_ptr<platform::ScreenCapture> m_inner;
};

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        paints += e->type() == QEvent::Paint;
        return false;
    }
};

class ViewerPresentingChangesTest : public test::PresentingViewTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SetUpScreens());
        m_window.setGeometry(0, 0, 1024, 768);
        m_window.show();
        m_small.setGeometry(300, 200, 60, 40);
        m_small.show();
        ASSERT_TRUE(WaitUntil([&] { return Pixel(Point(500, 500)) == m_window.fill.rgb(); }));
        ASSERT_TRUE(WaitUntil([&] { return Pixel(Point(330, 220)) == m_small.fill.rgb(); }));

        m_capture = std::make_unique<CountingCapture>(platform::ScreenCapture::Create());
        ASSERT_NO_FATAL_FAILURE(CreateView(30, m_capture.get()));
        m_view->viewport()->installEventFilter(&m_paints);
        StartPresenting();
        ASSERT_TRUE(WaitUntil([&] { return AudiencePixel(Point(330, 220)) == m_small.fill.rgb(); }));
    }

    // The view's ticks: it asks the capture for changes once a tick.
    bool WaitTicks(int n) {
        const int until = m_capture->asks + n;
        return WaitUntil([&] { return m_capture->asks >= until; });
    }
    static bool MovePointer(const Point& p) {
        return test::XdoTool({QStringLiteral("mousemove"), QString::number(p.x), QString::number(p.y)});
    }
    // Pixels of a rectangle of the audience shot that differ from a colour.
    static int PixelsOtherThan(const QImage& shot, const Rect& r, QRgb colour) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += (shot.pixel(x, y) | 0xFF000000u) != colour;
        return n;
    }

    // The audience pixels now and those of the same page repainted whole while paused; presenting then goes on.
    int PixelsUnlikeTheWholePageRepainted(const QImage& live) {
        m_view->PausePresenting();
        const int paints = m_paints.paints;
        m_view->InvalidateAll(false, false);
        if (!WaitUntil([&] { return m_paints.paints > paints; }))
            return -1;
        const QImage repainted = AudienceShot();
        m_view->StartPresenting();
        int differing = 0;
        for (int y = 0; y < live.height(); ++y)
            for (int x = 0; x < live.width(); ++x)
                differing += live.pixel(x, y) != repainted.pixel(x, y);
        if (differing > 0) {
            live.save(QStringLiteral("moved-shape-live.png"));
            repainted.save(QStringLiteral("moved-shape-whole.png"));
        }
        return differing;
    }
    // The point of the audience monitor that shows a point of the page.
    QStringList PointerAt(const Point& page) const {
        const Point p = m_view->LogicalToDevice(page);
        return {QStringLiteral("mousemove"), QString::number(m_audience.left + p.x),
                QString::number(m_audience.top + p.y), QStringLiteral("sleep"), QStringLiteral("0.05")};
    }

    std::unique_ptr<CountingCapture> m_capture; // the view's
    test::ColourWindow m_window{QColor(20, 120, 220)};
    test::ColourWindow m_small{QColor(230, 40, 40)};
    PaintCounter m_paints;
};

TEST_F(ViewerPresentingChangesTest, SmallWindowChangingColourShowsThereAndTheRestStays) {
    ASSERT_TRUE(WaitTicks(3));
    const QImage before = AudienceShot();
    const int wholeFrames = m_capture->wholeFrames;
    const int parts = m_capture->parts;

    m_small.fill = QColor(40, 200, 60);
    m_small.update();
    ASSERT_TRUE(WaitUntil([&] { return AudiencePixel(Point(330, 220)) == m_small.fill.rgb(); }));
    const QImage after = AudienceShot();
    EXPECT_EQ(PixelsOtherThan(after, Rect(300, 200, 360, 240), m_small.fill.rgb()), 0);
    int changedElsewhere = 0;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
            changedElsewhere += !QRect(300, 200, 60, 40).contains(x, y) && after.pixel(x, y) != before.pixel(x, y);
    EXPECT_EQ(changedElsewhere, 0);
    EXPECT_EQ(m_capture->wholeFrames, wholeFrames) << "copied by rows";
    EXPECT_GT(m_capture->parts, parts);
}

TEST_F(ViewerPresentingChangesTest, PointerMovedOverTheAreaLeavesNoTrail) {
    m_target.SetPointerType(CCaptureTarget::PointerCursor);
    const QRgb fill = m_window.fill.rgb();
    const Rect aroundFirst(100 - 40, 500 - 40, 100 + 40, 500 + 40);
    const Rect aroundSecond(700 - 40, 500 - 40, 700 + 40, 500 + 40);
    ASSERT_TRUE(MovePointer(Point(100, 500)));
    ASSERT_TRUE(WaitUntil([&] { return PixelsOtherThan(AudienceShot(), aroundFirst, fill) > 0; }))
        << "the pointer is drawn";
    ASSERT_TRUE(MovePointer(Point(700, 500)));
    ASSERT_TRUE(WaitUntil([&] { return PixelsOtherThan(AudienceShot(), aroundSecond, fill) > 0; }));
    ASSERT_TRUE(WaitTicks(2));
    EXPECT_EQ(PixelsOtherThan(AudienceShot(), aroundFirst, fill), 0) << "no trail where the pointer was";
}

TEST_F(ViewerPresentingChangesTest, StillScreenIsNeitherCopiedNorPainted) {
    // The audience's own repaint is a change on the screen too (outside the area): let it settle.
    ASSERT_TRUE(WaitTicks(5));
    const int wholeFrames = m_capture->wholeFrames;
    const int parts = m_capture->parts;
    const int paints = m_paints.paints;
    ASSERT_TRUE(WaitTicks(30));
    EXPECT_EQ(m_capture->wholeFrames, wholeFrames);
    EXPECT_EQ(m_capture->parts, parts);
    EXPECT_EQ(m_paints.paints, paints);
}

TEST_F(ViewerPresentingChangesTest, LivePixelsAreThoseOfTheWholePageRepaintedWhenPaused) {
    // The whole first monitor: larger than the audience, so that "fit" scales (3/4) and 100 % shows a part of it.
    ASSERT_TRUE(m_target.SetArea(0, 0, 1280, 1024));
    m_target.SetPointerType(CCaptureTarget::PointerHighlight);
    ASSERT_TRUE(MovePointer(Point(340, 230)));
    auto* shape = new CFORectShape;
    shape->Create(Rect(500, 100, 560, 160), QString());
    shape->SetPropValue(FOProp::FillColor, FOColorValue(0x0000FF));
    shape->SetPropValue(FOProp::FillType, FOIntValue(1));
    ASSERT_TRUE(m_view->GetCurrentModel()->AddShape(shape));
    for (const CZephraView::ZoomState zoom : {CZephraView::ZoomActual, CZephraView::ZoomFitted}) {
        SCOPED_TRACE(zoom);
        if (m_view->GetPresentingState() != IViewerCommandTarget::Running)
            m_view->StartPresenting();
        ASSERT_TRUE(WaitTicks(2));
        m_view->ZoomToBetterView(zoom);
        ASSERT_TRUE(WaitTicks(3));
        // A part of the screen changes: the page is composed again there.
        m_small.fill = m_small.fill == QColor(230, 40, 40) ? QColor(40, 200, 60) : QColor(230, 40, 40);
        m_small.update();
        ASSERT_TRUE(WaitTicks(4));
        const QImage part = AudienceShot();
        ASSERT_GT(part.width() * part.height() - PixelsOtherThan(part, Rect(0, 0, part.width(), part.height()),
                                                                  qRgb(255, 0, 0)),
                  400)
            << "the shape";
        // All of it.
        int paints = m_paints.paints;
        m_view->InvalidateAll(false, false);
        ASSERT_TRUE(WaitUntil([&] { return m_paints.paints > paints; }));
        const QImage whole = AudienceShot();

        m_view->PausePresenting();
        paints = m_paints.paints;
        m_view->InvalidateAll(false, false);
        ASSERT_TRUE(WaitUntil([&] { return m_paints.paints > paints; }));
        const QImage repainted = AudienceShot();
        if (zoom == CZephraView::ZoomFitted) {
            // Scaled to 960x768 in the middle: the bands left and right have the colour around the page, not what
            // the page showed there at 100 %.
            const QRgb around = repainted.pixel(0, 0) | 0xFF000000u;
            EXPECT_NE(around, m_window.fill.rgb());
            EXPECT_EQ(PixelsOtherThan(repainted, Rect(0, 0, 31, 768), around), 0);
            EXPECT_EQ(PixelsOtherThan(repainted, Rect(993, 20, 1024, 768), around), 0);
        }
        for (const QImage* live : {&part, &whole}) {
            int differing = 0;
            for (int y = 0; y < live->height(); ++y)
                for (int x = 0; x < live->width(); ++x)
                    differing += live->pixel(x, y) != repainted.pixel(x, y);
            EXPECT_EQ(differing, 0) << (live == &part ? "a part composed again" : "the whole page");
        }
    }
}

TEST_F(ViewerPresentingChangesTest, MovedShapeLeavesNoBitsOfItsHandlesBehind) {
    // The whole first monitor, so that "fit" scales (3/4); the shape is selected with a click and dragged away with
    // the pointer on the audience monitor, over a still screen and over one that changes during the drag.
    ASSERT_TRUE(m_target.SetArea(0, 0, 1280, 1024));
    auto* shape = new CFORectShape;
    shape->Create(Rect(500, 300, 580, 360), QString());
    shape->SetPropValue(FOProp::FillColor, FOColorValue(0x0000FF));
    shape->SetPropValue(FOProp::FillType, FOIntValue(1));
    ASSERT_TRUE(m_view->GetCurrentModel()->AddShape(shape));
    struct Case {
        CZephraView::ZoomState zoom;
        bool changing;
        Rect place; // where the shape starts; at the page's left edge its handles reach into the band beside it
    };
    const Rect middle(500, 300, 580, 360);
    const Rect edge(0, 300, 80, 360);
    for (const Case c : {Case{CZephraView::ZoomActual, false, middle}, Case{CZephraView::ZoomFitted, false, middle},
                         Case{CZephraView::ZoomActual, true, middle}, Case{CZephraView::ZoomFitted, true, middle},
                         Case{CZephraView::ZoomFitted, false, edge}}) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << (c.changing ? ", changing screen" : ", still screen")
                                        << " from " << c.place.left);
        m_view->ZoomToBetterView(c.zoom);
        m_view->ClearSelection();
        const Rect at = shape->GetBoundRect();
        shape->Offset(c.place.left - at.left, c.place.top - at.top);
        m_view->InvalidateAll(false, false);
        ASSERT_TRUE(WaitTicks(3));
        Rect bounds = shape->GetBoundRect();
        const Point from((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
        const Point to(from.x + 160, from.y + 90);
        QStringList click = PointerAt(from);
        click << QStringLiteral("click") << QStringLiteral("1");
        ASSERT_TRUE(test::XdoTool(click));
        ASSERT_TRUE(WaitUntil([&] { return m_view->GetSelection().GetCount() == 1; }));
        ASSERT_TRUE(WaitTicks(2));
        // Later than a double click would be.
        QStringList drag = PointerAt(from);
        drag << QStringLiteral("sleep") << QStringLiteral("0.8") << QStringLiteral("mousedown") << QStringLiteral("1");
        for (int i = 1; i <= 8; ++i)
            drag << PointerAt(Point(from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8));
        if (c.changing) {
            m_small.fill = m_small.fill == QColor(230, 40, 40) ? QColor(40, 200, 60) : QColor(230, 40, 40);
            m_small.update();
        }
        drag << QStringLiteral("mouseup") << QStringLiteral("1");
        ASSERT_TRUE(test::XdoTool(drag));
        ASSERT_TRUE(WaitUntil([&] { return shape->GetBoundRect() != bounds; })) << "the shape moved";
        EXPECT_NEAR(shape->GetBoundRect().left - bounds.left, to.x - from.x, 2) << "as far as the pointer went";
        EXPECT_EQ(m_view->GetSelection().GetCount(), 1) << "still selected, its handles shown";
        ASSERT_TRUE(WaitTicks(4));
        EXPECT_EQ(PixelsUnlikeTheWholePageRepainted(AudienceShot()), 0);
        ASSERT_TRUE(WaitTicks(2));
    }
}

} // namespace
