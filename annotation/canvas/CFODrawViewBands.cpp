// The rubber bands of the drawing view: thin outlines of what a release will create, drawn on the window (the view's
// front image) outside painting. The shape and select bands invert the pixels (NOTXOR with a black pen), so each move
// draws the band once at its last point, which removes it, and once at the new point. The stroke bands only grow;
// they are drawn with the plain pen and, on the window, only their newest piece is drawn and shown, so a stroke's
// feedback costs the same at its thousandth point as at its first.
//
// While the picture under the canvas is repainted continuously (m_liveBackground) nothing is drawn on the window: a
// repaint would wipe it. The paint-buffer update calls DrawTrackingFeedback instead, which draws the band of the
// gesture in progress into the fresh buffer. The picture is repainted only where it changes, so a band that moves
// asks for its old and new places to be composed again (a stroke for its newest piece), and the end of a gesture for
// the whole area its band covered.
#include "annotation/canvas/CFODrawView.h"

#include "annotation/canvas/CFOWndDC.h"
#include "annotation/canvas/FOToolStates.h"
#include "annotation/shapes/CFOBaseEndObject.h"

#include <QImage>

#include <algorithm>
#include <optional>
#include <utility>

using platform::DeviceContext;
using platform::Point;
using platform::Rect;

namespace {

// The band's rectangle from the press to the point: right and bottom one past the larger coordinate.
Rect BandRect(const Point& a, const Point& b) {
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1);
}

Rect BoundsOf(const std::vector<Point>& points) {
    Rect r(points.front(), points.front());
    for (const Point& p : points)
        r = Rect(std::min(r.left, p.x), std::min(r.top, p.y), std::max(r.right, p.x + 1), std::max(r.bottom, p.y + 1));
    return r;
}

// How far the pen selected in the context draws past the points it goes through, in device pixels (the band's context
// has no mapping): half its width with round ends and joins, a square end's corner, a miter within its limit of two
// widths; one pixel more for the rounding of the painter's pixels.
int PenReach(const DeviceContext& dc) {
    const platform::Pen& pen = dc.GetPen();
    if (pen.IsNull())
        return 0;
    const int64_t width = pen.IsGeometric() ? std::max(1, pen.Width()) : 1;
    int64_t reach = (width + 1) / 2;
    if (width > 1 && pen.LineJoin() == platform::Pen::Join::Miter)
        reach = 2 * width;
    else if (width > 1 && pen.EndCap() == platform::Pen::Cap::Square)
        reach = (width * 3 + 3) / 4; // half the diagonal of a square of the width: w / 2 * sqrt 2 < 3w / 4
    return static_cast<int>(std::min<int64_t>(reach + 1, platform::MaxCoordinate));
}

} // namespace

// The common frame of every band: the point is remembered, the target is the given DC or the window, and the
// drawing runs between BeginBandDraw and the restore. draw returns the client bounds it touched on the window.
template <typename Draw> static void DrawBand(CFODrawView& view, DeviceContext* pDC, Draw draw) {
    std::optional<CFOWndDC> window;
    DeviceContext* dc = pDC;
    if (!dc) {
        window.emplace(&view, false);
        dc = &*window;
    }
    const int saved = view.BeginBandDraw(dc, !view.m_liveBackground);
    const int reach = std::max(2, PenReach(*dc));
    Rect touched = draw(dc);
    dc->RestoreDC(saved);
    if (window) {
        touched.InflateRect(reach, reach);
        window->LimitUpdate(touched);
    }
}

int CFODrawView::BandReach() {
    // The pen the band would be drawn with, asked of a context that draws nowhere.
    static QImage scratch(1, 1, QImage::Format_RGB32);
    DeviceContext dc(&scratch);
    const int saved = BeginBandDraw(&dc, !m_liveBackground);
    const int reach = PenReach(dc);
    dc.RestoreDC(saved);
    return std::max(2, reach);
}

int CFODrawView::BeginBandDraw(DeviceContext* pDC, bool bInvert) {
    const int saved = pDC->SaveDC();
    const int state = m_dragState;
    const bool select = state == FOToolState::BandPressed || state == FOToolState::Banding || state == 4 || state == 5;
    pDC->SelectPen(select ? platform::Pen::Create(platform::PS_DASH, 0, 0)
                          : platform::Pen::Create(platform::PS_SOLID, 0, 0));
    const bool stroke = state == FOToolState::PenStroking || state == 76 || state == FOToolState::BrushStroking;
    pDC->SetROP2(stroke || !bInvert ? platform::R2_COPYPEN : platform::R2_NOTXORPEN);
    pDC->SelectBrush(platform::Brush::Null());
    return saved;
}

namespace {
// A shape band's point: through the canvas clamp in logical units and back.
Point ClampedBandPoint(CFODrawView& view, const Point& point) {
    Point p = view.DeviceToLogical(point);
    view.ClampPointsToCanvas(nullptr, &p, 1);
    return view.LogicalToDevice(p);
}
} // namespace

void CFODrawView::RecomposeLiveBand(Rect changed, bool bGrows) {
    changed.NormalizeRect();
    // All that the band's pen lays beside its points: the next step composes this area again without it.
    const int reach = BandReach();
    changed.InflateRect(reach, reach);
    Rect request = changed;
    if (!bGrows)
        request.UnionRect(request, m_liveBandRect);
    if (bGrows)
        m_liveBandRect.UnionRect(m_liveBandRect, changed);
    else
        m_liveBandRect = changed;
    InvalidateBackgroundRect(request);
}

bool CFODrawView::ShowsBand() const {
    switch (m_dragState) {
    case FOToolState::Banding:
    case FOToolState::RectDragging:
    case FOToolState::EllipseDragging:
    case FOToolState::LineDragging:
        return true;
    case FOToolState::PolylineAdding: // from the first point to the pointer
        return !m_points.empty();
    case FOToolState::PenStroking:
    case FOToolState::BrushStroking:
        return m_points.size() > 1;
    default:
        return false;
    }
}

void CFODrawView::FinishLiveBand() {
    if (!m_liveBackground || ShowsBand() || m_liveBandRect.IsRectEmpty())
        return;
    const Rect area = m_liveBandRect;
    m_liveBandRect = Rect();
    InvalidateBackgroundRect(area);
}

void CFODrawView::SetLiveBackground(bool bLive) {
    if (m_liveBackground == bLive)
        return;
    m_liveBackground = bLive;
    m_liveBandRect = Rect();
    if (!IsGestureInProgress())
        return;
    // Over a live picture the band lies in the buffer; over a still one it is inverted on the window and the buffer
    // is clean. The whole buffer composed again carries the band only the new way; the paint takes it to the window
    // everywhere, and the window's inverted band goes with the old picture.
    const Rect client(Point(0, 0), GetClientSize());
    if (bLive)
        m_liveBandRect = client;
    InvalidateBackgroundRect(client);
}

void CFODrawView::DrawSelectBand(const Point& point, DeviceContext* pDC) {
    m_bandPoint = point;
    const Rect r = BandRect(m_pressPoint, point);
    if (m_liveBackground && !pDC)
        return RecomposeLiveBand(r, false);
    DrawBand(*this, pDC, [&](DeviceContext* dc) {
        dc->Rectangle(r);
        return r;
    });
}

void CFODrawView::DrawRectBand(const Point& point, DeviceContext* pDC) {
    DrawBoxBand(point, pDC, false);
}

void CFODrawView::DrawEllipseBand(const Point& point, DeviceContext* pDC) {
    DrawBoxBand(point, pDC, true);
}

void CFODrawView::DrawBoxBand(const Point& point, DeviceContext* pDC, bool bEllipse) {
    m_bandPoint = point;
    const Rect r = BandRect(m_pressPoint, ClampedBandPoint(*this, point));
    m_bandRect = r;
    if (m_liveBackground && !pDC)
        return RecomposeLiveBand(r, false);
    DrawBand(*this, pDC, [&](DeviceContext* dc) {
        if (bEllipse)
            dc->Ellipse(r);
        else
            dc->Rectangle(r);
        return r;
    });
}

void CFODrawView::DrawLineBand(const Point& point, DeviceContext* pDC) {
    m_bandPoint = point;
    const Point ends[2] = {m_pressPoint, ClampedBandPoint(*this, point)};
    if (m_liveBackground && !pDC)
        return RecomposeLiveBand(BandRect(ends[0], ends[1]), false);
    DrawBand(*this, pDC, [&](DeviceContext* dc) {
        dc->Polyline(ends, 2);
        return BandRect(ends[0], ends[1]);
    });
}

void CFODrawView::DrawArrowLineBand(const Point& point, DeviceContext* pDC) {
    m_bandPoint = point;
    const Point p = ClampedBandPoint(*this, point);
    std::vector<Point> all{m_pressPoint, p};
    std::vector<std::vector<Point>> outlines;
    auto addEnd = [&](CFOBaseEndObject* end, const Point& tip, const Point& prev) {
        if (!end || tip == prev)
            return;
        end->SetEndPoints(tip, prev);
        std::vector<Point> outline;
        end->GetPointsArray(outline);
        if (outline.size() < 2)
            return;
        all.insert(all.end(), outline.begin(), outline.end());
        outlines.push_back(std::move(outline));
    };
    addEnd(m_lineStartEnd, m_pressPoint, p);
    addEnd(m_lineEndEnd, p, m_pressPoint);
    if (m_liveBackground && !pDC)
        return RecomposeLiveBand(BoundsOf(all), false);
    // One path: where the line and an end outline cross, the inverting pen passes once.
    DrawBand(*this, pDC, [&](DeviceContext* dc) {
        dc->BeginPath();
        const Point ends[2] = {m_pressPoint, p};
        dc->Polyline(ends, 2);
        for (const std::vector<Point>& outline : outlines)
            dc->Polygon(outline.data(), static_cast<int>(outline.size()));
        dc->EndPath();
        dc->StrokePath();
        return BoundsOf(all);
    });
}

// The client bounds of what a stroke or polyline band changes when the pointer moves from the last point drawn to
// the new one: the last two kept points and both pointer positions.
Rect CFODrawView::NewestBandPiece(const Point& previous, const Point& point) const {
    const size_t first = m_points.size() > 2 ? m_points.size() - 2 : 0;
    std::vector<Point> piece(m_points.begin() + static_cast<std::ptrdiff_t>(first), m_points.end());
    LogicalToClient(piece.data(), static_cast<int>(piece.size()));
    piece.push_back(previous);
    piece.push_back(point);
    return BoundsOf(piece);
}

void CFODrawView::DrawPolylineBand(const Point& point, DeviceContext* pDC) {
    const Point previous = std::exchange(m_bandPoint, point);
    if (m_points.empty())
        return;
    if (m_liveBackground && !pDC)
        return RecomposeLiveBand(NewestBandPiece(previous, point), true);
    // On the window a stroke band only grows: its last kept piece and the pointer are all that can change.
    const bool tailOnly = !pDC && m_dragState == FOToolState::PenStroking;
    const size_t first = tailOnly && m_points.size() > 2 ? m_points.size() - 2 : 0;
    std::vector<Point> points(m_points.begin() + static_cast<std::ptrdiff_t>(first), m_points.end());
    LogicalToClient(points.data(), static_cast<int>(points.size()));
    points.push_back(point);
    DrawBand(*this, pDC, [&](DeviceContext* dc) {
        dc->Polyline(points.data(), static_cast<int>(points.size()));
        return BoundsOf(points);
    });
}

void CFODrawView::DrawBrushBand(const Point& point, DeviceContext* pDC) {
    const Point previous = std::exchange(m_bandPoint, point);
    if (m_points.empty())
        return;
    if (m_liveBackground && !pDC) {
        Rect piece = NewestBandPiece(previous, point);
        piece.InflateRect(m_brushHalfWidth, m_brushHalfWidth);
        return RecomposeLiveBand(piece, true);
    }
    const bool tailOnly = !pDC && m_dragState == FOToolState::BrushStroking;
    const size_t first = tailOnly && m_points.size() > 2 ? m_points.size() - 2 : 0;
    std::vector<Point> points(m_points.begin() + static_cast<std::ptrdiff_t>(first), m_points.end());
    LogicalToClient(points.data(), static_cast<int>(points.size()));
    points.push_back(point);
    const int d = m_brushHalfWidth;
    DrawBand(*this, pDC, [&](DeviceContext* dc) {
        if (m_brushStyle == 0) {
            dc->Polyline(points.data(), static_cast<int>(points.size()));
        } else if (m_brushStyle == 4) {
            for (const Point& p : points) {
                dc->MoveTo(p.x - d, p.y + d);
                dc->LineTo(p.x + d, p.y - d);
                dc->MoveTo(p.x - d, p.y - d);
                dc->LineTo(p.x + d, p.y + d);
            }
        } else {
            // The outline of each piece the model will fill: (dx1, dy1) at both ends, then (dx2, dy2).
            const int dx1 = m_brushStyle == 1 ? 0 : -d;
            const int dy1 = m_brushStyle == 3 ? -d : d;
            const int dx2 = m_brushStyle == 1 ? 0 : d;
            const int dy2 = m_brushStyle == 3 ? d : -d;
            for (size_t i = 0; i + 1 < points.size(); ++i) {
                const Point& a = points[i];
                const Point& b = points[i + 1];
                const Point quad[4] = {Point(a.x + dx1, a.y + dy1), Point(a.x + dx2, a.y + dy2),
                                       Point(b.x + dx2, b.y + dy2), Point(b.x + dx1, b.y + dy1)};
                dc->Polygon(quad, 4);
            }
        }
        Rect r = BoundsOf(points);
        r.InflateRect(d, d);
        return r;
    });
}

void CFODrawView::DrawTrackingFeedback(DeviceContext* pDC) {
    if (!pDC)
        return;
    switch (m_dragState) {
    case FOToolState::Banding:
    case FOToolState::RectDragging:
        DrawRectBand(m_bandPoint, pDC);
        break;
    case FOToolState::EllipseDragging:
        DrawEllipseBand(m_bandPoint, pDC);
        break;
    case FOToolState::LineDragging:
        DrawArrowLineBand(m_bandPoint, pDC);
        break;
    case FOToolState::PenStroking:
        if (m_points.size() > 1)
            DrawPolylineBand(m_bandPoint, pDC);
        break;
    case FOToolState::PolylineAdding: // its first piece too
        DrawPolylineBand(m_bandPoint, pDC);
        break;
    case FOToolState::BrushStroking:
        if (m_points.size() > 1)
            DrawBrushBand(m_bandPoint, pDC);
        break;
    default: {
        const int saved = pDC->SaveDC();
        OnPrepareDC(pDC);
        m_tracker.DrawActors(pDC);
        pDC->RestoreDC(saved);
        break;
    }
    }
}
