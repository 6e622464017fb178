// The controller's drawing data: the colour formulas, the colour cube, the two patterns, and the record built from
// the application's palette after the application object exists.
#include "widgets/GlobalGdiData.h"

#include <QApplication>
#include <QPalette>
#include <gtest/gtest.h>

namespace {

using platform::MakeRGB;

// The expected colours pin the formulas by example: the dark face turns white into 186,193,226 and
// leaves black black, and a pale yellow info colour over white blends to 255,255,247.
TEST(GlobalGdiData, ColourFormulas) {
    EXPECT_EQ(GlobalGdiData::DarkFaceColor(MakeRGB(255, 255, 255)), MakeRGB(186, 193, 226));
    EXPECT_EQ(GlobalGdiData::DarkFaceColor(MakeRGB(0, 0, 0)), MakeRGB(0, 0, 0));
    EXPECT_EQ(GlobalGdiData::DarkFaceColor(MakeRGB(240, 240, 240)), MakeRGB(175, 182, 213));
    EXPECT_EQ(GlobalGdiData::BlendedInfoColor(MakeRGB(255, 255, 225), MakeRGB(255, 255, 255)),
              MakeRGB(255, 255, 247));
    EXPECT_EQ(GlobalGdiData::BlendedInfoColor(MakeRGB(1, 2, 3), MakeRGB(0, 0, 0)), MakeRGB(0, 0, 0));
}

TEST(GlobalGdiData, ColourCube) {
    const std::vector<platform::COLORREF> cube = GlobalGdiData::ColorCube();
    // 36 entries per red step and 6 per green step, with blue changing fastest: index 6 + 5 is
    // green's second level with blue's last, and the last entry is white.
    ASSERT_EQ(cube.size(), 252u);
    EXPECT_EQ(cube[0], MakeRGB(0, 0, 0));
    EXPECT_EQ(cube[36], MakeRGB(42, 0, 0));
    EXPECT_EQ(cube[6 + 5], MakeRGB(0, 51, 255));
    EXPECT_EQ(cube[251], MakeRGB(255, 255, 255));
}

TEST(GlobalGdiData, PatternBits) {
    const QImage lines = GlobalGdiData::HorizontalLinesPattern();
    const QImage stripes = GlobalGdiData::VerticalStripesPattern();
    ASSERT_EQ(lines.size(), QSize(8, 8));
    ASSERT_EQ(stripes.size(), QSize(8, 8));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Index 1 marks set bits: every even row for the lines, every even column for the
            // stripes.
            EXPECT_EQ(lines.pixelIndex(x, y), y % 2 == 0 ? 1 : 0) << x << "," << y;
            EXPECT_EQ(stripes.pixelIndex(x, y), x % 2 == 0 ? 1 : 0) << x << "," << y;
        }
}

TEST(GlobalGdiData, RecordFollowsTheApplicationPalette) {
    GlobalGdiData* data = GlobalGdiData::GetInstance();
    ASSERT_NE(data, nullptr);
    // Every call returns the same record, so its fields are shared by all callers.
    EXPECT_EQ(data, GlobalGdiData::GetInstance());
    EXPECT_EQ(data->m_palette.size(), 252u);
    EXPECT_EQ(data->m_crFixed[0], 0xFF0000u);
    EXPECT_EQ(data->m_fontBold.weight(), QFont::Bold);
    EXPECT_EQ(data->m_fontSmall.pixelSize(), 7);
    EXPECT_EQ(data->m_fontVert.family(), QStringLiteral("Arial"));
    EXPECT_FALSE(data->m_brHorizontalLines.textureImage().isNull());

    const QPalette saved = QApplication::palette();
    QPalette white = saved;
    white.setColor(QPalette::Button, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
    QApplication::setPalette(white);
    // The record rereads the application palette here, so the white button and base give the
    // example results from ColourFormulas.
    data->UpdateSysColors();
    EXPECT_EQ(data->m_crBtnFace, MakeRGB(255, 255, 255));
    EXPECT_EQ(data->m_crFace, data->m_crBtnFace);
    EXPECT_EQ(data->m_crDarkFace, MakeRGB(186, 193, 226));
    EXPECT_EQ(data->m_crInfoBlend, MakeRGB(255, 255, 247));
    // The shared record is put back on the saved palette for later tests.
    QApplication::setPalette(saved);
    data->UpdateSysColors();
}

}  // namespace
