// The text shape's editing on the real in-place editor: its font follows the view's zoom, it follows the shape's
// alignment and wrap changes while open, it shows the box's own fill, and its text stands where the box paints it.
#include "annotation/canvas/CFOTextEdit.h"
#include "annotation/shapes/CFOCompProperties.h"
#include "annotation/shapes/CFOStaticShape.h"
#include "annotation/shapes/FO_VALUE.h"
#include "canvas/EditorViewDouble.h"

#include <QFontMetrics>
#include <QImage>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <climits>
#include <vector>

using platform::Rect;

namespace {

void Style(CFOStaticShape& shape) {
    CFOCompProperties* props = shape.GetCompProperties();
    props->SetFaceName(QStringLiteral("DejaVu Sans"));
    props->SetFontPointSize(12);
    props->SetPenWidth(10);
    props->SetFontColor(0);
}

// The bounding box of the text's ink (the dark pixels) in the rows from top to bottom.
QRect InkBox(const QImage& image, int top = 0, int bottom = INT_MAX) {
    QRect box;
    for (int y = std::max(top, 0); y <= std::min(bottom, image.height() - 1); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// The editor's lines as it lays them out: their top and bottom rows in the view's window.
std::vector<std::pair<int, int>> EditorLineRows(CFOTextEdit* editor) {
    std::vector<std::pair<int, int>> rows;
    QWidget* window = editor->parentWidget();
    for (QTextBlock block = editor->document()->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QRectF r = layout->lineAt(i).rect().translated(layout->position());
            const int top = editor->viewport()->mapTo(window, QPoint(0, qRound(r.top()))).y();
            rows.emplace_back(top, top + qRound(r.height()) - 1);
        }
    }
    return rows;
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

// The text stays where it is when its edit starts and ends: the editor lays the text out in the painted text's inner
// box (inside the line width and the margins), so its glyphs stand on the painted ones and its lines break where the
// painted lines do, for every size, line width and alignment, wrapping or not, at the view's zoom.
TEST(TextShape, EditedTextStandsWhereTheBoxPaintsIt) {
    struct Case {
        int points;
        int lineWidth;
        int hAlign; // 0 left, 1 centre, 2 right
        int vAlign; // 0 top, 1 middle, 2 bottom (one line only)
        bool wrap;
        double zoom;
    };
    const QString wrapped = QStringLiteral("First line BOLD word");
    const QString single = QStringLiteral("First line");
    const Case cases[] = {
        {28, 0, 0, 0, true, 1}, {28, 6, 0, 0, true, 1},  {28, 6, 1, 0, true, 1},   {28, 6, 2, 0, true, 1},
        {12, 2, 0, 0, true, 1}, {12, 2, 2, 0, true, 1},  {28, 4, 0, 0, true, 2},   {12, 2, 1, 0, true, 2},
        {28, 0, 0, 0, false, 1}, {28, 6, 1, 1, false, 1}, {28, 6, 2, 2, false, 1}, {12, 2, 2, 0, false, 1},
        {12, 2, 0, 2, false, 2}, {28, 4, 1, 1, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << " pt, line width " << c.lineWidth << ", alignment "
                                        << c.hAlign << "/" << c.vAlign << (c.wrap ? ", wrapping" : ", one line")
                                        << ", zoom " << c.zoom);
        CFOStaticShape shape;
        CFOCompProperties* props = shape.GetCompProperties();
        props->SetFaceName(QStringLiteral("DejaVu Sans"));
        props->SetFontPointSize(c.points);
        props->SetPenWidth(c.lineWidth);
        props->SetFontColor(0);
        props->SetValue(FOProp::HorzAlign, FOIntValue(c.hAlign));
        props->SetValue(FOProp::VertAlign, FOIntValue(c.vAlign));
        props->SetValue(FOProp::WordWrap, FOIntValue(c.wrap ? 1 : 0));
        const Rect margins = shape.GetTextMargins(nullptr);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(c.points * 96 / 72);
        const QFontMetrics fm(font);
        // Line width and margins across the box.
        const int frame = 2 * c.lineWidth + margins.left + margins.right;
        int width = 0;
        if (c.wrap) {
            // The wrap width ends halfway into the frame's width short of "First line BOLD": the box paints "BOLD"
            // on the second line, and a layout across the whole box would keep it on the first.
            const int wrapWidth = fm.horizontalAdvance(QStringLiteral("First line BOLD")) - frame / 2;
            width = wrapWidth + frame - 1;
        } else {
            width = fm.horizontalAdvance(single) + frame + 120;
        }
        const int height = 4 * fm.height() + 2 * c.lineWidth;
        shape.Create(Rect(40, 30, 40 + width, 30 + height), c.wrap ? wrapped : single);

        EditorViewDouble view(c.zoom);
        const QImage painted = view.Paint(&shape);
        ASSERT_TRUE(shape.StartEdit(&view));
        view.Paint(&shape);
        CFOTextEdit* editor = view.Editor();
        ASSERT_NE(editor, nullptr);
        // Neither selection nor caret: the glyphs alone.
        editor->SetSel(0, 0);
        editor->setCursorWidth(0);
        const QImage shown = view.GetViewWindow()->grab().toImage().convertToFormat(QImage::Format_RGB32);

        // The box paints on the logical grid: a pixel at zoom 1, two at zoom 2.
        const int grid = std::max(1, int(c.zoom));
        const QRect paintedInk = InkBox(painted);
        const QRect shownInk = InkBox(shown);
        ASSERT_FALSE(paintedInk.isEmpty());
        EXPECT_NEAR(shownInk.left(), paintedInk.left(), grid);
        EXPECT_NEAR(shownInk.top(), paintedInk.top(), grid);
        EXPECT_NEAR(shownInk.right(), paintedInk.right(), grid);
        const auto rows = EditorLineRows(editor);
        ASSERT_EQ(rows.size(), c.wrap ? 2u : 1u);
        EXPECT_LE(paintedInk.bottom(), rows.back().second); // no painted line below the editor's
        for (const auto& [top, bottom] : rows) {
            const QRect shownLine = InkBox(shown, top, bottom);
            const QRect paintedLine = InkBox(painted, top, bottom);
            EXPECT_NEAR(shownLine.left(), paintedLine.left(), grid) << "line at " << top;
            EXPECT_NEAR(shownLine.right(), paintedLine.right(), grid) << "line at " << top;
        }
        shape.EndEdit();
        EditorViewDouble::Settle();
    }
}
