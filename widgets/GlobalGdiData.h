// The controller's process-wide drawing data: system colours, metrics and fonts, a colour-cube palette and two
// pattern brushes, used by the picture picker (pointer pictures, image types). The picker asks for a refresh of the
// colours and brushes when the system colours change.
//
// The colours come from the application's palette (the desktop's colours as Qt sees them); the few the desktop does
// not define (captions, desktop, workspace) keep the classic values. Fonts and palettes need the application
// object, so the record is made on the first GetInstance after it exists (never during static initialisation) and
// lives until the process ends. UI thread only.
#pragma once

#include "platform/Geometry.h"

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class GlobalGdiData {
public:
    static constexpr int PaletteSize = 252;
    static constexpr int32_t VerticalEscapement = 2700;  // tenths of a degree: the vertical font runs downwards
    static constexpr int32_t VerticalOrientation = 900;

    // The record of the process; null while there is no application object.
    static GlobalGdiData* GetInstance();

    GlobalGdiData();
    ~GlobalGdiData();
    GlobalGdiData(const GlobalGdiData&) = delete;
    GlobalGdiData& operator=(const GlobalGdiData&) = delete;

    void UpdateSysColors();
    void UpdateSysMetrics();
    void CreateFonts();
    void CreatePatternBrushes();

    // Each channel (info background + 3 × window) / 4.
    static platform::COLORREF BlendedInfoColor(platform::COLORREF infoBackground, platform::COLORREF window);
    // The button face darkened: red × 73 / 100, green × 76 / 100, blue × 89 / 100.
    static platform::COLORREF DarkFaceColor(platform::COLORREF face);
    // Entry 36 r + 6 g + b of the colour cube: red r × 255 / 6, green g × 51, blue b × 51.
    static std::vector<platform::COLORREF> ColorCube();
    // The 8 × 8 one-bit patterns: rows alternately set and clear; every row 0xAA.
    static QImage HorizontalLinesPattern();
    static QImage VerticalStripesPattern();

    platform::COLORREF m_crBtnFace;
    platform::COLORREF m_crBtnHilite;
    platform::COLORREF m_crBtnShadow;
    platform::COLORREF m_crBtnText;
    platform::COLORREF m_crBtn3dDkShadow;
    platform::COLORREF m_crShadow;
    platform::COLORREF m_crHilite;
    platform::COLORREF m_crBtn3dLight;
    platform::COLORREF m_crFace;
    platform::COLORREF m_crActiveCaption;
    platform::COLORREF m_crInactiveCaption;
    platform::COLORREF m_crInactiveCaptionText;
    platform::COLORREF m_crDesktop;
    platform::COLORREF m_crAppWorkspace;
    QFont m_fontNormal;
    QFont m_fontVert;  // drawn rotated by VerticalEscapement
    QFont m_fontBold;
    QFont m_fontSmall;
    platform::COLORREF m_crWindowFrame;
    platform::COLORREF m_crHighlight;
    platform::COLORREF m_crWindowText;
    platform::COLORREF m_crGrayText;
    platform::COLORREF m_crHighlightText;
    std::array<platform::COLORREF, 4> m_crFixed;
    int32_t m_cxEdge;
    int32_t m_cyEdge;
    int32_t m_cxBorder;
    int32_t m_cxScreen;
    int32_t m_cyScreen;
    int32_t m_cxVScroll;
    int32_t m_cxFrame;
    int32_t m_cyFrame;
    QString m_strSystemText;
    // The system flags of the record describe one family of systems; none of them applies here.
    std::array<int32_t, 8> m_bSystemFlags;
    int32_t m_nBitsPerPixel;
    std::array<int32_t, 3> m_nSettings;
    platform::COLORREF m_crInfoBlend;
    platform::COLORREF m_crDarkFace;
    std::vector<platform::COLORREF> m_palette;
    std::array<int32_t, 2> m_nSettings2;
    std::array<int32_t, 2> m_nStyles;
    QBrush m_brHorizontalLines;
    QBrush m_brVerticalStripes;
    QBrush m_brush;
    QPen m_pen1;
    QPen m_pen2;
    std::array<int32_t, 2> m_nSettings3;
};
