/*
 * Builds the drawing kit's single support-data object and the bitmaps it hands out. The
 * constructor fills the 252-entry palette, then reads the colours through OnSysColorChange and the
 * screen, fonts, pens and brushes through ReadMetricsAndFonts, all from the application object if
 * one exists. Pattern and grid bitmaps are built on first request and cached in the instance's
 * arrays, and never replaced, so a returned reference stays valid. Textures and the two default
 * texts exist only after LoadResources, which FOLoadGlobalResources forwards to.
 */
#include "annotation/shapes/FOGlobalData.h"

#include "platform/Folders.h"
#include "text/StringTable.h"

#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QSysInfo>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <vector>

using namespace platform;

namespace {

// Eight row bytes per pattern entry, top row first, 41 entries. PatternRows hands them out and
// GetSmallPatternBitmap turns one entry into an 8x8 bitmap.
constexpr std::array<std::array<uint8_t, 8>, FOGlobalData::PatternCount> kPatternRows = {{
    {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE},
    {0x00, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE}, {0x88, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
    {0xFE, 0xFF, 0xFE, 0xFF, 0xFE, 0xFF, 0xFE, 0xFF}, {0x88, 0xFF, 0xFE, 0xFF, 0xFE, 0xFF, 0xFE, 0xFF},
    {0x44, 0x11, 0x44, 0x11, 0x44, 0x11, 0x44, 0x11}, {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA},
    {0xBB, 0xEE, 0xBB, 0xEE, 0xBB, 0xEE, 0xBB, 0xEE}, {0xEE, 0xFF, 0xBB, 0xFF, 0xEE, 0xFF, 0xBB, 0xFF},
    {0xFF, 0xFF, 0xEE, 0xFF, 0xFF, 0xFF, 0xBB, 0xFF}, {0xFB, 0xFF, 0xBF, 0xFF, 0xFA, 0xFF, 0xAF, 0xFF},
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00}, {0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC},
    {0x55, 0xCC, 0x99, 0x44, 0x55, 0xCC, 0x99, 0x44}, {0x44, 0x99, 0xCC, 0x55, 0x44, 0x99, 0xCC, 0x55},
    {0x55, 0x55, 0x99, 0x99, 0x55, 0x55, 0x99, 0x99}, {0x55, 0x00, 0x99, 0x00, 0x55, 0x00, 0x99, 0x00},
    {0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF}, {0xDD, 0xDD, 0xDD, 0xDD, 0xDD, 0xDD, 0xDD, 0xDD},
    {0xEE, 0xDD, 0xBB, 0x77, 0xEE, 0xDD, 0xBB, 0x77}, {0x77, 0xBB, 0xDD, 0xEE, 0x77, 0xBB, 0xDD, 0xEE},
    {0xEE, 0x00, 0xEE, 0xEE, 0xEE, 0x00, 0xEE, 0xEE}, {0xEE, 0x55, 0xBB, 0x55, 0xEE, 0xBB, 0x55, 0xEE},
    {0xFE, 0xFF, 0xFB, 0xFF, 0xEF, 0xFF, 0xBF, 0xFF}, {0xF7, 0xFF, 0xFD, 0xFF, 0x7F, 0xFF, 0xDF, 0xFF},
    {0xFE, 0xFD, 0xFB, 0xF7, 0xEF, 0xDF, 0xBF, 0x7F}, {0xF7, 0xFB, 0xFD, 0xFE, 0x7F, 0xBF, 0xDF, 0xEF},
    {0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {0xF3, 0xF3, 0xF3, 0xF3, 0xF3, 0xF3, 0xF3, 0xF3},
    {0xF3, 0xF9, 0xFC, 0x7E, 0x3F, 0x9F, 0xCF, 0xE7}, {0xE7, 0xCF, 0x9F, 0x3F, 0x7E, 0xFC, 0xF9, 0xF3},
    {0x00, 0x00, 0xF3, 0xF3, 0xF3, 0xF3, 0xF3, 0xF3}, {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11},
    {0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}, {0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1},
    {0x51, 0x51, 0x51, 0x51, 0x51, 0x51, 0x51, 0x51}, {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF},
    {0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF}, {0x00, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0xFF, 0xFF},
    {0x00, 0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF},
}};

// One shared null image lets the getters return a reference for an index out of range; callers
// tell it apart with isNull().
const QImage& NullImage() {
    static const QImage image;
    return image;
}

// A monochrome bitmap from row bytes (bit 7 of a row's first byte is its left pixel); colour 0 black, 1 white, as a
// new monochrome bitmap's colours are.
QImage MonoBitmap(int width, int height, const std::vector<std::vector<uint8_t>>& rows) {
    QImage image(width, height, QImage::Format_Mono);
    image.setColorCount(2);
    image.setColor(0, qRgb(0, 0, 0));
    image.setColor(1, qRgb(255, 255, 255));
    // Each row vector fills the first row.size() bytes of its scan line, so rows must hold at
    // least height entries. Format_Mono keeps the most significant bit first, so bit 7 of byte 0
    // is pixel 0.
    for (int y = 0; y < height; ++y) {
        uchar* line = image.scanLine(y);
        const auto& row = rows[static_cast<size_t>(y)];
        for (size_t i = 0; i < row.size(); ++i)
            line[i] = row[i];
    }
    return image;
}

// The grid-line bits of a fill type 100..111: every bit starts as background (1), then the type's lines are
// cleared.
QImage MakeGridBitmap(int type) {
    // Types 100..107 make 48-pixel squares (6 bytes a row) and 108..111 make 32-pixel ones (4
    // bytes). Each of 100..103 draws the same lines as the type 8 above it, at the larger size.
    const int size = type <= 107 ? 48 : 32;
    const size_t bytes = static_cast<size_t>(size / 8);
    std::vector<std::vector<uint8_t>> rows(static_cast<size_t>(size), std::vector<uint8_t>(bytes, 0xFF));
    auto fillRow = [&](int y, uint8_t value) { std::fill(rows[size_t(y)].begin(), rows[size_t(y)].end(), value); };
    switch (type) {
    case 100:
    case 108:
        // A 0x00 byte clears eight pixels, so the whole top row becomes a line.
        fillRow(0, 0x00);
        break;
    case 101:
    case 109:
        // 0xF0 clears pixels 4..7 of every byte, so the top row is dashed: four pixels of
        // background, then four of line.
        fillRow(0, 0xF0);
        break;
    case 102:
    case 110:
        for (auto& row : rows)
            row[0] = 0xFE;
        fillRow(0, 0x00);
        break;
    case 103:
    case 111:
        for (int y = 0; y < size; ++y)
            if (y % 8 < 4)
                rows[size_t(y)][0] = 0xFD;
        fillRow(1, 0xF0);
        break;
    case 104:
        fillRow(0, 0x00);
        fillRow(1, 0x00);
        break;
    case 105:
        // Only the even bytes of rows 0 and 1 are cleared, giving eight pixels of line and eight
        // of background along two rows. With 48 pixels these are bytes 0, 2 and 4.
        for (int y = 0; y < 2; ++y)
            for (size_t i = 0; i < bytes; ++i)
                rows[size_t(y)][i] = (i % 2 == 0) ? 0x00 : 0xFF;
        break;
    case 106:
        for (auto& row : rows)
            row[0] = 0xFC;
        fillRow(0, 0x00);
        fillRow(1, 0x00);
        break;
    case 107:
        for (int y = 0; y < size; ++y)
            if (y % 8 < 4)
                rows[size_t(y)][0] = 0xF9;
        fillRow(1, 0xF0);
        fillRow(2, 0xF0);
        break;
    default:
        break;
    }
    return MonoBitmap(size, size, rows);
}

COLORREF FromPalette(const QPalette& palette, QPalette::ColorGroup group, QPalette::ColorRole role) {
    return FromQColor(palette.color(group, role));
}

// A LOGFONT height (negative: the em size in pixels at 96 dots an inch) of a Qt font.
int LogicalHeight(const QFont& font) {
    // A pixel-sized font gives its size directly: 13 pixels becomes -13. Otherwise the point size
    // is scaled by 96/72 and rounded: 9 points becomes -12. A font with neither size counts as 9
    // points.
    if (font.pixelSize() > 0)
        return -font.pixelSize();
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 9.0;
    return -static_cast<int>(std::lround(points * 96.0 / 72.0));
}

} // namespace

FOGlobalData& FOGlobalData::GetInstance() {
    static FOGlobalData data;
    return data;
}

FOGlobalData::FOGlobalData() {
    // Palette: red major, seven red levels, six green and six blue.
    size_t i = 0;
    // The entry index is r*36 + g*6 + b. For example r 3, g 5, b 0 is entry 138, with red 3*255/6
    // = 127 (integer division), green 255 and blue 0.
    for (int r = 0; r <= 6; ++r)
        for (int g = 0; g <= 5; ++g)
            for (int b = 0; b <= 5; ++b)
                m_palette[i++] = MakeRGB(static_cast<uint8_t>(r * 255 / 6), static_cast<uint8_t>(g * 51),
                                         static_cast<uint8_t>(b * 51));
    OnSysColorChange();
    ReadMetricsAndFonts();
    m_strOSDescription =
        QSysInfo::prettyProductName() + QStringLiteral(" (kernel ") + QSysInfo::kernelVersion() + QStringLiteral(")");
}

void FOGlobalData::OnSysColorChange() {
    // Without an application object (never the case in the programs) the classic colours stand in.
    QPalette palette;
    // The palette is read only when an application exists. Otherwise each colour takes the
    // fallback written next to it.
    const bool haveApp = QGuiApplication::instance() != nullptr;
    if (haveApp)
        palette = QGuiApplication::palette();
    auto color = [&](QPalette::ColorGroup group, QPalette::ColorRole role, COLORREF fallback) {
        return haveApp ? FromPalette(palette, group, role) : fallback;
    };
    const auto A = QPalette::Active;
    const auto I = QPalette::Inactive;
    clrBtnFace = color(A, QPalette::Button, 0xC0C0C0);
    clrBtnHilite = color(A, QPalette::Light, 0xFFFFFF);
    clrBtnShadow = color(A, QPalette::Mid, 0x808080);
    clrBtnText = color(A, QPalette::ButtonText, 0x000000);
    clrBtnDkShadow = color(A, QPalette::Shadow, 0x000000);
    clr3DShadow = clrBtnShadow;
    clr3DHilite = clrBtnHilite;
    clr3DLight = color(A, QPalette::Midlight, 0xE0E0E0);
    clr3DFace = clrBtnFace;
    clrActiveCaption = color(A, QPalette::Highlight, 0x800000);
    clrInactiveCaption = color(I, QPalette::Mid, 0x808080);
    clrInactiveCaptionText = color(I, QPalette::Light, 0xC0C0C0);
    clrDesktop = color(A, QPalette::Dark, 0x808000);
    clrAppWorkspace = color(A, QPalette::Mid, 0x808080);
    clrWindowFrame = color(A, QPalette::Shadow, 0x000000);
    clrHilite = color(A, QPalette::Highlight, 0x800000);
    clrWindowText = color(A, QPalette::WindowText, 0x000000);
    clrGrayText = color(QPalette::Disabled, QPalette::Text, 0x808080);
    clrTextHilite = color(A, QPalette::HighlightedText, 0xFFFFFF);
    clrBlue = 0xFF0000;

    const COLORREF window = color(A, QPalette::Base, 0xFFFFFF);
    const COLORREF tip = color(A, QPalette::ToolTipBase, 0xE1FFFF);
    // A window channel of 255 and a tooltip channel of 225 give (765 + 225) / 4 = 247, the
    // fraction dropped.
    clrLightWindow = MakeRGB(static_cast<uint8_t>((3 * GetR(window) + GetR(tip)) / 4),
                             static_cast<uint8_t>((3 * GetG(window) + GetG(tip)) / 4),
                             static_cast<uint8_t>((3 * GetB(window) + GetB(tip)) / 4));
    // A face channel of 192 becomes 140 in red, 145 in green and 170 in blue.
    clrDarkFace =
        MakeRGB(static_cast<uint8_t>(GetR(clrBtnFace) * 73 / 100), static_cast<uint8_t>(GetG(clrBtnFace) * 76 / 100),
                static_cast<uint8_t>(GetB(clrBtnFace) * 89 / 100));
    m_penShadow = Pen::Create(PS_SOLID, 1, clrBtnShadow);

    // Each call reseeds with the current time in seconds. Two calls within the same second
    // therefore restart the same sequence.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
}

void FOGlobalData::ReadMetricsAndFonts() {
    // The application's font stands for the menu font (no widget style is asked: shapes open no window); the scroll
    // bar and frame metrics keep their defaults.
    QFont menuFont;
    // Without an application object the font stays a default QFont, and the screen size and depth
    // keep their initial values. A screen that reports no depth counts as 24 bits.
    if (QGuiApplication::instance()) {
        menuFont = QGuiApplication::font();
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            cxScreen = screen->geometry().width();
            cyScreen = screen->geometry().height();
            m_nBitsPerPixel = screen->depth() > 0 ? screen->depth() : 24;
        }
    }

    // The bold and small fonts copy the regular one and change a field or two. The vertical font
    // starts from a default Font, so only its face, size, weight, italic and rotation are set.
    m_fontRegular.faceName = menuFont.family();
    m_fontRegular.height = LogicalHeight(menuFont);
    m_fontRegular.weight = menuFont.weight();
    m_fontRegular.italic = menuFont.italic();
    m_fontBold = m_fontRegular;
    m_fontBold.weight = FW_BOLD;
    m_fontBold.underline = false;
    m_fontSmall = m_fontRegular;
    m_fontSmall.height = 7;
    m_fontVertical = Font();
    m_fontVertical.faceName = QStringLiteral("Arial");
    m_fontVertical.height = m_fontRegular.height;
    m_fontVertical.weight = m_fontRegular.weight;
    m_fontVertical.italic = m_fontRegular.italic;
    m_fontVertical.escapement = 2700;
    m_fontVertical.orientation = 900;

    m_brBlack = Brush::Solid(0x000000);
    m_penDottedGreen = Pen::Create(PS_DOT, 0, 0x00FF00);
    m_brRowPattern = Brush::Pattern(std::array<uint8_t, 8>{0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00});
    m_brColumnPattern = Brush::Pattern(std::array<uint8_t, 8>{0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA});
}

std::array<uint8_t, 8> FOGlobalData::PatternRows(int entry) {
    if (entry < 0 || entry >= PatternCount)
        return {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    return kPatternRows[static_cast<size_t>(entry)];
}

const QImage& FOGlobalData::GetSmallPatternBitmap(int entry) {
    if (entry < 0 || entry >= PatternCount)
        return NullImage();
    QImage& image = m_patterns[static_cast<size_t>(entry)];
    // A null cached image means the bitmap is not built yet. Once built it is kept, so later calls
    // return the same object.
    if (image.isNull()) {
        std::vector<std::vector<uint8_t>> rows;
        for (uint8_t row : PatternRows(entry))
            rows.push_back({row});
        image = MonoBitmap(8, 8, rows);
    }
    return image;
}

const QImage& FOGlobalData::GetPatternBitmap(int fillType) {
    if (fillType < FirstGridType || fillType > LastGridType)
        return NullImage();
    // The slot is fillType - 100, so type 108 uses slot 8.
    QImage& image = m_gridBitmaps[static_cast<size_t>(fillType - FirstGridType)];
    if (image.isNull())
        image = MakeGridBitmap(fillType);
    return image;
}

const QImage& FOGlobalData::GetTexture(int index) const {
    if (index < 0 || index >= TextureCount)
        return NullImage();
    return m_textures[static_cast<size_t>(index)];
}

int FOGlobalData::TextureResourceId(int index) {
    if (index < 0 || index >= TextureCount)
        return 0;
    // Indexes 0..23 map to 28000..28023. From 24 on the number jumps by 55, so 24 maps to 28079.
    return index <= 23 ? 28000 + index : 28055 + index;
}

bool FOGlobalData::LoadResources() {
    // A later call loads nothing again and only reports whether every slot holds a picture. The
    // flag is set before loading, so textures that fail to load are not tried again.
    if (m_bResourcesLoaded) {
        for (const QImage& texture : m_textures)
            if (texture.isNull())
                return false;
        return true;
    }
    m_bResourcesLoaded = true;
    bool all = true;
    const QString folder = ResourceFolder() + QStringLiteral("textures/");
    for (int k = 0; k < TextureCount; ++k) {
        // Texture k is read from the resource folder's textures/<number>.png, e.g.
        // textures/28000.png for k 0. A missing or unreadable file leaves a null image in its
        // slot.
        QImage image(folder + QString::number(TextureResourceId(k)) + QStringLiteral(".png"));
        // Texture pictures are drawn as they are: in true colour, whatever the file holds.
        if (!image.isNull())
            image = image.convertToFormat(QImage::Format_RGB32);
        // Once one texture fails, all stays false, but the loop still fills every slot.
        all = all && !image.isNull();
        m_textures[static_cast<size_t>(k)] = image;
    }
    m_strDescription = GetString(28389);
    m_strTitle = GetString(28187);
    return all;
}

const QImage& FOGetSmallPatternBitmap(int entry) {
    return FOGlobalData::GetInstance().GetSmallPatternBitmap(entry);
}

bool FOLoadGlobalResources() {
    return FOGlobalData::GetInstance().LoadResources();
}
