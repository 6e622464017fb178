// The text shape's editing on the real in-place editor: its font follows the view's zoom, and it follows the shape's
// alignment and wrap changes while open.
#include "annotation/canvas/CFOTextEdit.h"
#include "annotation/shapes/CFOCompProperties.h"
#include "annotation/shapes/CFOStaticShape.h"
#include "annotation/shapes/FO_VALUE.h"
#include "canvas/EditorViewDouble.h"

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
