/*
 * Marks the capture area with a frameless, always-on-top window that spans the monitor rectangle
 * given to Create, paints itself entirely in FrameColor and is cut by a mask to corner brackets
 * (editing) or a 4-pixel frame (outline). Place derives the area, its window-relative client
 * rectangle, the mask and, when editing, the four corner squares; the mouse handlers hit-test
 * those squares to move or resize the area and report it to the host. Create must come before
 * Place, since Place reads the window's origin.
 */
#include "controller/CAreaSelector.h"

#include "controller/CPresentingHost.h"
#include "shared/CCaptureTarget.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

using platform::Point;
using platform::Rect;

CAreaSelector::CAreaSelector(Mode mode, CPresentingHost* host)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus |
                           (mode == Outline ? Qt::WindowTransparentForInput : Qt::Widget)),
      m_mode(mode), m_pHost(host) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::ArrowCursor);
    setMouseTracking(true);
}

void CAreaSelector::Create(const Rect& rect) {
    m_monitor = rect;
    // Clamped to 1 so an empty monitor rectangle still gives a valid geometry.
    setGeometry(rect.left, rect.top, std::max(1, rect.Width()), std::max(1, rect.Height()));
    m_bCreated = true;
}

void CAreaSelector::Destroy() {
    hide();
    m_bCreated = false;
    m_bMoving = m_bResizing = false;
}

// The box grows 8 pixels on each side; removing the inner hole leaves an 8-pixel ring, and the two
// cut bands leave only its four corners as L-shaped brackets. The band sizes are clamped at zero,
// so a span of 35 or less keeps that side of the ring whole.
QRegion CAreaSelector::BracketRegion(int W, int H) {
    QRegion region(0, 0, W + 16, H + 16);
    region -= QRegion(8, 8, W + 1, H + 1);
    region -= QRegion(0, 24, W + 16, std::max(0, H - 11 - 24));
    region -= QRegion(24, 0, std::max(0, W - 11 - 24), H + 16);
    return region;
}

QRegion CAreaSelector::OutlineRegion(int w, int h) {
    // Sides of 8 or less get no hole, leaving a filled rectangle.
    QRegion region(0, 0, w, h);
    if (w > 8 && h > 8)
        region -= QRegion(4, 4, w - 8, h - 8);
    return region;
}

void CAreaSelector::Place(int x, int y, int w, int h) {
    const QPoint origin = geometry().topLeft();
    QRegion region;
    if (m_mode == Editing) {
        // Example: x=100, y=50, w=200, h=100, origin (0,0) gives area (100,50,299,149), W=199,
        // H=99; the top-right square becomes (299,42,307,50), on the bracket's outer corner.
        m_area = Rect(x, y, x + w - 1, y + h - 1);
        const int W = m_area.right - m_area.left;
        const int H = m_area.bottom - m_area.top;
        m_client = Rect(x - origin.x(), y - origin.y(), x - origin.x() + W, y - origin.y() + H);
        region = BracketRegion(W, H).translated(x - 8 - origin.x(), y - 8 - origin.y());
        const Rect squares[4] = {Rect(0, 0, 8, 8), Rect(W + 8, 0, W + 16, 8), Rect(W + 8, H + 8, W + 16, H + 16),
                                 Rect(0, H + 8, 8, H + 16)};
        for (int i = 0; i < 4; ++i) {
            m_corners[size_t(i)] = squares[i];
            m_corners[size_t(i)].OffsetRect(x - 8, y - 8);
        }
    } else {
        m_area = Rect(x, y, x + w, y + h);
        m_client = Rect(x - origin.x(), y - origin.y(), x - origin.x() + w, y - origin.y() + h);
        region = OutlineRegion(w, h).translated(m_client.left, m_client.top);
    }
    setMask(region);
    update();
    // Every editing Place reports the area, so each accepted drag step reaches the host at once.
    if (m_mode == Editing && m_pHost)
        m_pHost->ApplyArea(m_area);
}

void CAreaSelector::PlaceAndDraw(int left, int top, int right, int bottom) {
    // The +1 turns inclusive edges back into the width and height that editing's Place expects.
    Place(left, top, right - left + 1, bottom - top + 1);
    Draw();
}

void CAreaSelector::Draw() {
    if (!m_client.IsRectEmpty())
        repaint();
}

void CAreaSelector::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The mask limits what shows of the frame colour.
    painter.fillRect(rect(), platform::ToQColor(FrameColor));
}

int CAreaSelector::CornerAt(const Point& p) const {
    // Returns the first square holding the point, or -1 when none does.
    for (int i = 0; i < 4; ++i)
        if (m_corners[size_t(i)].PtInRect(p))
            return i;
    return -1;
}

bool CAreaSelector::InsideMonitor(const Rect& area) const {
    Rect monitor;
    // Prefers the capture target's source monitor and falls back to the rectangle from Create when
    // that is empty; only the top-left and bottom-right corners are tested.
    CCaptureTarget::Instance().GetSourceMonitorRect(monitor);
    if (monitor.IsRectEmpty())
        monitor = m_monitor;
    return monitor.PtInRect(Point(area.left, area.top)) && monitor.PtInRect(Point(area.right, area.bottom));
}

void CAreaSelector::UpdateCursor(const QPoint& screenPos) {
    const int corner = CornerAt(Point(screenPos.x(), screenPos.y()));
    if (corner == 0 || corner == 2)
        setCursor(Qt::SizeFDiagCursor);
    else if (corner == 1 || corner == 3)
        setCursor(Qt::SizeBDiagCursor);
    else
        setCursor(Qt::SizeAllCursor);
}

void CAreaSelector::mousePressEvent(QMouseEvent* event) {
    if (m_mode != Editing || event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->globalPosition().toPoint();
    m_last = Point(pos.x(), pos.y());
    // A press on a corner square starts a resize, anywhere else a move; the resize step finds its
    // corner again from m_last.
    m_nCorner = CornerAt(m_last);
    m_bResizing = m_nCorner >= 0;
    m_bMoving = !m_bResizing;
    UpdateCursor(pos);
}

void CAreaSelector::mouseMoveEvent(QMouseEvent* event) {
    if (m_mode != Editing)
        return;
    const QPoint pos = event->globalPosition().toPoint();
    if (!(event->buttons() & Qt::LeftButton) || (!m_bMoving && !m_bResizing)) {
        UpdateCursor(pos);
        return;
    }
    const Point now(pos.x(), pos.y());
    if (now == m_last)
        return;
    const int dx = now.x - m_last.x;
    const int dy = now.y - m_last.y;
    Rect area = m_area;
    bool accepted = false;
    if (m_bMoving) {
        area.OffsetRect(dx, dy);
        accepted = InsideMonitor(area);
    } else {
        // Place moves the squares with each accepted step and m_last follows the cursor, so m_last
        // stays on the dragged corner; dragging corner 2 by (5,3) widens the area by 5 and
        // heightens it by 3.
        switch (CornerAt(m_last)) {
        case 0: area.left += dx; area.top += dy; break;
        case 1: area.top += dy; area.right += dx; break;
        case 2: area.right += dx; area.bottom += dy; break;
        case 3: area.bottom += dy; area.left += dx; break;
        default: break;
        }
        // With inclusive edges, a span over 30 means the width and height are each at least 32
        // pixels.
        accepted = area.right - area.left > kMinSpan && area.bottom - area.top > kMinSpan && InsideMonitor(area);
    }
    if (accepted) {
        PlaceAndDraw(area.left, area.top, area.right, area.bottom);
        m_last = now;
    } else {
        // A refused step leaves the area as it was and warps the cursor back to the last accepted
        // point.
        QCursor::setPos(m_last.x, m_last.y);
    }
}

void CAreaSelector::mouseReleaseEvent(QMouseEvent* event) {
    if (m_mode != Editing || event->button() != Qt::LeftButton)
        return;
    // Release reports the final area once more before the drag flags are cleared.
    if ((m_bMoving || m_bResizing) && m_pHost)
        m_pHost->ApplyArea(m_area);
    m_bMoving = m_bResizing = false;
}
