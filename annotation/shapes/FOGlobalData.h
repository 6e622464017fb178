// The drawing kit's support data: the system colours and metrics it draws with, a 252-colour palette, the 8x8
// monochrome pattern bitmaps behind the pattern fill types, the grid-line bitmaps of the page's grid fill types, the
// picture textures, the kit's user-interface fonts, a few shared pens and brushes and two default texts.
//
// Design notes:
// - One instance, made on first use (GetInstance). Colours, fonts and metrics come from the application's palette
//   and screen, so the first use must come after the QGuiApplication exists; without one, fixed defaults stand in.
//   Nothing here is built during static initialisation.
// - Bitmaps are QImages: patterns and grid lines are Format_Mono (a 0 bit paints the context's text colour, a 1 bit
//   its background colour, when the brush is used); textures are the pictures in the resource folder's "textures/",
//   named by their resource numbers.
// - UI thread only.
#pragma once

#include "platform/GdiObjects.h"
#include "platform/Geometry.h"

#include <QImage>
#include <QString>

#include <array>
#include <cstdint>

class FOGlobalData {
public:
    static FOGlobalData& GetInstance();

    FOGlobalData(const FOGlobalData&) = delete;
    FOGlobalData& operator=(const FOGlobalData&) = delete;

    static constexpr int PatternCount = 41; // pattern entries 0..40
    static constexpr int TextureCount = 30; // texture indexes 0..29 (fill types 62..91)
    static constexpr int FirstGridType = 100;
    static constexpr int LastGridType = 111;

    // The 8x8 bitmap of pattern entry 0..40, made on first request; a null image for any other entry.
    const QImage& GetSmallPatternBitmap(int entry);
    // The grid-line bitmap of fill type 100..111, made on first request; a null image for any other type.
    const QImage& GetPatternBitmap(int fillType);
    // Texture k (0..29) once the resources are loaded; a null image before, for a missing picture or any other index.
    const QImage& GetTexture(int index) const;
    // The resource number of texture k: 28000 + k up to 23, 28055 + k from 24 (28079..28084); 0 outside 0..29.
    static int TextureResourceId(int index);
    // The eight row bytes of pattern entry 0..40 (bit 7 the left pixel); all background for any other entry.
    static std::array<uint8_t, 8> PatternRows(int entry);

    // Loads the textures, the two texts and the shared pens and brushes on the first call; later calls do nothing.
    // Returns whether every texture was found.
    bool LoadResources();
    bool ResourcesLoaded() const { return m_bResourcesLoaded; }

    // Re-reads the system colours, recomputes the derived colours and the palette, and seeds the C run-time random
    // generator with the current time.
    void OnSysColorChange();

    // System colours, in the order they are read.
    platform::COLORREF clrBtnFace = 0;
    platform::COLORREF clrBtnHilite = 0;
    platform::COLORREF clrBtnShadow = 0;
    platform::COLORREF clrBtnText = 0;
    platform::COLORREF clrBtnDkShadow = 0;
    platform::COLORREF clr3DShadow = 0;
    platform::COLORREF clr3DHilite = 0;
    platform::COLORREF clr3DLight = 0;
    platform::COLORREF clr3DFace = 0;
    platform::COLORREF clrActiveCaption = 0;
    platform::COLORREF clrInactiveCaption = 0;
    platform::COLORREF clrInactiveCaptionText = 0;
    platform::COLORREF clrDesktop = 0;
    platform::COLORREF clrAppWorkspace = 0;
    platform::COLORREF clrWindowFrame = 0;
    platform::COLORREF clrHilite = 0;
    platform::COLORREF clrWindowText = 0;
    platform::COLORREF clrGrayText = 0;
    platform::COLORREF clrTextHilite = 0;
    platform::COLORREF clrBlue = 0;
    // Derived: (3 x window + tooltip background) / 4 per channel; the 3D face darkened (73, 76, 89 hundredths).
    platform::COLORREF clrLightWindow = 0;
    platform::COLORREF clrDarkFace = 0;

    int m_nBitsPerPixel = 24;
    std::array<platform::COLORREF, 252> m_palette{}; // data only: this platform draws in true colour

    // System metrics (pixels).
    int cxEdge = 2;
    int cyEdge = 2;
    int cxBorder = 1;
    int cxScreen = 1024;
    int cyScreen = 768;
    int cxVScroll = 16;
    int cxFrame = 4;
    int cyFrame = 4;

    // The kit's interface fonts, from the application's menu font.
    platform::Font m_fontRegular;
    platform::Font m_fontBold;     // weight 700; the model draws tab-order numbers with it
    platform::Font m_fontSmall;    // height 7
    platform::Font m_fontVertical; // escapement 2700, orientation 900, face "Arial"

    // Shared pens and brushes of the kit's pickers and tool windows.
    platform::Brush m_brBlack;
    platform::Pen m_penDottedGreen;
    platform::Brush m_brRowPattern;    // alternate rows
    platform::Brush m_brColumnPattern; // alternate columns
    platform::Pen m_penShadow;         // one pixel, the 3D-shadow colour

    QString m_strDescription; // the default description text
    QString m_strTitle;       // the default title
    QString m_strOSDescription;

    // Tool-window settings of the kit.
    int m_nToolBorderX = 2;
    int m_nToolBorderY = 2;

private:
    FOGlobalData();

    void ReadMetricsAndFonts();

    std::array<QImage, PatternCount> m_patterns;
    std::array<QImage, LastGridType - FirstGridType + 1> m_gridBitmaps;
    std::array<QImage, TextureCount> m_textures;
    bool m_bResourcesLoaded = false;
};

// The kit's forwarding functions.
const QImage& FOGetSmallPatternBitmap(int entry);
bool FOLoadGlobalResources();
