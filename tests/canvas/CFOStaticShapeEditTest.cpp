// The text shape's editing on the real in-place editor: its font follows the view's zoom, it follows the shape's
// alignment and wrap changes while open, and it shows the box's own fill.
#include "annotation/canvas/CFOTextEdit.h"
#include "annotation/shapes/CFOCompProperties.h"
#include "annotation/shapes/CFOStaticShape.h"
#include "annotation/shapes/FO_VALUE.h"
#include "canvas/EditorViewDouble.h"

#include <QImage>
#include <QSet>
#include <QTextDocument>
#include <gtest/gtest.h>

using platform::Rect;

namespace {

void Style(CFOStaticShape& shape) {
    CFOCompProperties* props = shape.GetCompProperties();
    props->SetFaceName(QStringLiteral("DejaVu Sans"));
    props->SetFontPointSize(12);
    props->SetPenWidth(10);
    props->SetFontColor(0);
}

} // namespace

TEST(TextShape, EditorFontFollowsTheZoom) {
    int pixels[2] = {};
    for (int zoom = 1; zoom <= 2; ++zoom) {
        CFOStaticShape shape;
        Style(shape);
        shape.Create(Rect(10, 10, 200, 60), QStringLiteral("zoom"));
        EditorViewDouble view(zoom);
        ASSERT_TRUE(shape.StartEdit(&view));
        ASSERT_NE(shape.GetEditorFont(), nullptr);
        pixels[zoom - 1] = view.Editor()->font().pixelSize();
        EXPECT_EQ(-shape.GetEditorFont()->height, pixels[zoom - 1]);
        shape.EndEdit();
        EXPECT_EQ(shape.GetEditorFont(), nullptr);
        EditorViewDouble::Settle();
    }
    EXPECT_EQ(pixels[0], 16); // 12 points at 96 pixels an inch
    EXPECT_EQ(pixels[1], 2 * pixels[0]);
}

TEST(TextShape, EditorFollowsAlignmentAndWrapChanges) {
    CFOStaticShape shape;
    shape.Create(Rect(10, 10, 200, 60), QStringLiteral("kept\r\ntext"));
    EditorViewDouble view;
    ASSERT_TRUE(shape.StartEdit(&view));
    CFOTextEdit* editor = view.Editor();
    EXPECT_EQ(editor->lineWrapMode(), QTextEdit::WidgetWidth);
    shape.GetCompProperties()->SetValue(FOProp::HorzAlign, FOIntValue(2));
    shape.GetCompProperties()->SetValue(FOProp::WordWrap, FOIntValue(0));
    shape.UpdateEditorStyle(&view);
    EXPECT_EQ(editor->GetEditStyle() & 0x83, CFOTextEdit::ES_RIGHT | CFOTextEdit::ES_AUTOHSCROLL);
    EXPECT_EQ(editor->lineWrapMode(), QTextEdit::NoWrap);
    EXPECT_EQ(editor->document()->defaultTextOption().alignment(), Qt::AlignRight);
    EXPECT_EQ(editor->GetWindowText(), QStringLiteral("kept\r\ntext"));
    shape.EndEdit();
    EditorViewDouble::Settle();
}

// While a text box is edited, the editor shows the box's own fill: the style's brush in the box's colours (the
// pattern colour for type 2, patterns and hatches laid as the box lays them in the view's window), and nothing where
// the box has no fill or paints it itself (gradients, pictures) or leaves it unfilled (grid types): the view shows.
TEST(TextShape, EditorShowsTheBoxsOwnFill) {
    constexpr platform::COLORREF kFill = 0x0000FF;    // red
    constexpr platform::COLORREF kPattern = 0xFF0000; // blue
    struct Case {
        int fillType;
        bool shown;  // the box's fill shows in the editor; else the window under it
        int colours; // different colours of the fill in the editor
    };
    for (const Case& c : {Case{0, false, 1}, Case{1, true, 1}, Case{2, true, 1}, Case{7, true, 2}, Case{36, true, 2},
                          Case{41, true, 2}, Case{50, false, 1}, Case{70, false, 1}, Case{100, false, 1}}) {
        CFOStaticShape shape;
        Style(shape);
        CFOCompProperties* props = shape.GetCompProperties();
        props->SetBrushType(c.fillType);
        props->SetValue(FOProp::FillColor, FOColorValue(kFill));
        props->SetPatternColor(kPattern);
        shape.Create(Rect(20, 30, 220, 130), QString());
        EditorViewDouble view;
        ASSERT_TRUE(shape.StartEdit(&view));
        const QImage box = view.Paint(&shape); // the box as it paints itself; places the editor over it
        const QImage window = view.GetViewWindow()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb bare = window.pixel(1, 1);
        // The caret stands at the left edge.
        const QRect inner = view.Editor()->geometry().adjusted(3, 3, -3, -3);
        ASSERT_GT(inner.width(), 40) << c.fillType;
        ASSERT_GT(inner.height(), 20) << c.fillType;
        int wrong = 0;
        QSet<QRgb> colours;
        for (int y = inner.top(); y <= inner.bottom(); ++y) {
            for (int x = inner.left(); x <= inner.right(); ++x) {
                const QRgb expected = c.shown ? box.pixel(x, y) : bare;
                colours.insert(expected);
                wrong += window.pixel(x, y) != expected;
            }
        }
        EXPECT_EQ(wrong, 0) << "fill type " << c.fillType;
        EXPECT_EQ(colours.size(), c.colours) << "fill type " << c.fillType;
        if (c.shown) {
            EXPECT_TRUE(colours.contains(c.fillType == 1 ? 0xFFFF0000u : 0xFF0000FFu)) << "fill type " << c.fillType;
        }
        shape.EndEdit();
        EditorViewDouble::Settle();
    }
}
