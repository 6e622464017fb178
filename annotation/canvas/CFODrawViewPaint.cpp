// The paint buffer, the shape layer, the front image, the selection handles and the repaint requests of the drawing
// view.
//
// Every repaint request becomes a device rectangle that is added to the view's invalid region and redrawn into the
// paint buffer at once (background, then the model's shapes, then the handles), clipped to that rectangle. A paint then
// copies the buffer into the front image for the invalid region only and shows the front image. The buffer is 80
// pixels wider and higher than the client area and covers it at the same device coordinates.
//
// The shapes are not drawn into the buffer on every redraw: they live in a cached layer of the buffer's size
// (premultiplied, transparent where no shape drew). A request for a change of shapes (InvalidateDeviceRect and all
// that reaches it) marks its rectangle of the layer stale; before a rectangle of the buffer is composed, the stale part
// of it is cleared and the shapes meeting it are drawn there. A request for a new background alone
// (InvalidateBackgroundRect) composes without touching the model's shapes: background, the layer over it, then what is
// never cached (tab-order numbers, handles, the tracking feedback over a live picture). Source-over is associative, so
// the composed pixels are those of drawing the shapes on the background. Anything that moves or restyles every shape
// (scrolling, zoom, a new buffer, another model, design or tab-order marks) is seen by comparing the mapping and draw
// state with those the layer was drawn for, and makes all of it stale. A shape that combines its pixels with what lies
// under it other than by source-over cannot be cached: then the shapes are drawn into the buffer directly until a
// change of shapes redraws the whole client area.
#include "annotation/canvas/CFODrawView.h"

#include "annotation/model/CFODataModel.h"
#include "annotation/model/CFOFormProperties.h"
#include "annotation/shapes/CFOStaticShape.h"
#include "annotation/shapes/FOPropertyIds.h"
#include "platform/Region.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <utility>

using platform::DeviceContext;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {
constexpr int kBufferMargin = 80;
constexpr int kLayerTile = 64;   // the squares the layer notes as holding shape pixels or not
constexpr int kBufferRounds = 4; // drawings of the buffer one update makes at most

Rect CoveringLogicalRect(const CFODrawView& view, const Rect& device);

QRect ToQRect(const Rect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}
} // namespace

void CFODrawView::UpdateFrontImageSize() {
    const Size client = GetClientSize();
    if (client.cx <= 0 || client.cy <= 0) {
        m_front = QImage();
        return;
    }
    if (m_front.width() == client.cx && m_front.height() == client.cy)
        return;
    m_front = QImage(client.cx, client.cy, QImage::Format_RGB32);
    m_front.fill(Qt::white);
    m_invalid = QRegion(0, 0, client.cx, client.cy);
    m_frontBehind = QRegion();
}

QImage* CFODrawView::GetFrontImage() {
    CatchUpFrontImage();
    return &m_front;
}

void CFODrawView::DrawBufferOnFront(const QRegion& region) {
    if (region.isEmpty() || m_front.isNull() || !m_currentModel)
        return;
    QPainter painter(&m_front);
    painter.setClipRegion(region);
    DeviceContext dc(&painter, DeviceContext::Technology::Display);
    const int saved = dc.SaveDC();
    OnPrepareDC(&dc);
    OnDrawBody(&dc);
    dc.RestoreDC(saved);
    // Without a live picture the band or outlines of a drag are drawn on the window, between paints. Where the buffer
    // now covers them they are drawn again, so the window keeps showing them whole and the drag's next step, which
    // draws them again to take them away, finds them everywhere.
    if (!m_liveBackground)
        DrawTrackingFeedback(&dc);
}

void CFODrawView::CatchUpFrontImage() {
    CatchUpFrontImage(m_frontBehind);
}

void CFODrawView::CatchUpFrontImage(const QRegion& within) {
    // What waits for a paint is taken from the buffer by that paint.
    const QRegion behind = (m_frontBehind & within) - m_invalid;
    if (behind.isEmpty())
        return;
    m_frontBehind -= behind;
    DrawBufferOnFront(behind);
}

bool CFODrawView::CreatePaintBuffer() {
    if (!m_doubleBuffer || !m_currentModel || !m_buffer.isNull())
        return false;
    Size size = GetClientSize();
    if (size.cx < 1 || size.cy < 1)
        size = m_lastClientSize;
    if (size.cx <= 0 || size.cy <= 0)
        return false;
    m_buffer = QImage(size.cx + kBufferMargin, size.cy + kBufferMargin, QImage::Format_RGB32);
    if (!m_buffer.isNull())
        m_buffer.fill(Qt::black);
    m_layerStale = QRegion(m_buffer.rect());
    m_layerDirect = false;
    return !m_buffer.isNull();
}

void CFODrawView::ReleasePaintBuffer() {
    // The front image takes what was shown from the buffer while there is one.
    CatchUpFrontImage();
    m_buffer = QImage();
    m_shapeLayer = QImage();
}

void CFODrawView::SetShapeLayer(bool bOn) {
    m_layerOn = bOn;
    m_shapeLayer = QImage();
    m_layerStale = QRegion(m_buffer.rect());
    m_layerDirect = false;
}

CFODrawView::ShapeLayerKey CFODrawView::CurrentShapeLayerKey() const {
    DeviceContext dc(static_cast<QImage*>(nullptr));
    OnPrepareDC(&dc);
    ShapeLayerKey key;
    key.viewportOrg = dc.GetViewportOrg();
    key.windowOrg = dc.GetWindowOrg();
    key.viewportExt = dc.GetViewportExt();
    key.windowExt = dc.GetWindowExt();
    key.model = m_currentModel;
    key.design = IsDesignMode();
    key.tabOrderMarks = m_currentModel && m_currentModel->IsTabOrderMarks();
    return key;
}

bool CFODrawView::DrawShapeLayer(const QRect& device) {
    {
        QPainter clear(&m_shapeLayer);
        clear.setCompositionMode(QPainter::CompositionMode_Source);
        clear.fillRect(device, Qt::transparent);
    }
    DeviceContext dc(&m_shapeLayer);
    OnPrepareDC(&dc);
    const Rect rect(device.left(), device.top(), device.left() + device.width(), device.top() + device.height());
    const platform::Region clip = platform::Region::FromRect(rect);
    dc.SelectClipRgn(&clip);
    m_currentModel->Draw(&dc, CoveringLogicalRect(*this, rect));
    const bool combined = dc.CombinedWithDestination();
    NoteLayerInk(device);
    return combined;
}

void CFODrawView::NoteLayerInk(const QRect& drawn) {
    const QRect bounds = drawn & m_shapeLayer.rect();
    if (bounds.isEmpty())
        return;
    const int left = bounds.left() / kLayerTile * kLayerTile;
    const int top = bounds.top() / kLayerTile * kLayerTile;
    for (int y = top; y <= bounds.bottom(); y += kLayerTile) {
        for (int x = left; x <= bounds.right(); x += kLayerTile) {
            const QRect tile = QRect(x, y, kLayerTile, kLayerTile) & m_shapeLayer.rect();
            bool inked = false;
            for (int row = tile.top(); row <= tile.bottom() && !inked; ++row) {
                const auto* line = reinterpret_cast<const QRgb*>(m_shapeLayer.constScanLine(row)) + tile.left();
                for (int i = 0; i < tile.width(); ++i)
                    if (line[i]) {
                        inked = true;
                        break;
                    }
            }
            if (inked)
                m_layerInk += tile;
            else
                m_layerInk -= tile;
        }
    }
}

bool CFODrawView::UpdateShapeLayer(const Rect& device, bool bShapesChanged) {
    if (!m_layerOn)
        return false;
    if (m_shapeLayer.size() != m_buffer.size()) {
        m_shapeLayer = QImage(m_buffer.size(), QImage::Format_ARGB32_Premultiplied);
        if (m_shapeLayer.isNull())
            return false;
        m_shapeLayer.fill(Qt::transparent);
        m_layerInk = QRegion();
        m_layerStale = QRegion(m_shapeLayer.rect());
    }
    const ShapeLayerKey key = CurrentShapeLayerKey();
    if (!(key == m_layerKey)) {
        m_layerKey = key;
        m_layerStale = QRegion(m_shapeLayer.rect());
        m_layerDirect = false;
    }
    const QRect area = ToQRect(device) & m_shapeLayer.rect();
    if (m_layerDirect) {
        // Tried again only when the shapes change under the whole client area.
        const Size client = GetClientSize();
        if (!bShapesChanged || !area.contains(QRect(0, 0, client.cx, client.cy)))
            return false;
        m_layerDirect = false;
    }
    if (bShapesChanged)
        m_layerStale += area;
    const QRegion todo = m_layerStale & area;
    bool combined = false;
    for (const QRect& r : todo)
        combined |= DrawShapeLayer(r);
    m_layerStale -= todo;
    if (combined) {
        m_layerDirect = true;
        m_layerStale = QRegion(m_shapeLayer.rect());
        return false;
    }
    return true;
}

Size CFODrawView::RebuildPaintBuffer(int cx, int cy) {
    if (m_currentModel) {
        ReleasePaintBuffer();
        // A new buffer holds nothing yet: all of it is drawn.
        if (CreatePaintBuffer()) {
            const Size client = GetClientSize();
            m_pendingRect = Rect(0, 0, client.cx, client.cy);
        }
        UpdateBackBuffer();
    }
    return Size(cx, cy);
}

bool CFODrawView::GetUpdateRectWithPending(Rect* pRect) const {
    if (m_invalid.isEmpty())
        return false;
    const QRect b = m_invalid.boundingRect();
    Rect r(b.left(), b.top(), b.left() + b.width(), b.top() + b.height());
    if (!m_pendingRect.IsRectNull()) {
        r = Rect(std::min(r.left, m_pendingRect.left), std::min(r.top, m_pendingRect.top),
                 std::max(r.right, m_pendingRect.right), std::max(r.bottom, m_pendingRect.bottom));
    }
    if (pRect)
        *pRect = r;
    return true;
}

bool CFODrawView::GetRedrawRect(Rect* pRect) const {
    if (!m_drawingRect.IsRectEmpty()) {
        *pRect = m_drawingRect;
        return true;
    }
    Rect r;
    if (!m_pendingRect.IsRectNull()) {
        r = m_pendingRect;
    } else if (!m_invalid.isEmpty()) {
        const QRect b = m_invalid.boundingRect();
        r = Rect(b.left(), b.top(), b.left() + b.width(), b.top() + b.height());
    } else {
        return false;
    }
    r.NormalizeRect();
    const Size client = GetClientSize();
    Rect visible;
    visible.IntersectRect(r, Rect(0, 0, client.cx, client.cy));
    *pRect = visible;
    return true;
}

namespace {
// The logical rectangle that covers a device rectangle, grown by one unit so that the rounding of the conversion
// never leaves a device pixel of it out; the device clip keeps the drawing inside the device rectangle.
Rect CoveringLogicalRect(const CFODrawView& view, const Rect& device) {
    Rect r = view.DeviceToLogicalRect(device);
    r.NormalizeRect();
    r.InflateRect(1, 1);
    return r;
}
} // namespace

void CFODrawView::UpdateBackBuffer() {
    // The buffer is held while it is drawn: a repaint asked for meanwhile (a shape drawn places what it shows over
    // itself, such as an open text box's editor, and that may ask for one) gathers in the pending rectangle and is
    // drawn once this drawing is done. A paint never starts inside a paint. A drawing that keeps asking for itself
    // gets a few rounds here; what it asks for after them waits for the next turn of the event loop.
    for (int round = 0; m_currentModel && m_doubleBuffer && !m_buffer.isNull() && m_bufferHolds == 0; ++round) {
        if (round == kBufferRounds) {
            QueueBufferCatchUp();
            break;
        }
        Rect device;
        if (!GetRedrawRect(&device)) {
            const Size client = GetClientSize();
            device = Rect(0, 0, client.cx, client.cy);
        }
        const bool bShapesChanged = std::exchange(m_shapesChanged, false);
        m_pendingRect = Rect();
        if (!device.IsRectEmpty()) {
            const BufferDrawing drawing(*this, device);
            DrawBackBuffer(device, bShapesChanged);
        }
        if (m_pendingRect.IsRectNull())
            break;
    }
}

void CFODrawView::EndBufferHold() {
    if (--m_bufferHolds > 0 || m_pendingRect.IsRectNull())
        return;
    // A paint while the buffer was held showed it as it was.
    DrawPendingAndShowIt();
}

void CFODrawView::DrawPendingAndShowIt() {
    const Size client = GetClientSize();
    const QRect area = ToQRect(m_pendingRect).normalized() & QRect(0, 0, client.cx, client.cy);
    m_invalid += area;
    viewport()->update(area);
    UpdateBackBuffer();
}

void CFODrawView::QueueBufferCatchUp() {
    if (m_bufferCatchUpQueued)
        return;
    m_bufferCatchUpQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_bufferCatchUpQueued = false;
        if (m_pendingRect.IsRectNull())
            return;
        // A paint may have shown the area from the buffer meanwhile.
        DrawPendingAndShowIt();
    });
}

void CFODrawView::DrawBackBuffer(const Rect& device, bool bShapesChanged) {
    m_composing = UpdateShapeLayer(device, bShapesChanged);
    DeviceContext dc(&m_buffer);
    const int saved = dc.SaveDC();
    OnPrepareDC(&dc);
    const platform::Region clip = platform::Region::FromRect(device);
    dc.SelectClipRgn(&clip);
    // The colour only where the background leaves pixels uncovered: drawn over, a fill is a copy for nothing.
    const QRegion uncovered = QRegion(ToQRect(device)) - ToQRect(OpaqueBackgroundRect());
    for (const QRect& r : uncovered)
        FillBackground(&dc, CoveringLogicalRect(*this, Rect(r.left(), r.top(), r.right() + 1, r.bottom() + 1)));
    DrawContents(&dc);
    m_composing = false;
    dc.RestoreDC(saved);
    // Over a live picture the bands are not drawn on the window: the fresh buffer carries them, drawn once on the
    // pixels just composed (an inverting outline drawn again elsewhere would take itself away there).
    if (m_liveBackground) {
        dc.SelectClipRgn(&clip);
        DrawTrackingFeedback(&dc);
    }
}

void CFODrawView::OnDrawBody(DeviceContext* pDC) {
    if (!m_currentModel || !pDC)
        return;
    if (!m_doubleBuffer || m_buffer.isNull() || pDC->IsPrinting()) {
        DrawContents(pDC);
        return;
    }
    const int saved = pDC->SaveDC();
    pDC->SetMapMode(platform::MM_TEXT);
    pDC->SetViewportOrg(0, 0);
    pDC->SetWindowOrg(0, 0);
    const Size client = GetClientSize();
    pDC->StretchBlt(0, 0, client.cx, client.cy, m_buffer, 0, 0, client.cx, client.cy, platform::SRCCOPY);
    pDC->RestoreDC(saved);
}

void CFODrawView::FillBackground(DeviceContext* pDC, const Rect& rect) {
    platform::COLORREF colour = 0xFFFFFF;
    if (!pDC->IsPrinting() && m_currentModel)
        if (const CFOFormProperties* props = m_currentModel->GetFormProperties())
            colour = props->GetAroundColor();
    pDC->FillSolidRect(rect, colour);
}

void CFODrawView::DrawBackground(DeviceContext* pDC, const Rect& rect) {
    FillBackground(pDC, rect);
    if (m_currentModel)
        m_currentModel->DrawBackground(pDC, rect);
}

void CFODrawView::DrawContents(DeviceContext* pDC) {
    if (!pDC || pDC->IsPrinting() || !m_currentModel)
        return;
    Rect r;
    Rect device;
    const bool clip = GetRedrawRect(&device);
    if (clip) {
        if (device.IsRectEmpty())
            return;
        r = CoveringLogicalRect(*this, device);
    } else {
        pDC->GetClipBox(&r);
    }
    if (r.IsRectEmpty())
        return;
    const int saved = pDC->SaveDC();
    if (clip) {
        const platform::Region region = platform::Region::FromRect(device);
        pDC->SelectClipRgn(&region, platform::RGN_AND);
    }
    DrawBackground(pDC, r);
    if (m_composing && clip && pDC->Image() == &m_buffer) {
        // The layer's pixels of the rectangle over the background, one for one, where shapes drew any.
        QPainter* painter = pDC->Painter();
        painter->save();
        painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        const QRegion inked = m_layerInk.intersected(ToQRect(device));
        for (const QRect& area : inked)
            painter->drawImage(area, m_shapeLayer, area);
        painter->restore();
    } else {
        m_currentModel->Draw(pDC, r);
    }
    if (IsDesignMode() && m_tabOrderMode)
        m_currentModel->DrawTabOrders(pDC, r);
    if (IsDesignMode())
        DrawTrackHandles(pDC, r);
    pDC->RestoreDC(saved);
}

namespace {

// A handle square (x - w, y - h, x + w + 1, y + h + 1), or the padlock sign of a locked shape at the same place.
void DrawHandleMark(DeviceContext* pDC, const Point& p, int w, int h, bool bPadlock) {
    if (bPadlock) {
        pDC->Ellipse(p.x - w, p.y - h, p.x + w + 1, p.y + h + 1);
        pDC->Rectangle(p.x - w - 1, p.y + 1, p.x + w + 2, p.y + 2 * h + 1);
    } else {
        pDC->Rectangle(p.x - w, p.y - h, p.x + w + 1, p.y + h + 1);
    }
}

// The points in device units, drawn in client pixels whatever the mapping.
template <typename Draw> void InDeviceUnits(DeviceContext* pDC, std::vector<Point>& points, Draw draw) {
    pDC->LPtoDP(points.data(), static_cast<int>(points.size()));
    const int saved = pDC->SaveDC();
    pDC->SetMapMode(platform::MM_TEXT);
    pDC->SetWindowOrg(0, 0);
    pDC->SetViewportOrg(0, 0);
    for (const Point& p : points)
        draw(p);
    pDC->RestoreDC(saved);
}

} // namespace

void CFODrawView::DrawTrackHandles(DeviceContext* pDC, const Rect& clip) {
    if (!pDC || pDC->IsPrinting() || m_selection.IsEmpty())
        return;
    const platform::Pen oldPen = pDC->SelectPen(platform::Pen::Create(platform::PS_SOLID, 0, 0));
    const platform::Brush oldBrush = pDC->SelectBrush(m_handleBrush);
    const int w = m_handleHalfSize.cx;
    const int h = m_handleHalfSize.cy;
    Rect area = clip;
    area.NormalizeRect();
    for (CFOCompList::POSITION pos = m_selection.GetHeadPosition(); pos;) {
        CFODrawShape* shape = m_selection.GetNext(pos);
        if (!shape)
            continue;
        Rect bounds = shape->GetBoundRect();
        bounds.NormalizeRect();
        if (bounds.right < area.left || bounds.left > area.right || bounds.bottom < area.top ||
            bounds.top > area.bottom)
            continue;
        const bool locked = GetShapeStyle(shape, FOProp::Locked) != 0;

        // Special points, large; an entry whose logical x is -1 is empty.
        std::vector<Point> special;
        shape->GetSpecialPoints(special);
        std::erase_if(special, [](const Point& p) { return p.x == -1; });
        if (!special.empty()) {
            pDC->SelectBrush(locked ? m_lockBrush : m_handleBrush);
            InDeviceUnits(pDC, special, [&](const Point& p) {
                if (locked)
                    DrawHandleMark(pDC, p, w, h, true);
                else
                    pDC->Rectangle(p.x - 2 * w, p.y - 2 * h, p.x + 2 * w + 1, p.y + 2 * h + 1);
            });
        }

        // Handle points: a line's own points (any shape's while its points are edited), else the eight of the bounds.
        std::vector<Point> points;
        if (HasPointHandles(shape))
            shape->GetTransformedPoints(points);
        else
            shape->GetBoundPoints(points);
        if (GetShapeStyle(shape, FOProp::ProtectResize)) {
            points.clear();
            if (!dynamic_cast<CFOStaticShape*>(shape))
                points.emplace_back((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
        }
        if (points.empty())
            continue;
        if (locked)
            pDC->SelectBrush(m_lockBrush);
        else if (GetShapeStyle(shape, FOProp::AnchorMark))
            pDC->SelectBrush(m_primaryBrush);
        else
            pDC->SelectBrush(m_handleBrush);
        InDeviceUnits(pDC, points, [&](const Point& p) { DrawHandleMark(pDC, p, w, h, locked); });
        pDC->SelectBrush(m_handleBrush);
    }
    pDC->SelectBrush(oldBrush);
    pDC->SelectPen(oldPen);
}

void CFODrawView::InvalidateDeviceRect(const Rect& rect, bool, bool bUpdateNow) {
    if (!m_currentModel)
        return;
    Rect logical = DeviceToLogicalRect(rect);
    logical.NormalizeRect();
    logical.right += 1;
    logical.bottom += 1;
    const Rect device = LogicalToDeviceRect(logical);
    if (PendingWaits())
        m_pendingRect.UnionRect(m_pendingRect, device);
    else
        m_pendingRect = device;
    m_shapesChanged = true;
    const Size client = GetClientSize();
    const QRect area = ToQRect(m_pendingRect) & QRect(0, 0, client.cx, client.cy);
    m_invalid += area;
    viewport()->update(area);
    UpdateBackBuffer();
    if (bUpdateNow)
        viewport()->repaint(area);
}

void CFODrawView::InvalidateBackgroundRect(const Rect& rect) {
    if (!m_currentModel)
        return;
    Rect device = rect;
    device.NormalizeRect();
    const Size client = GetClientSize();
    const QRect window(0, 0, client.cx, client.cy);
    if ((ToQRect(device) & window).isEmpty())
        return;
    if (PendingWaits()) {
        m_pendingRect.UnionRect(m_pendingRect, device); // the shapes' change, if one is pending, stays pending
    } else {
        m_pendingRect = device;
        m_shapesChanged = false;
    }
    // What waited is drawn with it, so the window is told all of it: a paint may have shown the part drawn before.
    const QRect area = ToQRect(m_pendingRect).normalized() & window;
    m_invalid += area;
    viewport()->update(area);
    UpdateBackBuffer();
}

void CFODrawView::InvalidateAll(bool bErase, bool bUpdateNow) {
    if (!m_currentModel)
        return;
    const Size client = GetClientSize();
    InvalidateDeviceRect(Rect(0, 0, client.cx, client.cy), bErase, bUpdateNow);
}

void CFODrawView::RepaintRect(Rect rect) {
    if (rect.right == rect.left && rect.bottom == rect.top)
        return;
    rect.NormalizeRect();
    Rect device = LogicalToDeviceRect(rect);
    device.InflateRect(2, 2);
    InvalidateDeviceRect(device, false, false);
}

void CFODrawView::RepaintShape(CFODrawShape* pShape) {
    if (!pShape)
        return;
    Rect r = pShape->GetBoundRect();
    const int margin = pShape->GetExtraMargin();
    r.InflateRect(margin, margin);
    Rect device = LogicalToDeviceRect(r);
    device.InflateRect(m_handleHalfSize.cx / 2 + 2, m_handleHalfSize.cy / 2 + 2);
    InvalidateDeviceRect(device, false, false);
}

void CFODrawView::RepaintShapes(const CFOCompList* pList) {
    if (!pList || pList->IsEmpty())
        return;
    Rect all;
    for (CFOCompList::POSITION pos = pList->GetHeadPosition(); pos;) {
        auto* shape = static_cast<CFODrawShape*>(pList->GetNext(pos));
        Rect r = shape->GetBoundRect();
        const int margin = shape->GetExtraMargin();
        r.InflateRect(margin, margin);
        all.UnionRect(all, r);
    }
    RepaintWithHandles(all);
}

void CFODrawView::RepaintWithHandles(Rect rect) {
    rect.NormalizeRect();
    Rect grown = rect;
    grown.InflateRect(m_handleHalfSize.cx / 2 + 2, m_handleHalfSize.cy / 2 + 2);
    Rect device = LogicalToDeviceRect(grown);
    device.InflateRect(2, 2);
    // A handle is a square of device pixels whatever the zoom: (x - w .. x + w) on a point of the edge.
    const Rect edge = LogicalToDeviceRect(rect);
    const int w = m_handleHalfSize.cx;
    const int h = m_handleHalfSize.cy;
    device.UnionRect(device, Rect(edge.left - w, edge.top - h, edge.right + w + 1, edge.bottom + h + 1));
    InvalidateDeviceRect(device, false, false);
}

void CFODrawView::paintEvent(QPaintEvent* e) {
    UpdateFrontImageSize();
    if (m_front.isNull())
        return;
    QPainter painter(viewport());
    const QRegion client(m_front.rect());
    if (m_liveBackground && m_currentModel && m_doubleBuffer && !m_buffer.isNull() && !m_invalid.isEmpty()) {
        // A live picture changes the whole page many times a second: the invalid region goes from the buffer to the
        // window in one copy, and the front image takes it from the buffer only when it is needed.
        const QRegion fresh = m_invalid & client;
        const QRegion kept = (e->region() & client) - fresh;
        CatchUpFrontImage(kept);
        m_frontBehind += fresh;
        m_invalid = QRegion();
        for (const QRect& r : fresh & e->region())
            painter.drawImage(r, m_buffer, r);
        for (const QRect& r : kept)
            painter.drawImage(r, m_front, r);
        return;
    }
    // The invalid region is brought up to date from the paint buffer; the rest of the front image (with anything
    // drawn on it outside painting) is shown as it is.
    CatchUpFrontImage();
    if (!m_invalid.isEmpty()) {
        if (m_currentModel)
            DrawBufferOnFront(m_invalid);
        m_frontBehind -= m_invalid;
        m_invalid = QRegion();
    }
    painter.drawImage(e->rect(), m_front, e->rect());
}

// ---- What the shapes use of the view ----

void CFODrawView::InvalidateView(bool bErase) {
    InvalidateAll(bErase, false);
}

void CFODrawView::InvalidateLogicalRect(const Rect& rect, bool bErase) {
    InvalidateDeviceRect(LogicalToDeviceRect(rect), bErase, false);
}
