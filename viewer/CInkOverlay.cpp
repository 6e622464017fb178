/*
 * Turns tablet events on the view's viewport into edits of the page's ink. The event filter hands
 * press, move and release to OnTablet while a mode is set: in Inking a press adds a stroke and
 * later events append points to it, while in Selecting a press picks strokes and later events drag
 * the selection. Client points become canvas units through ToCanvas, and changes are repainted by
 * their canvas bounds through RepaintCanvasRect. The ink is fetched through the callback at each
 * use and may be null, which makes each action do nothing. m_stroke, m_dragging and
 * m_bSelectionBusy carry one pen gesture across events, and SetMode resets them.
 */
#include "viewer/CInkOverlay.h"

#include "annotation/canvas/CFODrawView.h"
#include "viewer/CInkStrokes.h"

#include <QEvent>
#include <QTabletEvent>

#include <cmath>

using platform::Point;
using platform::Rect;

CInkOverlay::CInkOverlay(CFODrawView* pView, std::function<CInkStrokes*()> ink)
    : QObject(pView), m_pView(pView), m_ink(std::move(ink)) {
    // The overlay is a child of the view, so it is destroyed with it, and as a filter it sees
    // viewport events before the view does.
    m_pView->viewport()->installEventFilter(this);
}

CInkOverlay::~CInkOverlay() = default;

// A stroke or drag in progress is dropped so that it cannot carry on into the new mode.
void CInkOverlay::SetMode(Mode mode) {
    m_mode = mode;
    m_stroke = -1;
    m_dragging = false;
    m_bSelectionBusy = false;
    m_pView->m_inkStroking = false;
    ShowPointer();
}

void CInkOverlay::SetMousePointer(MousePointer pointer) {
    m_pointer = pointer;
    ShowPointer();
}

void CInkOverlay::SetMouseIcon(const QCursor& icon) {
    m_icon = icon;
    ShowPointer();
}

void CInkOverlay::ShowPointer() {
    // The default pointer is the view's own cursor, which the view shows itself.
    if (m_mode != Disabled && m_pointer == CustomPointer)
        m_pView->viewport()->setCursor(m_icon);
}

// The default pointer leaves the cursor to the view, so the view is asked to set it again.
void CInkOverlay::OnSelectionMoving() {
    m_bSelectionBusy = true;
    SetMousePointer(DefaultPointer);
    m_pView->OnSetCursor();
}

void CInkOverlay::OnSelectionMoved() {
    m_bSelectionBusy = false;
}

void CInkOverlay::ClearSelection() {
    CInkStrokes* pInk = m_ink ? m_ink() : nullptr;
    if (!pInk || pInk->GetSelection().empty())
        return;
    // Bounds are taken before the selection is emptied, since the bounds of an empty set are empty
    // and would repaint nothing.
    const Rect bounds = pInk->GetBounds(pInk->GetSelection());
    pInk->SetSelection({});
    RepaintCanvasRect(bounds);
}

void CInkOverlay::SetDrawingAttributes(platform::COLORREF color, float width) {
    m_color = color;
    // Non-finite, zero or negative widths fall back to 1.
    m_width = std::isfinite(width) && width > 0 ? width : 1.0f;
}

QPointF CInkOverlay::ToCanvas(const QPointF& client) const {
    // The view's integer conversion at two points gives its scale and offset; fractions of a pixel are kept.
    constexpr int Span = 4096;
    Point points[2] = {Point(0, 0), Point(Span, Span)};
    m_pView->ClientToLogical(points, 2);
    const double sx = double(points[1].x - points[0].x) / Span;
    const double sy = double(points[1].y - points[0].y) / Span;
    // For example, if (0,0) maps to (100,50) and (4096,4096) to (2148,2098), both scales are 0.5,
    // and client (10.5,3) becomes (105.25,51.5).
    return QPointF(points[0].x + client.x() * sx, points[0].y + client.y() * sy);
}

void CInkOverlay::RepaintCanvasRect(Rect rect) {
    if (rect.IsRectEmpty())
        return;
    Rect device = m_pView->LogicalToDeviceRect(rect);
    // The margin is in device pixels, so it covers antialiased edges and rounding at any zoom.
    device.InflateRect(RepaintMargin, RepaintMargin);
    m_pView->InvalidateDeviceRect(device, false, false);
}

void CInkOverlay::EraseInkAt(int x, int y) {
    CInkStrokes* pInk = m_ink ? m_ink() : nullptr;
    if (!pInk)
        return;
    const std::set<int> hit = pInk->HitTestCircle(ToCanvas(QPointF(x, y)), EraseRadius);
    if (hit.empty())
        return;
    // Bounds are taken before deleting, because deletion shifts the indices of later strokes.
    const Rect bounds = pInk->GetBounds(hit);
    pInk->DeleteStrokes(hit);
    RepaintCanvasRect(bounds);
}

void CInkOverlay::DeleteSelection() {
    CInkStrokes* pInk = m_ink ? m_ink() : nullptr;
    if (!pInk || pInk->GetSelection().empty())
        return;
    // The selection is copied before it is used, because DeleteStrokes empties it.
    const std::set<int> selection = pInk->GetSelection();
    const Rect bounds = pInk->GetBounds(selection);
    pInk->DeleteStrokes(selection);
    RepaintCanvasRect(bounds);
}

void CInkOverlay::SelectAll() {
    if (CInkStrokes* pInk = m_ink ? m_ink() : nullptr)
        pInk->SelectAll();
}

bool CInkOverlay::eventFilter(QObject* pWatched, QEvent* pEvent) {
    // Only the viewport's events count, and only while a mode is set. Everything else goes to the
    // base filter and reaches the view.
    if (pWatched == m_pView->viewport() && m_mode != Disabled) {
        switch (pEvent->type()) {
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
            return OnTablet(pEvent);
        default:
            break;
        }
    }
    return QObject::eventFilter(pWatched, pEvent);
}

bool CInkOverlay::OnTablet(QEvent* pEvent) {
    // The cast holds because eventFilter calls this only for the three tablet event types.
    auto* pTablet = static_cast<QTabletEvent*>(pEvent);
    CInkStrokes* pInk = m_ink ? m_ink() : nullptr;
    // With no ink, false lets the view receive the event.
    if (!pInk)
        return false;
    const QPointF canvas = ToCanvas(pTablet->position());
    const float pressure = std::isfinite(pTablet->pressure()) ? float(pTablet->pressure()) : 1.0f;
    // Once accepted, Qt does not synthesize a mouse event from this tablet event.
    pTablet->accept();

    if (m_mode == Inking) {
        if (pEvent->type() == QEvent::TabletPress) {
            InkStroke stroke;
            stroke.points = {canvas};
            stroke.pressures = {pressure};
            stroke.color = m_color;
            stroke.width = m_width;
            // A new stroke is the last in the list. If it is refused (a full page), -1 makes the
            // following moves be ignored until the next press.
            m_stroke = pInk->AddStroke(std::move(stroke)) ? pInk->GetCount() - 1 : -1;
            m_pView->m_inkStroking = m_stroke >= 0;
        } else if (m_stroke >= 0 && m_stroke < pInk->GetCount()) {
            pInk->AppendPoint(m_stroke, canvas, pressure);
            if (pEvent->type() == QEvent::TabletRelease) {
                m_pView->m_inkStroking = false;
            }
        }
        if (m_stroke >= 0 && m_stroke < pInk->GetCount())
            RepaintCanvasRect(pInk->GetBounds({m_stroke}));
        if (pEvent->type() == QEvent::TabletRelease)
            m_stroke = -1;
        return true;
    }

    // Selecting: the pen picks the strokes under it, and dragging moves the selection.
    if (pEvent->type() == QEvent::TabletPress) {
        // Picking reaches 2 canvas units further than the eraser.
        std::set<int> hit = pInk->HitTestCircle(canvas, EraseRadius + 2);
        if (!hit.empty()) {
            // A press on an already selected stroke keeps the whole selection so that it can be
            // dragged, checking only the lowest hit index. With selection {2,5}, hit {5,7} keeps
            // {2,5}, while hit {1,5} selects {1,5}.
            const bool bKeep = !pInk->GetSelection().empty() && pInk->GetSelection().count(*hit.begin()) != 0;
            if (!bKeep)
                pInk->SetSelection(std::move(hit));
            m_dragging = true;
            m_dragLast = canvas;
        } else {
            pInk->SetSelection({});
        }
    } else if (m_dragging) {
        // Busy starts with the first move, not the press, so a tap that only selects never changes
        // the pointer.
        if (!m_bSelectionBusy && pEvent->type() == QEvent::TabletMove)
            OnSelectionMoving();
        const Rect before = pInk->GetBounds(pInk->GetSelection());
        // The offset is the change since the last event, so the steps add up to the whole drag.
        pInk->OffsetStrokes(pInk->GetSelection(), canvas - m_dragLast);
        m_dragLast = canvas;
        // Both the old and the new bounds are repainted so that no copy is left behind.
        RepaintCanvasRect(before);
        RepaintCanvasRect(pInk->GetBounds(pInk->GetSelection()));
        if (pEvent->type() == QEvent::TabletRelease) {
            m_dragging = false;
            OnSelectionMoved();
        }
    }
    return true;
}
