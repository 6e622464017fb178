// The rounded rectangle shape.
//
// Design notes:
// - The outline is always rebuilt from the corner rectangle, never read back from an empty path: one radius that
//   comes out 0 gives the plain rectangle's closed outline, and a corner rectangle without area its four corners.
// - Dragging the corner handle changes only the tracking copies (the tracking point count follows the outline); the
//   shape's own points change when the drag is committed through OffsetHandle1.
// - A corner handle whose transform cannot be inverted (a shape scaled to nothing) is not moved: the drag reports
//   failure and the shape keeps its outline.
#include "annotation/shapes/CFORoundRectShape.h"

#include "annotation/shapes/CFOArea.h"
#include "annotation/shapes/FOGeometry.h"
#include "annotation/shapes/FOPointPath.h"
#include "annotation/shapes/FOPropertyIds.h"
#include "platform/DeviceContext.h"

#include <algorithm>

using platform::Archive;
using platform::ArchiveException;
using platform::DeviceContext;
using platform::Point;
using platform::Rect;

ORV_IMPLEMENT_SERIAL(CFORoundRectShape, &CFODrawPortsShape::classInfo, FOIUnknown::Schema)

namespace {

CFODrawShape::PointArray Corners(const Rect& r) {
    return {Point(r.left, r.top), Point(r.right, r.top), Point(r.right, r.bottom), Point(r.left, r.bottom)};
}

// The rounded outline of the rectangle, or its four corners when the path has no points.
CFODrawShape::PointArray RoundOutline(const Rect& rect, int rx, int ry) {
    FOPointPath path = FOPointPath::CreateRoundRect(rect, rx, ry);
    if (path.GetCount() <= 0)
        return Corners(rect);
    return CFODrawShape::PointArray(path.GetPoints(), path.GetPoints() + path.GetCount());
}

// Whether every point and its place through the transform lie within the coordinate bound, as the shape reader asks
// of the original points.
bool Fits(const CFOMatrix& m, const CFODrawShape::PointArray& points) {
    for (Point p : points) {
        if (!platform::IsPointInRange(p))
            return false;
        m.TransformPoint(p);
        if (!platform::IsPointInRange(p))
            return false;
    }
    return true;
}

int Half(int a, int b) {
    return int((int64_t(a) + b) / 2);
}

} // namespace

CFORoundRectShape::CFORoundRectShape() {
    SetStyleInt(FOProp::ShapeType, KitType);
    SetStyleColor(FOProp::FillColor, 0xFFFFFF);
    SetStyleBool(FOProp::FillFlag, false);
    SetCanFreeTransform(true);
    ApplyDefaultDrawStyle();
}

CFORoundRectShape::CFORoundRectShape(const CFORoundRectShape& source) : CFORoundRectShape() {
    Copy(source);
}

CFORoundRectShape::~CFORoundRectShape() = default;

void CFORoundRectShape::Copy(const CFORoundRectShape& source) {
    if (&source == this)
        return;
    CFODrawPortsShape::Copy(source);
    m_rcCorner = source.m_rcCorner;
}

CFODrawShape* CFORoundRectShape::Clone() const {
    return new CFORoundRectShape(*this);
}

void CFORoundRectShape::Serialize(Archive& ar) {
    SerializeAtomic(
        ar, [this](Archive& a) { CFODrawPortsShape::Serialize(a); },
        [this](Archive& a) {
            if (a.IsStoring()) {
                const Point& h = m_handles[0].original;
                a << h.x << h.y << m_rcCorner.left << m_rcCorner.top << m_rcCorner.right << m_rcCorner.bottom;
                return;
            }
            Point h;
            Rect c;
            a >> h.x >> h.y >> c.left >> c.top >> c.right >> c.bottom;
            if (c.left > c.right || c.top > c.bottom || !platform::IsRectInRange(c))
                throw ArchiveException(ArchiveException::Generic);
            m_handles[0].original = h;
            m_rcCorner = c;
            ApplyMatrix();
        });
}

void CFORoundRectShape::Create(const Rect& rect, QString caption) {
    Rect normal = rect;
    normal.NormalizeRect();
    Rect r = normal;
    const int64_t width = int64_t(normal.right) - normal.left;
    const int64_t height = int64_t(normal.bottom) - normal.top;
    const bool rescale = width < MinBuildSize || height < MinBuildSize;
    // The large rectangle grows from the left (top) edge, or from the right (bottom) one where the coordinate bound
    // leaves no room, so that the points it is built of stay within the bound a record holds.
    const bool fromRight = int64_t(normal.left) + BuildSize > platform::MaxCoordinate;
    const bool fromBottom = int64_t(normal.top) + BuildSize > platform::MaxCoordinate;
    const Point anchor(fromRight ? normal.right : normal.left, fromBottom ? normal.bottom : normal.top);
    if (rescale) {
        const int32_t left = fromRight ? normal.right - BuildSize : normal.left;
        const int32_t top = fromBottom ? normal.bottom - BuildSize : normal.top;
        r = Rect(left, top, left + BuildSize, top + BuildSize);
    }
    const int64_t w = int64_t(r.right) - r.left;
    const int64_t h = int64_t(r.bottom) - r.top;
    m_rcCorner = r;
    const Point handle(int32_t(r.left + w / 4), int32_t(r.top + h / 4));
    m_handles[0].original = handle;
    m_handles[0].current = handle;
    SetRoundRectPoints(r, FORound(double(w) * 0.25), FORound(double(h) * 0.25));
    SetStyleString(FOProp::Caption, caption);
    CFODrawPortsShape::Create(normal, caption);
    CreatePortAt(0.5, 0.5);
    UpdateArea();
    if (rescale)
        Scale(double(width) / BuildSize, double(height) / BuildSize, anchor.x, anchor.y);
}

void CFORoundRectShape::SetRoundRectPoints(const Rect& rect, int rx, int ry) {
    const PointArray outline = RoundOutline(rect, rx, ry);
    SetPointCount(static_cast<int>(outline.size()));
    std::copy(outline.begin(), outline.end(), m_originalPoints.begin());
    ApplyMatrix();
}

void CFORoundRectShape::UpdateSecondArea() {
    m_areaSecond.RemoveAll();
    if (m_nPointCount > 0)
        m_areaSecond.Build(m_points.data(), m_nPointCount, CFOArea::OpenPolyline);
}

void CFORoundRectShape::DrawShadow(DeviceContext* pDC) {
    CFODrawPortsShape::DrawShadow(pDC);
}

// Both body-drawing operations are the rectangle's routine (a derived shape that replaces one keeps the other).
void CFORoundRectShape::DrawBodyAlt(DeviceContext* pDC) {
    CFORoundRectShape::DrawBody(pDC);
}

void CFORoundRectShape::DrawBody(DeviceContext* pDC) {
    FillCurrentPoints(pDC, false);
}

void CFORoundRectShape::GetSpecialPoints(PointArray& points) const {
    points.assign(1, m_handles[0].current);
}

bool CFORoundRectShape::DraggedHandle(const CFOMatrix& m, int dx, int dy, Point& p) const {
    Point q = m_handles[0].original;
    m.TransformPoint(q);
    q += Point(dx, dy);
    if (!m.InverseTransformPoint(q))
        return false;
    const Rect& c = m_rcCorner;
    q.x = q.x <= c.left ? c.left : std::min(q.x, Half(c.left, c.right));
    q.y = q.y <= c.top ? c.top : std::min(q.y, Half(c.top, c.bottom));
    p = q;
    return true;
}

CFODrawShape::PointArray CFORoundRectShape::OutlineFor(const Point& p) const {
    const Rect& c = m_rcCorner;
    if (p.x == c.left && p.y == c.top)
        return Corners(c);
    const int rx = std::max(1, int(std::min<int64_t>(int64_t(p.x) - c.left, INT32_MAX)));
    const int ry = std::max(1, int(std::min<int64_t>(int64_t(p.y) - c.top, INT32_MAX)));
    return RoundOutline(c, rx, ry);
}

bool CFORoundRectShape::OffsetHandle1(int dx, int dy) {
    Point p;
    if (!DraggedHandle(*GetOrCreateMatrix(), dx, dy, p))
        return false;
    const PointArray outline = OutlineFor(p);
    // The corner rectangle of a record and the transform are read apart: an outline that would take the shape past
    // the coordinate bound is not made, so that the shape's record still reads.
    if (!Fits(*GetOrCreateMatrix(), outline))
        return false;
    m_handles[0].original = p;
    if (static_cast<int>(outline.size()) != m_nPointCount)
        SetPointCount(static_cast<int>(outline.size()));
    std::copy(outline.begin(), outline.end(), m_originalPoints.begin());
    ApplyMatrix();
    UpdateArea();
    return true;
}

bool CFORoundRectShape::TrackHandle1(int dx, int dy) {
    m_matScratch = *GetOrCreateMatrix();
    Point p;
    if (!DraggedHandle(m_matScratch, dx, dy, p))
        return false;
    Point tracking = p;
    m_matScratch.TransformPoint(tracking);
    m_handles[0].tracking = tracking;
    Point q = tracking;
    if (!m_matScratch.InverseTransformPoint(q))
        return false;
    const PointArray outline = OutlineFor(q);
    if (outline.size() <= 2)
        return true;
    if (static_cast<int>(outline.size()) != m_nTrackCount)
        SetTrackPointCount(static_cast<int>(outline.size()));
    for (size_t i = 0; i < outline.size(); ++i) {
        Point t = outline[i];
        m_matScratch.TransformPoint(t);
        m_trackPoints[i] = t;
    }
    return true;
}
