#pragma once

#include <QPainterPath>
#include <QPen>

#include <vector>

namespace platform {

class DeviceContext;

// A stroke's outline, kept by the owner of a long line between draws: a pen stroke of hundreds of points is stroked
// once, and later draws only fill the outline while the line's device points and the pen stay the same (checked on
// every draw, so a moved, restyled or rescaled line is stroked anew). The pixels are those of the stroke itself. Only
// a raster painter without a transform of its own keeps it (the contexts map to device units themselves).
class StrokeOutline {
public:
    void Clear() { *this = StrokeOutline(); }
    bool IsEmpty() const { return m_outlines.empty(); }

private:
    friend class DeviceContext;
    QPainterPath m_line; // the line as stroked, device units
    QPen m_pen;
    std::vector<QPainterPath> m_outlines; // one a batch of the line (see detail::CutStroke)
};

} // namespace platform
