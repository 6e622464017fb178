#include "annotation/canvas/CFOWndDC.h"

#include "annotation/canvas/CFODrawView.h"

QImage* CFOWndDC::Target(CFODrawView* pView) {
    QImage* front = pView ? pView->GetFrontImage() : nullptr;
    if (front && !front->isNull())
        return front;
    static QImage* s_scratch = new QImage(1, 1, QImage::Format_RGB32);
    return s_scratch;
}

CFOWndDC::CFOWndDC(CFODrawView* pView, bool bPrepare) : platform::DeviceContext(Target(pView)), m_pView(pView) {
    if (pView && bPrepare)
        pView->OnPrepareDC(this);
}

CFOWndDC::~CFOWndDC() {
    if (m_pView)
        m_pView->viewport()->update();
}
