/*
 * Binds the context to the view's front image, or to a shared scratch image, and on destruction
 * asks the viewport to repaint the whole window or only the union given to LimitUpdate.
 */
#include "annotation/canvas/CFOWndDC.h"

#include "annotation/canvas/CFODrawView.h"

#include <algorithm>

QImage* CFOWndDC::Target(CFODrawView* pView) {
    QImage* front = pView ? pView->GetFrontImage() : nullptr;
    if (front && !front->isNull())
        return front;
    // Made once and never freed; every context without a front image shares it.
    static QImage* s_scratch = new QImage(1, 1, QImage::Format_RGB32);
    return s_scratch;
}

CFOWndDC::CFOWndDC(CFODrawView* pView, bool bPrepare) : platform::DeviceContext(Target(pView)), m_pView(pView) {
    if (pView && bPrepare)
        pView->OnPrepareDC(this);
}

CFOWndDC::~CFOWndDC() {
    if (!m_pView)
        return;
    if (m_update.IsRectEmpty())
        m_pView->viewport()->update();
    else
        m_pView->viewport()->update(m_update.left, m_update.top, m_update.Width(), m_update.Height());
}

void CFOWndDC::LimitUpdate(const platform::Rect& client) {
    platform::Rect r = client;
    r.NormalizeRect();
    // An empty rectangle grows one pixel right and down: (5,5,5,9) becomes (5,5,6,10).
    if (r.IsRectEmpty())
        r.InflateRect(0, 0, 1, 1);
    m_update = m_update.IsRectEmpty()
                   ? r
                   : platform::Rect(std::min(m_update.left, r.left), std::min(m_update.top, r.top),
                                    std::max(m_update.right, r.right), std::max(m_update.bottom, r.bottom));
}
