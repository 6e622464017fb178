// The paint buffer, the front image and the repaint requests of the drawing view.
//
// Every repaint request becomes a device rectangle that is added to the view's invalid region and redrawn into the
// paint buffer at once (background, then the model's shapes, then the handles); a paint then copies the buffer into
// the front image for the invalid region only and shows the front image. The buffer is 80 pixels wider and higher
// than the client area and covers it at the same device coordinates.
#include "annotation/canvas/CFODrawView.h"

#include "annotation/model/CFODataModel.h"
#include "annotation/model/CFOFormProperties.h"

#include <QPaintEvent>
#include <QPainter>

using platform::DeviceContext;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {
constexpr int kBufferMargin = 80;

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
    return !m_buffer.isNull();
}

void CFODrawView::ReleasePaintBuffer() {
    m_buffer = QImage();
}

Size CFODrawView::RebuildPaintBuffer(int cx, int cy) {
    if (m_currentModel) {
        ReleasePaintBuffer();
        CreatePaintBuffer();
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

void CFODrawView::UpdateBackBuffer() {
    if (!m_currentModel || !m_doubleBuffer || m_buffer.isNull())
        return;
    Rect r;
    if (!GetUpdateRectWithPending(&r)) {
        const Size client = GetClientSize();
        r = Rect(0, 0, client.cx, client.cy);
    }
    r = DeviceToLogicalRect(r);
    r.NormalizeRect();
    {
        DeviceContext dc(&m_buffer);
        const int saved = dc.SaveDC();
        OnPrepareDC(&dc);
        FillBackground(&dc, r);
        DrawContents(&dc);
        dc.RestoreDC(saved);
    }
    m_pendingRect = Rect();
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
    const bool clip = GetUpdateRectWithPending(&r);
    if (clip) {
        r.NormalizeRect();
        r = DeviceToLogicalRect(r);
        r.NormalizeRect();
    } else {
        pDC->GetClipBox(&r);
    }
    if (r.IsRectEmpty())
        return;
    const int saved = pDC->SaveDC();
    if (clip)
        pDC->IntersectClipRect(r);
    DrawBackground(pDC, r);
    m_currentModel->Draw(pDC, r);
    if (IsDesignMode() && m_tabOrderMode)
        m_currentModel->DrawTabOrders(pDC, r);
    if (IsDesignMode())
        DrawTrackHandles(pDC, r);
    pDC->RestoreDC(saved);
}

void CFODrawView::DrawTrackHandles(DeviceContext*, const Rect&) {}

void CFODrawView::InvalidateDeviceRect(const Rect& rect, bool, bool bUpdateNow) {
    if (!m_currentModel)
        return;
    Rect logical = DeviceToLogicalRect(rect);
    logical.NormalizeRect();
    logical.right += 1;
    logical.bottom += 1;
    m_pendingRect = LogicalToDeviceRect(logical);
    const Size client = GetClientSize();
    const QRect area = ToQRect(m_pendingRect) & QRect(0, 0, client.cx, client.cy);
    m_invalid += area;
    viewport()->update(area);
    UpdateBackBuffer();
    if (bUpdateNow)
        viewport()->repaint(area);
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
    all.InflateRect(m_handleHalfSize.cx / 2 + 2, m_handleHalfSize.cy / 2 + 2);
    RepaintRect(all);
}

void CFODrawView::paintEvent(QPaintEvent* e) {
    UpdateFrontImageSize();
    if (m_front.isNull())
        return;
    // The invalid region is brought up to date from the paint buffer; the rest of the front image (with anything
    // drawn on it outside painting) is shown as it is.
    if (!m_invalid.isEmpty()) {
        if (m_currentModel) {
            QPainter painter(&m_front);
            painter.setClipRegion(m_invalid);
            DeviceContext dc(&painter, DeviceContext::Technology::Display);
            OnPrepareDC(&dc);
            OnDrawBody(&dc);
        }
        m_invalid = QRegion();
    }
    QPainter painter(viewport());
    painter.drawImage(e->rect(), m_front, e->rect());
}

// ---- What the shapes use of the view ----

void CFODrawView::InvalidateView(bool bErase) {
    InvalidateAll(bErase, false);
}

void CFODrawView::InvalidateLogicalRect(const Rect& rect, bool bErase) {
    InvalidateDeviceRect(LogicalToDeviceRect(rect), bErase, false);
}
