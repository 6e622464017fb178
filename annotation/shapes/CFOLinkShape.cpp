/*
 * Implements the four link kinds. Every constructor keeps a program-wide live count. Connect swaps
 * a link's start or end port in the order that the port references need. UpdateRoute pins the two
 * ends to their ports and hands the points to the kind's RoutePoints before they are set. The
 * bezier kind builds its area and draws along a flattened curve. Only the port names go into the
 * record; port pointers survive neither a record nor a copy.
 */
#include "annotation/shapes/CFOLinkShape.h"

#include "annotation/shapes/CFOArea.h"
#include "annotation/shapes/CFOBezierLineShape.h"
#include "annotation/shapes/CFOPortShape.h"
#include "platform/Archive.h"
#include "platform/DeviceContext.h"

#include <algorithm>

using platform::DeviceContext;
using platform::Point;

ORV_IMPLEMENT_SERIAL(CFOLinkShape, &CFOLineShape::classInfo, FOIUnknown::Schema)
ORV_IMPLEMENT_SERIAL(CFOUpRightLinkShape, &CFOLinkShape::classInfo, FOIUnknown::Schema)
ORV_IMPLEMENT_SERIAL(CFOCornerLinkShape, &CFOLinkShape::classInfo, FOIUnknown::Schema)
ORV_IMPLEMENT_SERIAL(CFOBezierLinkShape, &CFOLinkShape::classInfo, FOIUnknown::Schema)

// ---- The straight link ----

std::atomic<int> CFOLinkShape::s_nLive{0};

CFOLinkShape::CFOLinkShape() : CFOLinkShape(ShapeType) {}

CFOLinkShape::CFOLinkShape(int nShapeType) : CFOLineShape(nShapeType) {
    // The default constructor delegates here and the copy constructor counts on its own, so each
    // link is counted exactly once.
    ++s_nLive;
}

CFOLinkShape::CFOLinkShape(const CFOLinkShape& source)
    : CFOLineShape(source), m_strStartPortName(source.m_strStartPortName), m_strEndPortName(source.m_strEndPortName) {
    ++s_nLive;
}

// A port holds a reference on each of its links, so a link goes only once no port holds it any more.
CFOLinkShape::~CFOLinkShape() {
    --s_nLive;
}

int CFOLinkShape::GetLiveCount() {
    return s_nLive.load();
}

CFODrawShape* CFOLinkShape::Clone() const {
    return new CFOLinkShape(*this);
}

void CFOLinkShape::Connect(CFOPortShape*& pEnd, CFOPortShape* pPort, bool bOut) {
    // Connecting to the port already held does nothing, so no port adds the same link twice or
    // drops it.
    if (pEnd == pPort)
        return;
    // The new port takes its reference before the former one lets go.
    if (pPort)
        pPort->AddLink(this, bOut);
    CFOPortShape* pFormer = pEnd;
    // The end is switched before the former port lets go, so the link already points at its new
    // port when that release runs.
    pEnd = pPort;
    if (pFormer)
        pFormer->RemoveLink(this, bOut);
}

void CFOLinkShape::ConnectStart(CFOPortShape* pPort) {
    // The start passes true for bOut and the end passes false, for the same port interface.
    Connect(m_pStartPort, pPort, true);
}

void CFOLinkShape::ConnectEnd(CFOPortShape* pPort) {
    Connect(m_pEndPort, pPort, false);
}

void CFOLinkShape::OnPortGone(const CFOPortShape* pPort) {
    // Both ends are checked, so a link whose two ends sit on the same port loses both.
    if (m_pStartPort == pPort)
        m_pStartPort = nullptr;
    if (m_pEndPort == pPort)
        m_pEndPort = nullptr;
}

void CFOLinkShape::UpdateRoute() {
    // max guards against a negative count. One point at (5,5) becomes {(5,5),(5,5)}, and no points
    // become two default points, so RoutePoints always gets at least two.
    PointArray points(m_points.begin(), m_points.begin() + std::max(m_nPointCount, 0));
    if (points.size() < 2)
        points.resize(2, points.empty() ? Point() : points.front());
    if (m_pStartPort)
        points.front() = m_pStartPort->GetLinkPoint();
    if (m_pEndPort)
        points.back() = m_pEndPort->GetLinkPoint();
    // SetPointsFromArray resets the originals and, for the right-angle link, routes again through
    // the line's right-angle mode.
    SetPointsFromArray(RoutePoints(points));
    RecalcBounds();
    UpdateArea();
}

CFODrawShape::PointArray CFOLinkShape::RoutePoints(const PointArray& points) const {
    return points;
}

void CFOLinkShape::SerializeExtra(platform::Archive& ar) {
    if (ar.IsStoring()) {
        ar << m_strStartPortName << m_strEndPortName;
        return;
    }
    // Both names are read into locals first, so a read that throws midway leaves the recorded
    // names as they were.
    QString strStart;
    QString strEnd;
    ar >> strStart >> strEnd;
    m_strStartPortName = strStart;
    m_strEndPortName = strEnd;
}

// ---- The right-angle link ----

CFOUpRightLinkShape::CFOUpRightLinkShape() : CFOLinkShape(ShapeType) {
    // The flag makes every later SetPoints, and so every UpdateRoute, take the line's right-angle
    // route.
    SetRightAngle(true);
}

CFOUpRightLinkShape::CFOUpRightLinkShape(const CFOUpRightLinkShape& source) : CFOLinkShape(source) {}

CFOUpRightLinkShape::~CFOUpRightLinkShape() = default;

CFODrawShape* CFOUpRightLinkShape::Clone() const {
    return new CFOUpRightLinkShape(*this);
}

// ---- The corner link ----

CFOCornerLinkShape::CFOCornerLinkShape() : CFOLinkShape(ShapeType) {}

CFOCornerLinkShape::CFOCornerLinkShape(const CFOCornerLinkShape& source) : CFOLinkShape(source) {}

CFOCornerLinkShape::~CFOCornerLinkShape() = default;

CFODrawShape* CFOCornerLinkShape::Clone() const {
    return new CFOCornerLinkShape(*this);
}

CFODrawShape::PointArray CFOCornerLinkShape::RoutePoints(const PointArray& points) const {
    // Only the first and last points are used, so any middle route points are dropped. For
    // example, (0,0) and (10,20) give (0,0), (10,0), (10,20).
    const Point& first = points.front();
    const Point& last = points.back();
    return {first, Point(last.x, first.y), last};
}

// ---- The bezier link ----

CFOBezierLinkShape::CFOBezierLinkShape() : CFOLinkShape(ShapeType) {}

CFOBezierLinkShape::CFOBezierLinkShape(const CFOBezierLinkShape& source) : CFOLinkShape(source) {}

CFOBezierLinkShape::~CFOBezierLinkShape() = default;

CFODrawShape* CFOBezierLinkShape::Clone() const {
    return new CFOBezierLinkShape(*this);
}

CFODrawShape::PointArray CFOBezierLinkShape::RoutePoints(const PointArray& points) const {
    // Routes that already have control points pass through unchanged.
    if (points.size() != 2)
        return points;
    const Point& first = points.front();
    const Point& last = points.back();
    // The sum is taken in 64 bits so that two large x values cannot overflow. For example, (0,0)
    // and (10,20) give (0,0), (5,0), (5,20), (10,20).
    const int midX = int((int64_t(first.x) + last.x) / 2);
    return {first, Point(midX, first.y), Point(midX, last.y), last};
}

void CFOBezierLinkShape::BuildArea(CFOArea& area) {
    if (m_nPointCount <= 0)
        return;
    const PointArray curve = CFOBezierLineShape::Flatten(m_points.data(), m_nPointCount, false);
    const int n = int(curve.size());
    // A curve of one point is built as a closed polygon, because an open polyline needs two.
    area.Build(curve.data(), n, n == 1 ? CFOArea::ClosedPolygon : CFOArea::OpenPolyline);
    AppendEndsToArea(area, curve.data(), n);
    // The position follows the flattened curve's area, which can differ from the bounds of the
    // control points.
    m_rcPosition = area.GetBoundRect();
}

void CFOBezierLinkShape::DrawTrackOutline(DeviceContext* pDC) {
    const PointArray curve = CFOBezierLineShape::Flatten(m_trackPoints.data(), m_nTrackCount, false);
    DrawLineFigure(pDC, curve.data(), int(curve.size()), false);
}

void CFOBezierLinkShape::DrawBody(DeviceContext* pDC) {
    // The base body is drawn first. The curve then goes through the same DrawLineFigure as the
    // track outline, but with the last argument true.
    CFODrawShape::DrawBody(pDC);
    const PointArray curve = CFOBezierLineShape::Flatten(m_points.data(), m_nPointCount, false);
    DrawLineFigure(pDC, curve.data(), int(curve.size()), true);
}

void CFOBezierLinkShape::DrawBodyAlt(DeviceContext* pDC) {
    // The qualified call skips virtual dispatch, so a subclass override of DrawBody is not reached
    // from here.
    CFOBezierLinkShape::DrawBody(pDC);
}
