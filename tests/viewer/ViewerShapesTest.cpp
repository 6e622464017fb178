// The viewer's own shapes: the numbered markers draw a filled body with a white label whose font follows the box
// (rebuilt only when the size changes), keep their label through clone and record, and the text box switches the
// frame's shortcuts and Font bar around its in-place edit and gives the editor its alignment.
#include "annotation/canvas/CFODrawView.h"
#include "annotation/shapes/FODrawStyle.h"
#include "annotation/shapes/FOPropertyIds.h"
#include "annotation/shapes/FOPropertyTable.h"
#include "platform/Archive.h"
#include "platform/DeviceContext.h"
#include "support/NullViewServices.h"
#include "support/ProcessStateTest.h"
#include "support/WaitUntil.h"
#include "viewer/CEllipseNumberShape.h"
#include "viewer/CRectNumberShape.h"
#include "viewer/OTextShape.h"
#include "viewer/ViewerClasses.h"

#include <QWindow>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using platform::Rect;

namespace {

constexpr platform::COLORREF kRed = 0x0000FF;

// The marker drawn on a white 96-dpi image.
template <class Marker> QImage Draw(Marker& marker) {
    QImage image(60, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    platform::DeviceContext dc(&image);
    marker.OnDraw(&dc);
    return image;
}

// Pixels within 60 of the colour on every channel (text edges may be smoothed).
int Count(const QImage& image, const QRect& area, QRgb colour) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            n += std::abs(qRed(p) - qRed(colour)) <= 60 && std::abs(qGreen(p) - qGreen(colour)) <= 60 &&
                 std::abs(qBlue(p) - qBlue(colour)) <= 60;
        }
    return n;
}

// Markers are made as the marker tool makes them: filled, solid, in the drawing colour.
class MarkerTest : public test::ProcessStateTest {
protected:
    static void SetUpTestSuite() { RegisterViewerClasses(); }
    void SetUp() override {
        FODrawStyle style;
        FOGetDefaultDrawStyle(style);
        style.m_crLineColor = style.m_crFillColor = kRed;
        style.m_crTextColor = 0xFFFFFF;
        style.m_nFillType = 1;
        style.m_nLineStyle = 0;
        style.m_nLineWidth = 1;
        FOSetDefaultDrawStyle(style);
    }
};

template <class Marker> void ExpectWhiteLabelOnRedBody() {
    Marker marker;
    marker.Create(Rect(10, 10, 46, 46), QString());
    const QRect middle(20, 18, 16, 20);
    const QImage empty = Draw(marker);
    EXPECT_EQ(Count(empty, middle, qRgb(255, 255, 255)), 0);
    EXPECT_EQ(empty.pixel(28, 14) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFF);
    marker.SetLabel("7");
    const QImage labelled = Draw(marker);
    EXPECT_GT(Count(labelled, middle, qRgb(255, 255, 255)), 15);
    EXPECT_GT(Count(labelled, middle, qRgb(255, 0, 0)), 15);
    // Outside the body nothing changed.
    EXPECT_EQ(labelled.pixel(2, 2) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(MarkerTest, BodiesAreFilledAndLabelsWhite) {
    ExpectWhiteLabelOnRedBody<CRectNumberShape>();
    ExpectWhiteLabelOnRedBody<CEllipseNumberShape>();
}

// A 36 by 36 box at 96 dpi: two thirds of 36 points is 32 pixels; a round marker narrows two characters to a third
// of the width and 2 units taller; a new size builds the font again, the same size keeps it.
TEST_F(MarkerTest, LabelFontFollowsTheBox) {
    CEllipseNumberShape ellipse;
    ellipse.Create(Rect(10, 10, 46, 46), QString());
    ellipse.SetLabel("12");
    Draw(ellipse);
    ASSERT_TRUE(ellipse.GetMarkerLabel().GetFont());
    EXPECT_EQ(ellipse.GetMarkerLabel().GetFont()->height, -34);
    EXPECT_EQ(ellipse.GetMarkerLabel().GetFont()->width, 12);

    CRectNumberShape rect;
    rect.Create(Rect(10, 10, 46, 46), QString());
    for (const char* label : {"7", "12"}) {
        rect.SetLabel(label);
        CRectNumberShape copy(rect);
        Draw(copy);
        ASSERT_TRUE(copy.GetMarkerLabel().GetFont());
        EXPECT_EQ(copy.GetMarkerLabel().GetFont()->height, -32) << label;
        EXPECT_EQ(copy.GetMarkerLabel().GetFont()->width, 0) << label;
    }

    rect.SetLabel("7");
    Draw(rect);
    rect.FitToRect(Rect(10, 10, 58, 58));
    Draw(rect);
    EXPECT_EQ(rect.GetMarkerLabel().GetFont()->height, -43);
    EXPECT_EQ(rect.GetMarkerLabel().GetSizeKey(), platform::Size(48, 48));
    const platform::Font built = *rect.GetMarkerLabel().GetFont();
    Draw(rect);
    EXPECT_EQ(*rect.GetMarkerLabel().GetFont(), built);
}

template <class Marker> void ExpectRecordKeepsLabel() {
    Marker marker;
    marker.Create(Rect(10, 10, 46, 46), QString());
    marker.SetLabel("C");
    platform::Archive store;
    store.WriteObject(&marker);
    // The base shape's record, then the label as a Unicode archive string.
    EXPECT_TRUE(store.Bytes().endsWith(QByteArray::fromHex("fffeff014300")));

    platform::Archive load(store.Bytes());
    std::unique_ptr<platform::SerializableObject> pRead(load.ReadObject(&CFODrawShape::classInfo));
    auto* pMarker = dynamic_cast<Marker*>(pRead.get());
    ASSERT_NE(pMarker, nullptr);
    EXPECT_EQ(pMarker->GetLabel(), "C");
    EXPECT_EQ(pMarker->GetBoundRect(), marker.GetBoundRect());
    platform::Archive again;
    again.WriteObject(pRead.get());
    EXPECT_EQ(again.Bytes(), store.Bytes());

    std::unique_ptr<CFODrawShape> pClone(marker.Clone());
    ASSERT_NE(dynamic_cast<Marker*>(pClone.get()), nullptr);
    EXPECT_EQ(static_cast<Marker*>(pClone.get())->GetLabel(), "C");
}

TEST_F(MarkerTest, RecordAndCloneKeepTheLabel) {
    ExpectRecordKeepsLabel<CRectNumberShape>();
    ExpectRecordKeepsLabel<CEllipseNumberShape>();
}

TEST_F(MarkerTest, TextBoxDrawsItsTextAndReadsBack) {
    OTextShape text;
    text.Create(Rect(0, 0, 80, 20), "hello");
    text.SetPropValue(FOProp::FontColor, FOColorValue(kRed));
    const QImage image = Draw(text);
    EXPECT_GT(Count(image, QRect(0, 0, 80, 20), qRgb(255, 0, 0)), 10);
    EXPECT_EQ(Count(image, QRect(0, 30, 60, 30), qRgb(255, 0, 0)), 0);
    platform::Archive store;
    store.WriteObject(&text);
    platform::Archive load(store.Bytes());
    std::unique_ptr<platform::SerializableObject> pRead(load.ReadObject(&CFODrawShape::classInfo));
    auto* pText = dynamic_cast<OTextShape*>(pRead.get());
    ASSERT_NE(pText, nullptr);
    EXPECT_EQ(pText->GetCaption(), "hello");
    EXPECT_EQ(load.Remaining(), 0);
}

// The frame's side of a text edit, recorded.
class TextEditTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterViewerClasses(); }
    void SetUp() override {
        OTextShape::FrameHooks hooks;
        hooks.enableShortcuts = [this](bool b) { calls.push_back(b ? "shortcuts on" : "shortcuts off"); };
        hooks.showFontBar = [this](const QPoint& p) {
            calls.push_back("show bar");
            barPoint = p;
        };
        hooks.hideFontBar = [this] { calls.push_back("hide bar"); };
        OTextShape::SetFrameHooks(hooks);
        view.resize(400, 300);
        view.show();
        test::WaitUntil([&] { return view.windowHandle() && view.windowHandle()->isExposed(); });
    }
    void TearDown() override { OTextShape::SetFrameHooks({}); }

    CFODrawView view;
    std::vector<std::string> calls;
    QPoint barPoint;
};

TEST_F(TextEditTest, EditSwitchesShortcutsAndFontBarAround) {
    OTextShape text;
    text.Create(Rect(40, 30, 140, 60), "note");
    ASSERT_TRUE(text.StartEdit(&view));
    EXPECT_EQ(calls, (std::vector<std::string>{"shortcuts off", "show bar"}));
    const platform::Point corner = view.LogicalToDevice(platform::Point(40, 30));
    EXPECT_EQ(barPoint, view.GetViewWindow()->mapToGlobal(QPoint(corner.x, corner.y)));

    text.SetPropValue(FOProp::HorzAlign, FOIntValue(2));
    text.ApplyEditorFont(&view);
    ASSERT_NE(text.GetEditor(), nullptr);
    EXPECT_EQ(text.GetEditor()->GetEditStyle() & 3, FOEditStyle::Right);
    text.SetPropValue(FOProp::HorzAlign, FOIntValue(1));
    text.ApplyEditorFont(&view);
    EXPECT_EQ(text.GetEditor()->GetEditStyle() & 3, FOEditStyle::Center);

    calls.clear();
    text.EndEdit();
    EXPECT_EQ(calls, (std::vector<std::string>{"shortcuts on", "hide bar"}));
    EXPECT_EQ(text.GetEditor(), nullptr);
}

TEST_F(TextEditTest, FailedEditLeavesTheFrameAlone) {
    OTextShape text;
    text.Create(Rect(40, 30, 140, 60), "note");
    EXPECT_FALSE(text.StartEdit(nullptr));
    test::NullViewServices noEditor; // no window to open an editor in
    EXPECT_FALSE(text.StartEdit(&noEditor));
    EXPECT_TRUE(calls.empty());
    text.ApplyEditorFont(&view); // no editor: nothing
    EXPECT_TRUE(calls.empty());
}

TEST_F(TextEditTest, DestroyingAnEditedBoxGivesTheShortcutsBack) {
    {
        OTextShape text;
        text.Create(Rect(40, 30, 140, 60), "note");
        ASSERT_TRUE(text.StartEdit(&view));
    }
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "hide bar");
    EXPECT_EQ(calls[calls.size() - 2], "shortcuts on");
}

} // namespace
