#include "controller/CImageTypeWnd.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

CImageTypeWnd::CImageTypeWnd(QWidget* parent) : QWidget(parent), m_pControl(std::make_unique<CImageTypeControl>()) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CImageTypeWnd::~CImageTypeWnd() = default;

bool CImageTypeWnd::Create(const QRect& rect, QWidget* owner, int notifyId, int selectedId, bool popup) {
    m_pOwner = owner;
    m_nNotifyId = notifyId;
    m_bPopup = popup;
    if (popup)
        setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    m_pControl->SetOwner(this, selectedId, popup);
    setGeometry(rect);
    m_pControl->SetBounds(QRect(QPoint(0, 0), rect.size()));
    m_pControl->Layout();
    hide();
    return true;
}

void CImageTypeWnd::OnChosen(int id) {
    if (m_bPopup)
        hide();
    emit chosen(id, m_nNotifyId);
}

void CImageTypeWnd::OnCancelled(int id) {
    if (m_bPopup)
        hide();
    emit cancelled(id, m_nNotifyId);
}

void CImageTypeWnd::paintEvent(QPaintEvent*) {
    // Painted off-screen first, then copied, so the cells never flicker.
    QPixmap buffer(size());
    if (buffer.isNull()) {
        QPainter direct(this);
        m_pControl->Paint(direct);
        return;
    }
    {
        QPainter painter(&buffer);
        m_pControl->Paint(painter);
    }
    QPainter(this).drawPixmap(0, 0, buffer);
}

void CImageTypeWnd::resizeEvent(QResizeEvent* event) {
    m_pControl->SetBounds(rect());
    m_pControl->Layout();
    QWidget::resizeEvent(event);
}

void CImageTypeWnd::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return;
    m_bTracking = true; // the widget keeps the mouse until the button is released
    const QPoint p = event->position().toPoint();
    m_pControl->TrackAt(p.x(), p.y());
}

void CImageTypeWnd::mouseMoveEvent(QMouseEvent* event) {
    if (!m_bTracking)
        return;
    const QPoint p = event->position().toPoint();
    m_pControl->TrackAt(p.x(), p.y());
}

void CImageTypeWnd::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_bTracking)
        return;
    m_bTracking = false;
    const QPoint p = event->position().toPoint();
    const int id = m_pControl->HitTest(p.x(), p.y());
    if (id >= 0) {
        m_pControl->SelectById(id);
        m_pControl->Choose(id);
    }
}

void CImageTypeWnd::mouseDoubleClickEvent(QMouseEvent*) {
    setFocus(Qt::MouseFocusReason);
}

void CImageTypeWnd::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (m_pControl->MoveSelection(key))
        return;
    if (m_bPopup && m_pControl->GetCount() > 0) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_pControl->Choose(m_pControl->GetSelectedId());
            return;
        }
    }
    if (m_bPopup && key == Qt::Key_Escape) {
        m_pControl->Cancel(m_pControl->GetSelectedId());
        return;
    }
    event->accept(); // other keys are ignored, and go no further
}

bool CImageTypeWnd::event(QEvent* event) {
    // The arrow keys and Tab stay with the grid instead of moving the focus.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            keyPressEvent(static_cast<QKeyEvent*>(event));
            return true;
        }
    }
    return QWidget::event(event);
}

bool CPopupImageTypeWnd::Create(const QRect& rect, QWidget* owner, int notifyId, int selectedId) {
    return CImageTypeWnd::Create(rect, owner, notifyId, selectedId, true);
}
