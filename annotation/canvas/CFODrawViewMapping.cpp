// Mapping, scroll sizes, zoom, scrolling and auto-pan of the drawing view.
//
// The scroll position is the device position of the two Qt scroll bars (on a centred axis, the negative centring
// offset), so that client point + scroll position is the canvas pixel under the point. The bars' ranges are the zoomed
// canvas size minus the client size; Qt shows a bar while its range is not empty.
#include "annotation/canvas/CFODrawView.h"

#include "annotation/canvas/CFOWndDC.h"
#include "annotation/canvas/FOToolStates.h"
#include "annotation/model/CFODataModel.h"

#include <QCursor>
#include <QScrollBar>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>
#include <limits>

using platform::DeviceContext;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

int TruncToInt(double v) {
    if (!(v == v))
        return 0;
    return static_cast<int>(
        std::clamp(std::trunc(v), double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

// The truncation of a zoomed size or scroll position that exact figures make a whole number: 1,024 / 300 times 300
// gives 1,023.9999999999999 in doubles, and a step in and out again (x 1.25, / 1.25) can leave the scale a unit of
// the last place off. A value within such noise of a whole number counts as that number (so a zoom in and out gives
// the page back at the size it had); any other value is truncated toward zero.
int TruncZoomed(double v) {
    const double whole = std::round(v);
    return TruncToInt(std::abs(v - whole) <= std::abs(v) * 1e-12 ? whole : v);
}

// An extent of the mapping: never 0 (the context refuses a zero extent). A canvas zoomed below a pixel still maps
// to one.
int Extent(int size) {
    return std::max(1, size);
}

// Whether the view may scroll on that axis: a bar that is allowed and has a range.
bool BarUsable(const QScrollBar* bar, Qt::ScrollBarPolicy policy) {
    return policy != Qt::ScrollBarAlwaysOff && bar->isEnabled() && bar->maximum() > bar->minimum();
}

} // namespace

// ---- Scroll sizes ----

void CFODrawView::SetScrollSizes(int, const Size& total, const Size& page, const Size& line) {
    m_mapMode = platform::MM_ANISOTROPIC;
    const Size t = (total.cx == 0 && total.cy == 0) ? Size(1, 1) : total;
    m_totalLog = t;
    m_totalDev = t;
    m_baseSize = t;
    m_pageSizeLog = page;
    m_lineSizeLog = line;
    if (!(t == Size(1, 1))) {
        UpdateBarSizes();
        OnScrollSizesChanged();
    }
}

void CFODrawView::UpdateBarSizes() {
    m_pageDev = Size(m_pageSizeLog.cx, std::abs(m_pageSizeLog.cy));
    m_lineDev = Size(m_lineSizeLog.cx, std::abs(m_lineSizeLog.cy));
    if (m_totalDev.cx < 0 || m_totalDev.cy < 0)
        return;
    if (m_pageDev.cx == 0)
        m_pageDev.cx = m_totalDev.cx / 10;
    if (m_pageDev.cy == 0)
        m_pageDev.cy = m_totalDev.cy / 10;
    if (m_lineDev.cx == 0)
        m_lineDev.cx = m_pageDev.cx / 10;
    if (m_lineDev.cy == 0)
        m_lineDev.cy = m_pageDev.cy / 10;

    const Size client = GetClientSize();
    ++m_ownScroll;
    horizontalScrollBar()->setRange(0, std::max(0, m_totalDev.cx - client.cx));
    horizontalScrollBar()->setPageStep(std::max(1, m_pageDev.cx));
    horizontalScrollBar()->setSingleStep(std::max(1, m_lineDev.cx));
    verticalScrollBar()->setRange(0, std::max(0, m_totalDev.cy - client.cy));
    verticalScrollBar()->setPageStep(std::max(1, m_pageDev.cy));
    verticalScrollBar()->setSingleStep(std::max(1, m_lineDev.cy));
    --m_ownScroll;
}

void CFODrawView::ApplyScale() {
    m_totalDev = Size(TruncZoomed(m_baseSize.cx * m_zoomScale), TruncZoomed(m_baseSize.cy * m_zoomScale));
    UpdateBarSizes();
    OnScrollSizesChanged();
}

void CFODrawView::UpdateScrollSizesFromModel() {
    const Rect form = GetFormRect();
    SetScrollSizes(platform::MM_ANISOTROPIC, Size(form.Width(), form.Height()), GetClientSize(), Size(10, 10));
    InvalidateAll(false, false);
}

void CFODrawView::OnScrollSizesChanged() {}

Size CFODrawView::GetClientSize() const {
    return Size(viewport()->width(), viewport()->height());
}

Size CFODrawView::GetTrueClientSize() const {
    Size s = GetClientSize();
    if (verticalScrollBar()->isVisible())
        s.cx += verticalScrollBar()->width();
    if (horizontalScrollBar()->isVisible())
        s.cy += horizontalScrollBar()->height();
    return s;
}

// ---- Mapping ----

void CFODrawView::OnPrepareDC(DeviceContext* pDC) const {
    if (!pDC)
        return;
    pDC->SetMapMode(m_mapMode);
    const Point bar = GetBarPosition();
    const Size client = GetClientSize();
    Point origin(-bar.x, -bar.y);
    if (m_center && m_totalDev.cx < client.cx)
        origin.x = (client.cx - m_totalDev.cx) / 2;
    if (m_center && m_totalDev.cy < client.cy)
        origin.y = (client.cy - m_totalDev.cy) / 2;
    pDC->SetViewportOrg(origin.x, origin.y);
    pDC->SetWindowOrg(0, 0);
    // The canvas maps onto the total device size, the size the scroll ranges and the centring above are computed
    // from: the far corner of the canvas is the far end of the scroll range. An extent of the canvas divided by the
    // scale and rounded would paint it at another size than that (a 40 x 40 canvas fitted to 1,080 rows at 1,600).
    pDC->SetWindowExt(Extent(m_totalLog.cx), Extent(m_totalLog.cy));
    Size viewportExt(Extent(m_totalDev.cx), Extent(m_totalDev.cy));
    MatchDeviceResolution(pDC, viewportExt);
    pDC->SetViewportExt(viewportExt.cx, viewportExt.cy);
}

bool CFODrawView::MatchDeviceResolution(DeviceContext*, Size&) const {
    return false; // screen against screen: the extents stay
}

// ---- Scroll positions ----

Point CFODrawView::GetBarPosition() const {
    return Point(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

Point CFODrawView::GetScrollPosition() const {
    Point p = GetBarPosition();
    const Size client = GetClientSize();
    if (m_center && m_totalDev.cx < client.cx)
        p.x = -((client.cx - m_totalDev.cx) / 2);
    if (m_center && m_totalDev.cy < client.cy)
        p.y = -((client.cy - m_totalDev.cy) / 2);
    return p;
}

void CFODrawView::SetBarPositions(const Point& position) {
    ++m_ownScroll;
    horizontalScrollBar()->setValue(position.x);
    verticalScrollBar()->setValue(position.y);
    --m_ownScroll;
}

void CFODrawView::AdjustScrollPosition(Point& position) const {
    if ((m_currentModel && m_currentModel->IsFormMode()) || !m_center)
        return;
    const Size client = GetClientSize();
    if (int64_t(client.cx) + FOZoom::CentringTolerance >= m_totalDev.cx)
        position.x = 0;
    if (int64_t(client.cy) + FOZoom::CentringTolerance >= m_totalDev.cy)
        position.y = 0;
}

void CFODrawView::ScrollToDevicePosition(const Point& position, bool bUpdateNow) {
    SetBarPositions(position);
    InvalidateAll(false, bUpdateNow);
}

bool CFODrawView::OnScrollBy(const Size& delta, bool bDoScroll) {
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    const Point current = GetBarPosition();
    Point next = current;
    if (delta.cx != 0 && BarUsable(h, horizontalScrollBarPolicy()))
        next.x = static_cast<int>(std::clamp<int64_t>(int64_t(current.x) + delta.cx, 0, h->maximum()));
    if (delta.cy != 0 && BarUsable(v, verticalScrollBarPolicy()))
        next.y = static_cast<int>(std::clamp<int64_t>(int64_t(current.y) + delta.cy, 0, v->maximum()));
    if (next == current)
        return false;
    if (!bDoScroll)
        return true;
    // Set as a scroll-bar move: scrollContentsBy repaints.
    h->setValue(next.x);
    v->setValue(next.y);
    return true;
}

void CFODrawView::scrollContentsBy(int, int) {
    // The pixels never move: a scroll-bar move repaints the view from the paint buffer.
    if (m_ownScroll)
        return;
    if (m_editShape)
        EndTextEdit(0, 0, 0);
    const Size client = GetClientSize();
    InvalidateDeviceRect(Rect(0, 0, client.cx, client.cy), true, false);
}

void CFODrawView::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    const Size client = GetClientSize();
    OnSize(client.cx, client.cy);
}

void CFODrawView::OnSize(int cx, int cy) {
    if (m_editShape)
        EndTextEdit(0, 0, 0);
    m_lastClientSize = Size(cx, cy);
    UpdateFrontImageSize();
    RebuildPaintBuffer(cx, cy);
    UpdateBarSizes();
    SetBarPositions(GetBarPosition());
    InvalidateAll(false, false);
}

// ---- Zoom ----

double CFODrawView::ClampScale(double s) const {
    return std::clamp(s, FOZoom::Min, FOZoom::Max);
}

Point CFODrawView::GetPointerPosition() const {
    const QPoint p = viewport()->mapFromGlobal(QCursor::pos());
    return Point(p.x(), p.y());
}

void CFODrawView::ZoomIn() {
    ZoomToScale(m_zoomScale * FOZoom::Step, true);
}

void CFODrawView::ZoomOut() {
    ZoomToScale(m_zoomScale / FOZoom::Step, true);
}

void CFODrawView::ZoomTo(double dPercent, bool bKeepPointer) {
    ZoomToScale(dPercent / 100.0, bKeepPointer);
}

void CFODrawView::ZoomToScale(double dScale, bool bKeepPointer) {
    EndTextEdit(0, 0, 0);
    if (std::isnan(dScale))
        return;
    const double scale = ClampScale(dScale);
    const Point pointer = GetPointerPosition();
    const Point scroll = GetScrollPosition();
    const double old = m_zoomScale;
    const double ax = (double(pointer.x) + scroll.x) / old;
    const double ay = (double(pointer.y) + scroll.y) / old;

    // A drag's band and outlines are drawn for the mapping they began in: the zoom ends the drag as a cancel does.
    if (scale != old)
        EndGesture();
    m_zoomScale = scale;
    ApplyScale();
    Point next = scroll;
    if (bKeepPointer)
        next = Point(TruncZoomed(ax * scale - pointer.x), TruncZoomed(ay * scale - pointer.y));
    AdjustScrollPosition(next);
    ScrollToDevicePosition(next, false);
    OnZoomChanged(2);
}

void CFODrawView::ZoomToFitPage() {
    EndTextEdit(0, 0, 0);
    const Size client = GetTrueClientSize();
    // Nothing to fit into (a hidden or minimised frame): the scale stays.
    if (client.cx <= 0 || client.cy <= 0)
        return;
    Size device = client;
    const double d = double(std::max(1, m_totalLog.cx)) / std::max(1, m_totalLog.cy);
    const double c = double(client.cx) / client.cy;
    // The fit is not held within the zoom steps' limits. A page that fits into less than a pixel keeps one: a scale
    // of 0 has no mapping, and the zoom steps and the paste's centring divide by the scale.
    if (c < d)
        device.cy = std::max(1, TruncToInt(client.cx / d));
    else if (c > d)
        device.cx = std::max(1, TruncToInt(client.cy * d));
    const double scale = double(device.cx) / std::max(1, m_baseSize.cx);
    if (scale != m_zoomScale)
        EndGesture();
    m_totalDev = device;
    m_zoomScale = scale;
    ApplyScale();
    OnZoomChanged(1);
    InvalidateAll(false, false);
}

void CFODrawView::OnZoomChanged(int) {}

// ---- Zoom commands ----

void CFODrawView::OnZoom100() {
    ZoomTo(100, true);
}
void CFODrawView::OnZoomOut() {
    ZoomOut();
}
void CFODrawView::OnZoomIn() {
    ZoomIn();
}
void CFODrawView::OnZoomWholePage() {
    ZoomToFitPage();
}

void CFODrawView::OnUpdateZoom100(CFOCmdUI& ui) const {
    ui.SetCheck(TruncToInt(m_zoomScale * 100) == 100);
}

void CFODrawView::OnUpdateZoomOut(CFOCmdUI& ui) const {
    const double s = m_zoomScale / FOZoom::Step;
    ui.Enable(s >= FOZoom::Min && s <= FOZoom::Max);
}

void CFODrawView::OnUpdateZoomIn(CFOCmdUI& ui) const {
    const double s = m_zoomScale * FOZoom::Step;
    ui.Enable(s >= FOZoom::Min && s <= FOZoom::Max);
}

// ---- Auto-pan and timers ----

bool CFODrawView::AutoScrollStep(const Point& point, Size& step) {
    step = Size(0, 0);
    const Size client = GetClientSize();
    const Rect rc(0, 0, client.cx, client.cy);
    if (!rc.PtInRect(point))
        return false;
    if (point.x <= rc.left + FOZoom::AutoPanMargin)
        step.cx = -FOZoom::AutoPanStep;
    else if (point.x >= rc.right - FOZoom::AutoPanMargin)
        step.cx = FOZoom::AutoPanStep;
    if (point.y <= rc.top + FOZoom::AutoPanMargin)
        step.cy = -FOZoom::AutoPanStep;
    else if (point.y >= rc.bottom - FOZoom::AutoPanMargin)
        step.cy = FOZoom::AutoPanStep;
    if (step.cx == 0 && step.cy == 0)
        return false;
    const Point before = GetScrollPosition();
    Point next(TruncToInt(before.x + step.cx * m_zoomScale), TruncToInt(before.y + step.cy * m_zoomScale));
    AdjustScrollPosition(next);
    ScrollToDevicePosition(next, true);
    return !(GetScrollPosition() == before);
}

void CFODrawView::OnTimer(int nId) {
    // One tick at a time, process-wide (the system has one view).
    static bool s_busy = false;
    if (s_busy)
        return;
    s_busy = true;
    if (nId == FOTimerId::AutoPan) {
        Size step;
        // The offset grows by what the view scrolled, in canvas units: the canvas point under the pointer after the
        // tick less the one before. Near the end of a range the view scrolls less than a step, or nothing; a drag
        // released after any number of ticks then lands under the pointer.
        const Point before = DeviceToLogical(m_lastMousePoint);
        if (AutoScrollStep(m_lastMousePoint, step)) {
            {
                CFOWndDC dc(this, true);
                EraseTracking(&dc);
            }
            const Point after = DeviceToLogical(m_lastMousePoint);
            m_pressPoint = LogicalToDevice(m_pressLogical);
            m_trackOffset.Offset(after.x - before.x, after.y - before.y);
            // A resize takes its factors from the canvas point now under the pointer, as its next tracking step
            // would; the outlines come back with that step.
            if (m_dragState == FOToolState::Resizing)
                ResizeScaleAt(m_lastMousePoint, m_resizeFlags);
            InvalidateAll(true, false);
        }
    }
    s_busy = false;
}

void CFODrawView::timerEvent(QTimerEvent* e) {
    if (const std::optional<int> id = m_timers.Find(e->timerId()))
        OnTimer(*id);
    else
        QAbstractScrollArea::timerEvent(e);
}
