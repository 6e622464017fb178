/*
 * Keeps the page's strokes in a QVector, each with one pressure per point, and a selection as a
 * set of indices into that vector. Indices are positions, so deleting a stroke shifts later
 * strokes down and clears the selection. Hit testing measures the distance from a point to each
 * segment, and bounds grow each point by half the pen width plus one. Drawing maps canvas points
 * to device pixels through the context and scales each segment's pen by the zoom and the mean
 * pressure of its ends.
 */
#include "viewer/CInkStrokes.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

using platform::Point;
using platform::Rect;

namespace {

double DistanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b) {
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    // The projection of p onto ab is clamped to 0..1 so the nearest point stays on the segment. A
    // zero-length segment measures to a. With a=(0,0), b=(10,0), p=(5,3) gives 3, and p=(-4,3)
    // clamps to a, giving 5.
    double t = len2 > 0 ? QPointF::dotProduct(p - a, ab) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF d = p - (a + ab * t);
    return std::hypot(d.x(), d.y());
}

// A canvas point in device pixels of the context (its mapping applied, with fractions kept).
QPointF ToDevice(const platform::DeviceContext* pDC, const QPointF& p) {
    // Two integer points a unit apart give the mapping's scale and offset exactly as the context rounds them.
    Point origin(0, 0);
    Point unit(1024, 1024);
    pDC->LPtoDP(&origin);
    pDC->LPtoDP(&unit);
    // Spanning 1024 units keeps a fractional scale that one unit would round away. If 1024 lands
    // 379 pixels from the origin, the scale is about 0.370.
    const double sx = (unit.x - origin.x) / 1024.0;
    const double sy = (unit.y - origin.y) / 1024.0;
    return QPointF(origin.x + p.x() * sx, origin.y + p.y() * sy);
}

} // namespace

bool CInkStrokes::AddStroke(InkStroke stroke) {
    if (stroke.points.isEmpty() || stroke.points.size() > MaxPoints || m_strokes.size() >= MaxStrokes)
        return false;
    // Resizing pads missing pressures with 1 or drops extra ones, so there is exactly one pressure
    // per point.
    stroke.pressures.resize(stroke.points.size(), 1.0f);
    m_strokes.push_back(std::move(stroke));
    return true;
}

bool CInkStrokes::AppendPoint(int stroke, const QPointF& point, float pressure) {
    // AppendPoint refuses points past MaxPoints, and OnTablet ignores that result, so a long
    // stroke simply stops growing.
    if (stroke < 0 || stroke >= m_strokes.size() || m_strokes[stroke].points.size() >= MaxPoints)
        return false;
    m_strokes[stroke].points.push_back(point);
    m_strokes[stroke].pressures.push_back(std::clamp(pressure, 0.0f, 1.0f));
    return true;
}

void CInkStrokes::OffsetStrokes(const std::set<int>& strokes, const QPointF& offset) {
    for (int i : strokes) {
        if (i < 0 || i >= m_strokes.size())
            continue;
        for (QPointF& p : m_strokes[i].points)
            p += offset;
    }
}

std::set<int> CInkStrokes::HitTestCircle(const QPointF& center, double radius) const {
    std::set<int> hit;
    for (int i = 0; i < m_strokes.size(); ++i) {
        const InkStroke& s = m_strokes[i];
        // With EraseRadius (about 1.134) and width 2, a stroke counts as hit within about 2.134
        // units.
        const double reach = radius + s.width / 2.0;
        for (int k = 0; k < s.points.size(); ++k) {
            const QPointF& a = s.points[k];
            // The last point pairs with itself, so a one-point stroke is tested as a dot.
            const QPointF& b = k + 1 < s.points.size() ? s.points[k + 1] : a;
            if (DistanceToSegment(center, a, b) <= reach) {
                hit.insert(i);
                break;
            }
        }
    }
    return hit;
}

Rect CInkStrokes::GetBounds(const std::set<int>& strokes) const {
    bool bAny = false;
    double l = 0, t = 0, r = 0, b = 0;
    for (int i : strokes) {
        if (i < 0 || i >= m_strokes.size())
            continue;
        const InkStroke& s = m_strokes[i];
        // A point at (10,20) of width 2 gives half 2 and bounds (8,18)-(12,22). floor and ceil
        // round outward.
        const double half = s.width / 2.0 + 1.0;
        for (const QPointF& p : s.points) {
            if (!bAny) {
                l = r = p.x();
                t = b = p.y();
                bAny = true;
            }
            l = std::min(l, p.x() - half), r = std::max(r, p.x() + half);
            t = std::min(t, p.y() - half), b = std::max(b, p.y() + half);
        }
    }
    if (!bAny)
        return Rect();
    return Rect(int(std::floor(l)), int(std::floor(t)), int(std::ceil(r)), int(std::ceil(b)));
}

void CInkStrokes::DeleteStrokes(const std::set<int>& strokes) {
    // Removing in descending order keeps lower indices still to be deleted valid. {1,3} removes 3,
    // then 1.
    for (auto it = strokes.rbegin(); it != strokes.rend(); ++it) {
        if (*it >= 0 && *it < m_strokes.size())
            m_strokes.remove(*it);
    }
    m_selection.clear();
}

void CInkStrokes::DeleteAll() {
    m_strokes.clear();
    m_selection.clear();
}

void CInkStrokes::SetSelection(std::set<int> selection) {
    m_selection.clear();
    // Out-of-range indices are dropped, so the selection only ever names existing strokes.
    for (int i : selection) {
        if (i >= 0 && i < m_strokes.size())
            m_selection.insert(i);
    }
}

void CInkStrokes::SelectAll() {
    m_selection.clear();
    for (int i = 0; i < m_strokes.size(); ++i)
        m_selection.insert(i);
}

void CInkStrokes::Draw(platform::DeviceContext* pDC) const {
    for (const InkStroke& stroke : m_strokes)
        DrawStroke(pDC, stroke);
}

void CInkStrokes::DrawStroke(platform::DeviceContext* pDC, const InkStroke& stroke) {
    QPainter* pPainter = pDC ? pDC->Painter() : nullptr;
    if (!pPainter || stroke.points.isEmpty())
        return;
    Point origin(0, 0);
    Point unit(1024, 0);
    pDC->LPtoDP(&origin);
    pDC->LPtoDP(&unit);
    // The scale is taken from the x axis only, with abs for mirrored mappings.
    const double scale = std::abs(unit.x - origin.x) / 1024.0;
    // The colour's low byte is red, so 0x0000FF draws red.
    const QColor color(stroke.color & 0xFF, (stroke.color >> 8) & 0xFF, (stroke.color >> 16) & 0xFF);
    // Painter state is saved and restored so that other drawing in the same context is unaffected.
    pPainter->save();
    pPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    pPainter->setRenderHint(QPainter::Antialiasing, true);
    QPen pen(color);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    if (stroke.points.size() == 1) {
        pen.setWidthF(std::max(1.0, stroke.width * scale * stroke.pressures.value(0, 1.0f)));
        pPainter->setPen(pen);
        pPainter->drawPoint(ToDevice(pDC, stroke.points[0]));
    }
    for (int k = 0; k + 1 < stroke.points.size(); ++k) {
        // Width 2 at scale 1.5 with end pressures 0.4 and 0.8 gives a pen of 1.8 pixels. Widths
        // below 1 pixel are raised to 1.
        const double pressure = (stroke.pressures.value(k, 1.0f) + stroke.pressures.value(k + 1, 1.0f)) / 2.0;
        pen.setWidthF(std::max(1.0, stroke.width * scale * pressure));
        pPainter->setPen(pen);
        pPainter->drawLine(ToDevice(pDC, stroke.points[k]), ToDevice(pDC, stroke.points[k + 1]));
    }
    pPainter->restore();
}
