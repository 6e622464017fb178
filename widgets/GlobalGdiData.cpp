/*
 * Builds the process's single record of drawing data from the running application. The constructor
 * fills the system text, fonts, metrics and colours in turn; UpdateSysColors also rebuilds the
 * colour cube and the pattern brushes, so calling it again refreshes every colour-derived member.
 * Colours come from the application palette's Active group unless a group is given; metrics use
 * the primary screen and the widget style when they exist, with fixed values otherwise.
 */
#include "widgets/GlobalGdiData.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QSysInfo>

#include <cstdlib>
#include <ctime>
#include <memory>

using platform::COLORREF;
using platform::MakeRGB;

namespace {

COLORREF Role(const QPalette& palette, QPalette::ColorRole role, QPalette::ColorGroup group = QPalette::Active) {
    return platform::FromQColor(palette.color(group, role));
}

// The system's text: its name, kernel version as major.minor and build, and no service-pack text.
QString SystemText() {
    const QStringList parts = QSysInfo::kernelVersion().split(u'.');
    // Each part keeps only its digits before any '-': a kernel version "5.15.0-91-generic" gives
    // 5, 15 and 0, and a missing or non-numeric part gives 0.
    auto part = [&parts](int i) { return QString::number(parts.value(i).section(u'-', 0, 0).toULong()); };
    return QStringLiteral("%1 v.%2.%3 (build %4) %5")
        .arg(QSysInfo::prettyProductName(), part(0), part(1), part(2), QString());
}

}  // namespace

GlobalGdiData* GlobalGdiData::GetInstance() {
    static std::unique_ptr<GlobalGdiData> instance;
    if (!instance) {
        // Only a GUI application has a palette and screens; without one nothing is made, and a
        // later call tries again.
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return nullptr;
        instance = std::make_unique<GlobalGdiData>();
    }
    return instance.get();
}

GlobalGdiData::GlobalGdiData() {
    m_strSystemText = SystemText();
    m_bSystemFlags.fill(0);
    CreateFonts();
    UpdateSysMetrics();
    UpdateSysColors();
    m_nSettings = {6, 0, 1};
    m_nSettings2 = {0, 0};
    // The record's style number is 2 on every system newer than the oldest family.
    m_nStyles = {2, 2};
    m_nSettings3 = {0, 0};
}

GlobalGdiData::~GlobalGdiData() = default;

COLORREF GlobalGdiData::BlendedInfoColor(COLORREF info, COLORREF window) {
    // Each channel weighs the window colour three times as much as the info colour, in integer
    // division: info 255 over window 0 gives 63.
    auto blend = [](uint8_t i, uint8_t w) { return uint8_t((int(i) + 3 * int(w)) / 4); };
    return MakeRGB(blend(platform::GetR(info), platform::GetR(window)),
                   blend(platform::GetG(info), platform::GetG(window)),
                   blend(platform::GetB(info), platform::GetB(window)));
}

COLORREF GlobalGdiData::DarkFaceColor(COLORREF face) {
    // The channels are promoted to int before multiplying, so 255 × 89 does not wrap; a grey face
    // of 240 gives 175, 182 and 213.
    return MakeRGB(uint8_t(platform::GetR(face) * 73 / 100), uint8_t(platform::GetG(face) * 76 / 100),
                   uint8_t(platform::GetB(face) * 89 / 100));
}

std::vector<COLORREF> GlobalGdiData::ColorCube() {
    std::vector<COLORREF> cube(PaletteSize);
    // Red runs over 7 steps and green and blue over 6 each, so 7 × 6 × 6 = 252 entries, the last
    // index being 36 × 6 + 6 × 5 + 5 = 251; red 3 gives 3 × 255 / 6 = 127.
    for (int r = 0; r <= 6; ++r)
        for (int g = 0; g <= 5; ++g)
            for (int b = 0; b <= 5; ++b)
                cube[36 * r + 6 * g + b] = MakeRGB(uint8_t(r * 255 / 6), uint8_t(g * 51), uint8_t(b * 51));
    return cube;
}

namespace {

QImage Pattern(const std::array<uint8_t, 8>& rows) {
    QImage image(8, 8, QImage::Format_MonoLSB);
    image.setColor(0, qRgb(255, 255, 255));
    image.setColor(1, qRgb(0, 0, 0));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, (rows[y] >> (7 - x)) & 1);
    return image;
}

}  // namespace

QImage GlobalGdiData::HorizontalLinesPattern() {
    return Pattern({0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00});
}

QImage GlobalGdiData::VerticalStripesPattern() {
    return Pattern({0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA});
}

void GlobalGdiData::UpdateSysColors() {
    const QPalette pal = QGuiApplication::palette();
    m_crBtnFace = Role(pal, QPalette::Button);
    m_crBtnHilite = Role(pal, QPalette::Light);
    m_crBtnShadow = Role(pal, QPalette::Dark);
    m_crBtnText = Role(pal, QPalette::ButtonText);
    m_crBtn3dDkShadow = Role(pal, QPalette::Shadow);
    // These copies take the values current at this call; they follow a palette change only when
    // UpdateSysColors runs again.
    m_crShadow = m_crBtnShadow;
    m_crHilite = m_crBtnHilite;
    m_crBtn3dLight = Role(pal, QPalette::Midlight);
    m_crFace = m_crBtnFace;
    m_crActiveCaption = Role(pal, QPalette::Highlight);
    m_crInactiveCaption = MakeRGB(191, 205, 219);
    m_crInactiveCaptionText = MakeRGB(0, 0, 0);
    m_crDesktop = MakeRGB(58, 110, 165);
    m_crAppWorkspace = MakeRGB(171, 171, 171);
    m_crWindowFrame = Role(pal, QPalette::Shadow);
    m_crHighlight = Role(pal, QPalette::Highlight);
    m_crWindowText = Role(pal, QPalette::WindowText);
    m_crGrayText = Role(pal, QPalette::Text, QPalette::Disabled);
    m_crHighlightText = Role(pal, QPalette::HighlightedText);
    const QScreen* screen = QGuiApplication::primaryScreen();
    m_nBitsPerPixel = screen ? screen->depth() : 24;
    m_crInfoBlend = BlendedInfoColor(Role(pal, QPalette::ToolTipBase), Role(pal, QPalette::Base));
    m_crDarkFace = DarkFaceColor(m_crBtnFace);
    m_palette = ColorCube();
    std::srand(unsigned(std::time(nullptr)));
    m_crFixed = {0xFF0000, 0xE8E4E4, 0xF1EFEF, 0xE9E9E9};
    CreatePatternBrushes();
}

void GlobalGdiData::UpdateSysMetrics() {
    m_cxEdge = 2;
    m_cyEdge = 2;
    m_cxBorder = 1;
    const QScreen* screen = QGuiApplication::primaryScreen();
    m_cxScreen = screen ? screen->geometry().width() : 0;
    m_cyScreen = screen ? screen->geometry().height() : 0;
    // A widget style exists only under a widget application, which GetInstance does not require; a
    // bare GUI application gets 16 pixels.
    const QStyle* style = qobject_cast<QApplication*>(QCoreApplication::instance()) ? QApplication::style() : nullptr;
    m_cxVScroll = style ? style->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
    m_cxFrame = 4;
    m_cyFrame = 4;
}

void GlobalGdiData::CreateFonts() {
    // Under a widget application the menu font comes from its per-class font table; otherwise the
    // general system font is used.
    const QFont menu = qobject_cast<QApplication*>(QCoreApplication::instance())
                           ? QApplication::font("QMenu")
                           : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    m_fontNormal = menu;
    m_fontSmall = menu;
    m_fontSmall.setPixelSize(7);
    m_fontBold = menu;
    m_fontBold.setWeight(QFont::Bold);
    m_fontBold.setUnderline(false);
    m_fontVert = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    m_fontVert.setFamily(QStringLiteral("Arial"));
    // A QFont holds its size either in pixels or in points, so the vertical font copies the size
    // in whichever unit the menu font uses.
    if (menu.pixelSize() > 0)
        m_fontVert.setPixelSize(menu.pixelSize());
    else
        m_fontVert.setPointSizeF(menu.pointSizeF());
    m_fontVert.setWeight(menu.weight());
    m_fontVert.setItalic(menu.italic());
}

void GlobalGdiData::CreatePatternBrushes() {
    // A brush made from an image is a texture brush that repeats the 8 × 8 pattern.
    m_brHorizontalLines = QBrush(HorizontalLinesPattern());
    m_brVerticalStripes = QBrush(VerticalStripesPattern());
}
