// Freehand strokes (pen and brush) and the eraser of the drawing view.
//
// A stroke keeps the pointer's path in m_points, dropping every point that falls into the half-open 8 x 8 square
// around any point already kept, and hands the list to the model at the release. A stroke that keeps fewer than two
// points makes no shape. Either way the release repaints all that the band laid, as wide as its pen reaches: the
// shape's own repaint covers its kept points only.
//
// The eraser deletes the top shape under the pointer on each move with the button held (one undo step each) and at
// the release the shapes lying inside the press-release rectangle (one step) - but only after a press it saw itself,
// so a release that arrives without one (tablet and ink paths) never acts on a stale rectangle.
#include "annotation/canvas/CFODrawView.h"

#include "annotation/canvas/FOToolStates.h"
#include "annotation/model/CFODataModel.h"

#include <algorithm>
#include <utility>

using platform::Point;
using platform::Rect;

namespace {

constexpr int kFilterHalf = 4; // the square around a kept point that drops a new one

// Whether p lies in the half-open square [q - 4, q + 4) of any kept point q.
bool NearKeptPoint(const std::vector<Point>& kept, const Point& p) {
    for (const Point& q : kept)
        if (p.x >= q.x - kFilterHalf && p.x < q.x + kFilterHalf && p.y >= q.y - kFilterHalf && p.y < q.y + kFilterHalf)
            return true;
    return false;
}

} // namespace

Rect CFODrawView::GetPointsBounds(const CFODrawShape::PointArray& points) {
    if (points.empty())
        return Rect();
    Rect r(points.front(), points.front());
    for (const Point& p : points) {
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x);
        r.bottom = std::max(r.bottom, p.y);
    }
    return r;
}

void CFODrawView::StrokeStep(uint32_t nFlags, const Point& point) {
    const bool brush = m_dragState == FOToolState::BrushStroking;
    SetCursorFromResource(FOCursorId::Stroke);
    brush ? DrawBrushBand(m_lastStrokePoint) : DrawPolylineBand(m_lastStrokePoint);
    Point device = point;
    if (((nFlags & FOMouseFlag::Shift) || m_constrain) && !m_points.empty())
        ConstrainToAxis(LogicalToDevice(m_points.back()), device);
    const Point p = DeviceToLogical(device);
    if (!NearKeptPoint(m_points, p))
        m_points.push_back(p);
    brush ? DrawBrushBand(point) : DrawPolylineBand(point);
    m_lastStrokePoint = point;
    m_strokeBandRect = Rect(std::min(m_strokeBandRect.left, point.x), std::min(m_strokeBandRect.top, point.y),
                            std::max(m_strokeBandRect.right, point.x), std::max(m_strokeBandRect.bottom, point.y));
}

void CFODrawView::EndStroke(uint32_t nFlags, const Point& point) {
    if (!HasCapture())
        return;
    StrokeStep(nFlags, point);
    ReleaseMouse();
    const bool brush = m_dragState == FOToolState::BrushStroking;
    // All that the band laid: its points and every place of the pointer (the band went to each, kept or not),
    // grown by the band pen's reach and the brush's outline. No shape follows a stroke of fewer than two points, and
    // the shape that does follow draws its kept points only: the rest is the band's, which no other repaint takes
    // away.
    const int grow = std::max(BandReach(), m_handleHalfSize.cx / 2 + 2) + (brush ? m_brushHalfWidth : 0);
    Rect band = LogicalToDeviceRect(GetPointsBounds(m_points));
    band = Rect(std::min(band.left, m_strokeBandRect.left), std::min(band.top, m_strokeBandRect.top),
                std::max(band.right, m_strokeBandRect.right), std::max(band.bottom, m_strokeBandRect.bottom));
    band.InflateRect(grow, grow);
    InvalidateDeviceRect(band, false, false);
    if (m_points.size() < 2) {
        m_points.clear();
        m_dragState = brush ? FOToolState::BrushReady : FOToolState::PenReady;
        return;
    }
    if (brush) {
        Rect r = GetPointsBounds(m_points);
        r.InflateRect(m_handleHalfSize.cx / 2 + 2, m_handleHalfSize.cy / 2 + 2);
        RepaintRect(r);
        if (m_currentModel)
            m_currentModel->CreatePaintLine(m_shapeType, m_brushStyle, m_points, m_brushHalfWidth);
    } else if (m_currentModel) {
        m_currentModel->CreateFreeLine(m_shapeType, m_points, false);
    }
    ResetTool();
    RepaintShapes(&m_selection);
}

void CFODrawView::EraseStep(uint32_t nFlags, const Point& point) {
    if (!(nFlags & FOMouseFlag::LButton)) {
        SetSystemCursor(FOCursorId::Arrow);
        return;
    }
    const Point p = DeviceToLogical(point);
    if (m_currentModel)
        if (CFODrawShape* shape = m_currentModel->FindShapeAt(p.x, p.y, 0)) {
            CFOCompList one(10);
            one.AddTail(shape);
            // Under a deep stack each erased shape uncovers all of it, and its redraw costs about what drawing the
            // stack does: the area is drawn on the next turn of the event loop, so that the moves handled before it
            // (queued while the view drew) share one drawing. The release draws what still waits with its own.
            const BufferDeferral deferral(*this);
            DeleteShapes(one);
        }
    OnEraseAt(point);
}

void CFODrawView::EndErase(const Point& point) {
    if (!std::exchange(m_eraserPressed, false))
        return;
    Rect r = DeviceToLogicalRect(Rect(m_pressPoint, point));
    r.NormalizeRect();
    CFOCompList found(10);
    if (CollectShapesInRect(&found, r, true) == 0 && m_currentModel) {
        const Point p = DeviceToLogical(point);
        if (CFODrawShape* shape = m_currentModel->FindShapeAt(p.x, p.y, 0))
            found.AddTail(shape);
    }
    if (!found.IsEmpty())
        DeleteShapes(found);
    OnEraseAt(point);
}
