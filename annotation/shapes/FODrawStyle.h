// The default draw style: the settings every new shape takes when it is built. The viewer's tool bar writes it
// before shapes are created; the shapes copy it out.
//
// Plain data: building one needs nothing from Qt beyond an empty string, so it is safe during static
// initialisation.
#pragma once

#include "platform/Geometry.h"

#include <QString>

struct FODrawStyle {
    platform::COLORREF m_crLineColor = 0;
    platform::COLORREF m_crFillColor = 0;
    platform::COLORREF m_crTextColor = 0;
    int m_nLineWidth = 3;
    int m_nReserved = 40; // kept with the style; new shapes do not take it
    int m_nLineStyle = 0;
    int m_nFillType = 0;
    platform::COLORREF m_crPatternColor = 0;
    int m_bShadow = 0;
    int m_nStartArrow = 0; // line-end kinds
    int m_nEndArrow = 0;
    int m_nFontSize = 12; // points
    QString m_strFaceName;

    bool operator==(const FODrawStyle&) const = default;
};

// Replaces the process-wide default draw style.
void FOSetDefaultDrawStyle(FODrawStyle style);
// Copies the process-wide default draw style out.
void FOGetDefaultDrawStyle(FODrawStyle& style);
