// The ellipse shape.
//
// Design note: the shadow is drawn with the shape's own point count. A record may bring any number of points, and
// the Bezier drawing refuses counts that are not 1 + 3n, so nothing is read beyond the points the shape has.
#include "annotation/shapes/CFOEllipseShape.h"

#include "annotation/shapes/CFOArea.h"
#include "annotation/shapes/FOPropertyIds.h"
#include "platform/DeviceContext.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using platform::DeviceContext;
using platform::Point;
using platform::Rect;

ORV_IMPLEMENT_SERIAL(CFOEllipseShape, &CFODrawPortsShape::classInfo, FOIUnknown::Schema)

namespace {

// Truncation toward zero, kept within the coordinate bound of the records (NaN gives 0): the control points of the
// arcs lie about a tenth of the size outside the rectangle, and an ellipse made at the bound must still read back.
int32_t TruncateToBound(double v) {
    if (std::isnan(v))
        return 0;
    const double bound = platform::MaxCoordinate;
    return static_cast<int32_t>(std::clamp(v, -bound, bound));
}

} // namespace

CFOEllipseShape::CFOEllipseShape() {
    SetStyleInt(FOProp::ShapeType, KitType);
    SetStyleColor(FOProp::FillColor, 0xFFFFFF);
    SetStyleBool(FOProp::FillFlag, false);
    SetCanFreeTransform(true);
    ApplyDefaultDrawStyle();
}

CFOEllipseShape::CFOEllipseShape(const CFOEllipseShape& source) : CFOEllipseShape() {
    Copy(source);
}

CFOEllipseShape::~CFOEllipseShape() = default;

void CFOEllipseShape::Serialize(platform::Archive& ar) {
    CFODrawPortsShape::Serialize(ar);
}

CFODrawShape* CFOEllipseShape::Clone() const {
    return new CFOEllipseShape(*this);
}

void CFOEllipseShape::Create(const Rect& rect, QString caption) {
    SetPointCount(PointCount);
    Rect r = rect;
    const bool rescale =
        int64_t(rect.right) - rect.left < MinBuildSize || int64_t(rect.bottom) - rect.top < MinBuildSize;
    if (rescale)
        r = Rect(rect.left, rect.top, int32_t(int64_t(rect.left) + BuildSize), int32_t(int64_t(rect.top) + BuildSize));
    BuildEllipsePoints(r);
    SetStyleString(FOProp::Caption, caption);
    CFODrawPortsShape::Create(rect, caption);
    CreatePortAt(0.5, 0.5);
    UpdateArea();
    if (rescale)
        Scale((double(rect.right) - rect.left) / BuildSize, (double(rect.bottom) - rect.top) / BuildSize, rect.left,
              rect.top);
}

void CFOEllipseShape::BuildEllipsePoints(const Rect& rect) {
    if (m_nPointCount != PointCount)
        return;
    const double w = double(rect.right) - rect.left;
    const double h = double(rect.bottom) - rect.top;
    const double cx = rect.left + w / 2;
    const double cy = rect.top + h / 2;
    const double a = w / 2;
    const double b = h / 2;
    const double root2 = std::sqrt(2.0);
    const double A = a / root2;
    const double B = b / root2;
    const double C = (8 - root2) * a / 6;
    const double F = (7 * root2 - 8) * b / 6;
    const double G = (7 * root2 - 8) * a / 6;
    const double H = (8 - root2) * b / 6;
    const auto at = [](double x, double y) { return Point(TruncateToBound(x), TruncateToBound(y)); };
    m_points[0] = at(cx + A, cy + B);
    m_points[1] = at(cx + C, cy + F);
    m_points[2] = at(cx + C, cy - F);
    m_points[3] = at(cx + A, cy - B);
    m_points[4] = at(cx + G, cy - H);
    m_points[5] = at(cx - G, cy - H);
    m_points[6] = at(cx - A, cy - B);
    m_points[7] = at(cx - C, cy - F);
    m_points[8] = at(cx - C, cy + F);
    m_points[9] = at(cx - A, cy + B);
    m_points[10] = at(cx - G, cy + H);
    m_points[11] = at(cx + G, cy + H);
    m_points[12] = m_points[0];
}

void CFOEllipseShape::BuildArea(CFOArea& area) {
    if (m_nPointCount <= 0)
        return;
    area.Build(m_points.data(), m_nPointCount, CFOArea::ClosedBezier);
    m_rcPosition = area.GetBoundRect();
}

void CFOEllipseShape::UpdateSecondArea() {
    m_areaSecond.RemoveAll();
    if (m_nPointCount > 0)
        m_areaSecond.Build(m_points.data(), m_nPointCount, CFOArea::OpenBezier);
}

void CFOEllipseShape::OnEditChanged() {}

void CFOEllipseShape::DrawTrackOutline(DeviceContext* pDC) {
    pDC->BeginPath();
    pDC->PolyBezier(m_trackPoints.data(), m_nTrackCount);
    pDC->EndPath();
    pDC->StrokeAndFillPath();
}

void CFOEllipseShape::DrawShadow(DeviceContext* pDC) {
    DrawShadowPolygon2(pDC, m_points.data(), m_nPointCount);
}

// Both body-drawing operations are this one routine (a derived shape that replaces one keeps the other).
void CFOEllipseShape::DrawBodyAlt(DeviceContext* pDC) {
    CFOEllipseShape::DrawBody(pDC);
}

void CFOEllipseShape::DrawBody(DeviceContext* pDC) {
    FillCurrentPoints(pDC, true);
}
