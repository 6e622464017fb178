// Font sizes of the property records: points to logical units and back through a context's resolution and mapping,
// and the logical font a record's font properties describe. The style record and the canvas properties both keep a
// point size and a font height that follow each other through these conversions.
#pragma once

#include "platform/GdiObjects.h"

#include <QString>

namespace platform {
class DeviceContext;
}

// The longest face name a logical font holds.
constexpr int kFOMaxFaceNameLength = 31;

// Points to logical units (bVertical: along y) through the context's resolution and mapping; without a context, the
// screen's: 96 pixels an inch, one logical unit a pixel. The result is a distance (never negative) and saturates at
// the int range.
int FOPointsToLogical(int nPoints, platform::DeviceContext* pDC, bool bVertical);
// Logical units to points, the other way round; 0 for a context that reports no resolution.
int FOLogicalToPoints(int nLogical, platform::DeviceContext* pDC, bool bVertical);

struct FOFontSpec {
    QString faceName;
    int height = 0; // logical units, already resolved from the point size where the record's height is below 1
    int weight = 0;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};

// The logical font: height -(fontSpec height) (character height, INT_MIN kept in range), the face name cut to
// kFOMaxFaceNameLength, the default character set.
platform::Font FOMakeLogicalFont(const FOFontSpec& fontSpec);
