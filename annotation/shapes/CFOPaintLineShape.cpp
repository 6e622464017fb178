#include "annotation/shapes/CFOPaintLineShape.h"

#include "annotation/shapes/CFOArea.h"
#include "annotation/shapes/CFOBaseEndObject.h"
#include "annotation/shapes/CFOCompProperties.h"
#include "platform/DeviceContext.h"

#include <algorithm>
#include <array>
#include <vector>

using platform::Archive;
using platform::DeviceContext;
using platform::Point;
using platform::Rect;

ORV_IMPLEMENT_SERIAL(CFOPaintLineShape, &CFOFreeLineShape::classInfo, FOIUnknown::Schema)

namespace {

// A coordinate of the position rectangle, held to the bound a shape record takes for it (twice the coordinate
// bound): points at the bound widened by the largest half-width and the frame's margin still read back once saved.
int ClampToPosition(int64_t v) {
    const int64_t bound = 2 * int64_t(platform::MaxCoordinate);
    return static_cast<int>(std::clamp<int64_t>(v, -bound, bound));
}

// The point moved by (kx·w, ky·w) for k of -1, 0 or 1; coordinates wrap as the platform's do (any half-width is
// taken, also the most negative one).
Point Shifted(const Point& p, int kx, int ky, int w) {
    return Point(platform::detail::Add(p.x, int64_t(kx) * w), platform::detail::Add(p.y, int64_t(ky) * w));
}

// The tip's quadrilateral for the segment a-b (styles 1 to 3).
std::array<Point, 4> TipQuad(int nStyle, const Point& a, const Point& b, int w) {
    switch (nStyle) {
    case CFOPaintLineShape::FlatTip:
        return {Shifted(a, 0, 1, w), Shifted(a, 0, -1, w), Shifted(b, 0, -1, w), Shifted(b, 0, 1, w)};
    case CFOPaintLineShape::UpDiagonalTip:
        return {Shifted(a, -1, 1, w), Shifted(a, 1, -1, w), Shifted(b, 1, -1, w), Shifted(b, -1, 1, w)};
    default:
        return {Shifted(a, -1, -1, w), Shifted(a, 1, 1, w), Shifted(b, 1, 1, w), Shifted(b, -1, -1, w)};
    }
}

// The two strokes of the cross tip at the point.
std::array<Point, 4> CrossStrokes(const Point& p, int w) {
    return {Shifted(p, -1, 1, w), Shifted(p, 1, -1, w), Shifted(p, -1, -1, w), Shifted(p, 1, 1, w)};
}

} // namespace

CFOPaintLineShape::CFOPaintLineShape() : CFOFreeLineShape(ShapeType) {
    m_bFreeTransform = 1;
    m_bUseBrush = 1;
    m_bUsePen = 1;
    m_bUseFont = 0;
    m_nHalfWidth = DefaultHalfWidth;
    m_nBrushStyle = WholePolygon;
    ApplyDefaultDrawStyle();
    if (CFOCompProperties* pProps = GetCompProperties())
        pProps->SetPenWidth(1);
}

CFOPaintLineShape::CFOPaintLineShape(const CFOPaintLineShape& source) : CFOFreeLineShape(source) {
    // The pen stroke's copy made line ends while this part did not exist yet; a brush stroke has none.
    CFOBaseEndObject::Assign(m_pStartEnd, nullptr);
    CFOBaseEndObject::Assign(m_pEndEnd, nullptr);
    m_nBrushStyle = source.m_nBrushStyle;
    m_nHalfWidth = source.m_nHalfWidth;
}

CFOPaintLineShape::~CFOPaintLineShape() = default;

CFODrawShape* CFOPaintLineShape::Clone() const {
    return new CFOPaintLineShape(*this);
}

void CFOPaintLineShape::SetStartArrowKind(int) {}
void CFOPaintLineShape::SetEndArrowKind(int) {}
void CFOPaintLineShape::DrawShadow(DeviceContext*) {}

void CFOPaintLineShape::SetBrushStyle(int nStyle) {
    m_nBrushStyle = nStyle;
    UpdateArea();
}

void CFOPaintLineShape::SetBrushHalfWidth(int nHalfWidth) {
    m_nHalfWidth = std::clamp(nHalfWidth, -platform::MaxCoordinate, platform::MaxCoordinate);
    UpdateArea();
}

void CFOPaintLineShape::SerializeExtra(Archive& ar) {
    if (ar.IsStoring()) {
        ar << m_nBrushStyle << m_nHalfWidth;
        return;
    }
    int32_t nStyle = 0;
    int32_t nHalfWidth = 0;
    ar >> nStyle >> nHalfWidth;
    // The half width offsets every point of the stroke: a coordinate-sized length.
    if (!platform::IsCoordinateInRange(nHalfWidth))
        throw platform::ArchiveException(platform::ArchiveException::Generic);
    m_nBrushStyle = nStyle;
    m_nHalfWidth = nHalfWidth;
}

// ---- Drawing ----

void CFOPaintLineShape::PaintStroke(DeviceContext* pDC, const Point* points, int nCount, bool bOutline) {
    if (!points || nCount < 1)
        return;
    const CFOCompProperties* pProps = GetCompProperties();
    const platform::COLORREF color = pProps ? pProps->GetFillColor() : 0;
    const int w = m_nHalfWidth;
    const auto fill = [&](const Point* figure, int n) {
        if (bOutline)
            pDC->Polygon(figure, n);
        else
            pDC->FillPolygonAlpha(figure, n, color, FillAlpha);
    };

    const int oldMode = pDC->SetBkMode(platform::TRANSPARENT);
    switch (m_nBrushStyle) {
    case WholePolygon:
        fill(points, nCount);
        break;
    case FlatTip:
    case UpDiagonalTip:
    case DownDiagonalTip:
        if (bOutline) {
            for (int i = 1; i < nCount; ++i) {
                const std::array<Point, 4> quad = TipQuad(m_nBrushStyle, points[i - 1], points[i], w);
                fill(quad.data(), 4);
            }
        } else if (nCount > 1) {
            // Each quadrilateral is still laid on its own, but the context is readied once for the stroke.
            std::vector<Point> quads;
            quads.reserve(size_t(nCount - 1) * 4);
            for (int i = 1; i < nCount; ++i) {
                const std::array<Point, 4> quad = TipQuad(m_nBrushStyle, points[i - 1], points[i], w);
                quads.insert(quads.end(), quad.begin(), quad.end());
            }
            const std::vector<int> counts(size_t(nCount - 1), 4);
            pDC->FillPolygonsAlpha(quads.data(), counts.data(), nCount - 1, color, FillAlpha);
        }
        break;
    case CrossTip:
        for (int i = 0; i < nCount; ++i) {
            const std::array<Point, 4> cross = CrossStrokes(points[i], w);
            pDC->MoveTo(cross[0].x, cross[0].y);
            pDC->LineTo(cross[1].x, cross[1].y);
            pDC->MoveTo(cross[2].x, cross[2].y);
            pDC->LineTo(cross[3].x, cross[3].y);
        }
        break;
    default:
        break;
    }
    pDC->SetBkMode(oldMode);
}

void CFOPaintLineShape::DrawBody(DeviceContext* pDC) {
    PaintStroke(pDC, m_points.data(), m_nPointCount, false);
}

void CFOPaintLineShape::DrawBodyAlt(DeviceContext* pDC) {
    CFOPaintLineShape::DrawBody(pDC);
}

void CFOPaintLineShape::DrawTrackOutline(DeviceContext* pDC) {
    PaintStroke(pDC, m_trackPoints.data(), m_nTrackCount, true);
}

// ---- Hit area ----

void CFOPaintLineShape::BuildArea(CFOArea& area) {
    if (m_nPointCount <= 0)
        return;
    const Point* points = m_points.data();
    const int n = m_nPointCount;
    const int w = m_nHalfWidth;

    // The centre line.
    area.Build(points, n, n == 1 ? CFOArea::ClosedPolygon : CFOArea::OpenPolyline);
    // What the tip paints.
    std::vector<CFOArea> parts;
    switch (m_nBrushStyle) {
    case WholePolygon:
        if (n > 2) {
            parts.emplace_back();
            parts.back().BuildClosed(points, n);
        }
        break;
    case FlatTip:
    case UpDiagonalTip:
    case DownDiagonalTip:
        for (int i = 0; i < n; ++i) {
            if (i > 0) {
                const std::array<Point, 4> quad = TipQuad(m_nBrushStyle, points[i - 1], points[i], w);
                parts.emplace_back();
                parts.back().BuildClosed(quad.data(), 4);
            }
            // The tip itself at each point, hit within the caller's tolerance: the edge two neighbouring
            // quadrilaterals share belongs to neither of them in the polygon test.
            const std::array<Point, 4> tip = TipQuad(m_nBrushStyle, points[i], points[i], w);
            parts.emplace_back();
            parts.back().Build(tip.data(), 2, CFOArea::OpenPolyline);
        }
        break;
    case CrossTip:
        for (int i = 0; i < n; ++i) {
            const std::array<Point, 4> cross = CrossStrokes(points[i], w);
            parts.emplace_back();
            parts.back().Build(cross.data(), 2, CFOArea::OpenPolyline);
            parts.emplace_back();
            parts.back().Build(cross.data() + 2, 2, CFOArea::OpenPolyline);
        }
        break;
    default:
        break;
    }
    area.AppendParts(parts);
}

int CFOPaintLineShape::GetExtraMargin() const {
    const int64_t w = m_nHalfWidth;
    const int64_t reach = (w < 0 ? -w : w) + 4;
    return static_cast<int>(
        std::min<int64_t>(std::max<int64_t>(CFOFreeLineShape::GetExtraMargin(), reach), MaxExtraMargin));
}

void CFOPaintLineShape::UpdatePositionRect() {
    if (m_nPointCount <= 0)
        return;
    const int w = m_nHalfWidth;
    const Rect b = GetPointsBoundRect();
    m_rcPosition = Rect(ClampToPosition(int64_t(b.left) - w + 2), ClampToPosition(int64_t(b.top) - w + 2),
                        ClampToPosition(int64_t(b.right) + w + 4), ClampToPosition(int64_t(b.bottom) + w + 4));
}
