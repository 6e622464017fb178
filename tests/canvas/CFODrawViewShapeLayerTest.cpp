// The drawing view's cached shape layer: the paint buffer composed from the background and the layer has the pixels
// of drawing the shapes on the background, after background-only repaints and after the edits, zooms and scrolls the
// cache must follow; a new background alone draws no shape at all.
#include "PointerGesture.h"
#include "ViewTestSupport.h"

#include "annotation/canvas/FOToolStates.h"

#include "annotation/model/FOShapeTypes.h"
#include "annotation/shapes/CFOEllipseShape.h"
#include "annotation/shapes/CFOPaintLineShape.h"
#include "annotation/shapes/CFORectShape.h"
#include "annotation/shapes/CFOStaticShape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <ostream>

using platform::Point;
using platform::Rect;

namespace {

constexpr int kPictureWidth = 900, kPictureHeight = 700;

// A view over a picture that changes with every frame (stripes and gradients in every channel), as a live picture
// under the page does.
class PictureView : public TestView {
public:
    void DrawBackground(platform::DeviceContext* pDC, const Rect& rect) override {
        FillBackground(pDC, rect);
        if (picture.isNull() || pictureFrame != frame) {
            picture = QImage(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
            for (int y = 0; y < kPictureHeight; ++y) {
                auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
                for (int x = 0; x < kPictureWidth; ++x)
                    line[x] = qRgb((x * 3 + frame * 40) & 255, (y * 5 + frame * 7) & 255, ((x ^ y) + frame * 17) & 255);
            }
            pictureFrame = frame;
        }
        pDC->StretchBlt(0, 0, kPictureWidth, kPictureHeight, picture, 0, 0, kPictureWidth, kPictureHeight,
                        platform::SRCCOPY);
    }

    int frame = 0;

private:
    QImage picture;
    int pictureFrame = -1;
};

// A filled rectangle drawn by inverting what lies under it: it cannot be drawn on a transparent layer.
class InvertingShape : public CFORectShape {
public:
    void OnDraw(platform::DeviceContext* pDC) override {
        const int saved = pDC->SaveDC();
        pDC->SetROP2(platform::R2_NOT);
        pDC->SelectBrush(platform::Brush::Solid(0));
        pDC->Rectangle(GetBoundRect());
        pDC->RestoreDC(saved);
    }
};

std::unique_ptr<PictureView> ShowView(CFODataModel& model, bool bLayer) {
    auto view = std::make_unique<PictureView>();
    view->SetShapeLayer(bLayer);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->resize(400, 300);
    view->show();
    test::WaitUntil([&]() { return view->windowHandle() && view->windowHandle()->isExposed(); });
    ViewFixture::Settle();
    view->SetCurrentModel(&model);
    view->OnInitialUpdate();
    view->ApplyScale();
    ViewFixture::Settle();
    return view;
}

// One page shown twice: through the layer, and drawn directly for reference. Mixed shapes overlap one another and
// the picture: a filled rectangle, an ellipse, a line with an arrow head, a pen stroke, a highlighter stroke over text.
struct Pages {
    explicit Pages(bool bInverting) {
        RegisterModelClasses();
        model = std::make_unique<CFODataModel>();
        model->SetFormRect(Rect(0, 0, 1600, 900));
        model->SetDesignMode(true);
        rect = Add<CFORectShape>(*model, Rect(40, 30, 160, 120));
        ellipse = Add<CFOEllipseShape>(*model, Rect(120, 80, 260, 190));
        const Point arrow[] = {{30, 250}, {300, 160}};
        EXPECT_TRUE(model->CreateLine(FOShapeType::ArrowLine, arrow, 2, true));
        EXPECT_TRUE(model->CreateFreeLine(37, {{200, 40}, {240, 70}, {280, 50}, {330, 110}, {310, 160}}, false));
        auto* text = new CFOStaticShape;
        text->Create(Rect(60, 200, 260, 240), QStringLiteral("Layered text 123"));
        EXPECT_TRUE(model->AddShape(text));
        EXPECT_TRUE(model->CreatePaintLine(43, CFOPaintLineShape::FlatTip, {{50, 215}, {150, 225}, {250, 210}}, 9));
        if (bInverting)
            Add<InvertingShape>(*model, Rect(100, 100, 220, 170));
        layered = ShowView(*model, true);
        direct = ShowView(*model, false);
    }
    ~Pages() {
        layered.reset();
        direct.reset();
        model.reset();
        ViewFixture::Settle();
    }
    template <typename F> void Both(F f) {
        f(*layered);
        f(*direct);
    }

    std::unique_ptr<CFODataModel> model;
    std::unique_ptr<PictureView> layered, direct;
    CFODrawShape* rect = nullptr;
    CFODrawShape* ellipse = nullptr;
};

QImage ClientPart(const CFODrawView& view) {
    const platform::Size client = view.GetClientSize();
    return view.GetPaintBuffer().copy(0, 0, client.cx, client.cy);
}

// The largest difference of one channel between two pictures of the same size.
int LargestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max(
                {largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

// The view's edit on a list of the one shape.
template <typename Edit> auto OnOne(CFODrawShape* shape, Edit edit) {
    CFOCompList list(10);
    list.AddTail(shape);
    return edit(list);
}

class ShapeLayer : public ::testing::TestWithParam<bool> {};

TEST_P(ShapeLayer, ComposedBufferHasThePixelsOfDirectDrawing) {
    Pages p(GetParam());
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    const Rect corner(10, 10, 130, 95);
    const Step steps[] = {
        {"the first repaint", [] {}},
        {"a new picture under a corner",
         [&] {
             // Outside the corner the old picture stays in both.
             p.Both([&](PictureView& v) {
                 ++v.frame;
                 v.InvalidateBackgroundRect(corner);
             });
         }},
        {"a moved rectangle",
         [&] { ASSERT_NE(OnOne(p.rect, [&](CFOCompList& l) { return p.layered->MoveShapes(l, 37, 21); }), nullptr); }},
        {"a deleted ellipse", [&] { OnOne(p.ellipse, [&](CFOCompList& l) { return p.layered->DeleteShapes(l); }); }},
        {"the delete undone", [&] { ASSERT_NE(p.model->Undo(), nullptr); }},
        {"the move undone", [&] { ASSERT_NE(p.model->Undo(), nullptr); }},
        {"a new stroke",
         [&] {
             ASSERT_TRUE(p.model->CreateFreeLine(37, {{20, 20}, {380, 280}}, false));
         }},
        {"a selected shape's handles",
         [&] {
             p.Both([&](PictureView& v) {
                 v.AddToSelection(p.rect);
                 v.RepaintShape(p.rect);
             });
         }},
        {"zoom 200 %", [&] { p.Both([](PictureView& v) { v.ZoomTo(200.0, false); }); }},
        {"scrolled", [&] { p.Both([](PictureView& v) { v.ScrollToDevicePosition(Point(90, 60), false); }); }},
    };
    for (const Step& step : steps) {
        step.act();
        const QImage afterStep = ClientPart(*p.layered);
        EXPECT_LE(LargestDifference(afterStep, ClientPart(*p.direct)), 1) << step.what;
        // Composed anew over a new picture, the layer alone must still hold every shape where it is now.
        p.Both([](PictureView& v) { ++v.frame; });
        p.layered->InvalidateBackgroundRect(Rect(Point(0, 0), p.layered->GetClientSize()));
        p.direct->InvalidateAll(false, false);
        EXPECT_LE(LargestDifference(ClientPart(*p.layered), ClientPart(*p.direct)), 1) << step.what << ", recomposed";
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, ShapeLayer, ::testing::Values(false, true), [](const auto& info) {
    return std::string(info.param ? "WithAnInvertingShape" : "SourceOverShapes");
});

// A shape that counts how often it is drawn.
class CountingShape : public CFORectShape {
public:
    void OnDraw(platform::DeviceContext* pDC) override {
        ++draws;
        CFORectShape::OnDraw(pDC);
    }
    int draws = 0;
};

TEST(ShapeLayerRepaint, NewBackgroundDrawsNoShapeAndShowsThePicture) {
    RegisterModelClasses();
    auto model = std::make_unique<CFODataModel>();
    model->SetFormRect(Rect(0, 0, 1600, 900));
    std::vector<CountingShape*> shapes;
    for (int i = 0; i < 50; ++i)
        shapes.push_back(Add<CountingShape>(*model, Rect(i * 7, i * 5, i * 7 + 40, i * 5 + 30)));
    auto view = ShowView(*model, true);
    const QImage before = ClientPart(*view);
    for (CountingShape* s : shapes)
        s->draws = 0;

    ++view->frame;
    view->InvalidateBackgroundRect(Rect(Point(0, 0), view->GetClientSize()));
    int drawn = 0;
    for (const CountingShape* s : shapes)
        drawn += s->draws;
    EXPECT_EQ(drawn, 0);
    EXPECT_NE(ClientPart(*view), before) << "the new picture is in the buffer";
    EXPECT_FALSE(view->GetInvalidRegion().isEmpty()) << "and waits for the next paint";

    // A change of shapes under a small rectangle draws the shapes meeting it again, and no other.
    view->RepaintRect(Rect(0, 0, 10, 10));
    EXPECT_GE(shapes[0]->draws, 1);
    EXPECT_EQ(shapes[49]->draws, 0);
    view.reset();
    model.reset();
    ViewFixture::Settle();
}

// Over a live picture a band is drawn only into the buffer, and the picture is composed again only where something
// changed: what the window shows after each step of a gesture, and after its end, is what a full repaint gives.
struct LiveTool {
    const char* name;
    int state;
    int shapeType;
    int brushStyle;
};

void PrintTo(const LiveTool& tool, std::ostream* os) {
    *os << tool.name;
}

class LiveBand : public ::testing::TestWithParam<LiveTool> {};

TEST_P(LiveBand, WindowShowsWhatAFullRepaintGivesAtEveryStep) {
    ViewFixture f;
    TestView& v = *f.view;
    Add<CFORectShape>(*f.model, Rect(150, 100, 260, 200));
    v.m_liveBackground = true;
    v.m_dragState = GetParam().state;
    v.m_shapeType = GetParam().shapeType;
    v.m_brushStyle = GetParam().brushStyle;
    v.m_brushHalfWidth = 6;
    v.InvalidateAll(false, false);
    v.PaintNow();
    auto expectFull = [&](const char* when) {
        v.PaintNow();
        const QImage shown = *v.GetFrontImage();
        v.InvalidateAll(false, false);
        EXPECT_EQ(shown, ClientPart(v)) << when;
    };
    PointerGesture g(v);
    g.Press({40, 30});
    g.Move({120, 90});
    expectFull("first move");
    g.Move({200, 140});
    expectFull("second move");
    g.Move({90, 220});
    expectFull("back over the page");
    g.Release({90, 220});
    expectFull("after the release");
}

INSTANTIATE_TEST_SUITE_P(
    Tools, LiveBand,
    ::testing::Values(LiveTool{"SelectBand", FODragState::Select, 0, 0},
                      LiveTool{"RectBand", FOToolState::RectReady, FOShapeType::Rect, 0},
                      LiveTool{"EllipseBand", FOToolState::EllipseReady, FOShapeType::Ellipse, 0},
                      LiveTool{"LineBand", FOToolState::LineReady, FOShapeType::Line, 0},
                      LiveTool{"PenStroke", FOToolState::PenReady, FOShapeType::FreeLine, 0},
                      LiveTool{"HighlighterStroke", FOToolState::BrushReady, FOShapeType::PaintLine, 1},
                      LiveTool{"CrossBrushStroke", FOToolState::BrushReady, FOShapeType::PaintLine, 4}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
