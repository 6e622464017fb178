/*
 * Draws the line-style picker as StyleCount equal rows, each with a sample line in its pen style
 * and the current row highlighted. A left-button release over a row emits stylePicked with that
 * row's index.
 */
#include "viewer/CFOLineTypeWnd.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// 125 / 6 gives rows of 20 pixels, which leaves a strip of 5 pixels below the last row.
constexpr int kRowHeight = CFOLineTypeWnd::Height / CFOLineTypeWnd::StyleCount;
constexpr Qt::PenStyle kStyles[CFOLineTypeWnd::StyleCount] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                                              Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen};

} // namespace

CFOLineTypeWnd::CFOLineTypeWnd(QWidget* pParent) : QWidget(pParent) {
    setFixedSize(Width, Height);
}

void CFOLineTypeWnd::SetCurrent(int nStyle) {
    m_nCurrent = nStyle;
    update();
}

int CFOLineTypeWnd::RowAt(const QPoint& point) const {
    if (!rect().contains(point))
        return -1;
    // Points in that leftover strip map to the last row: y 122 gives 122 / 20 = 6, clamped to 5.
    return std::min(point.y() / kRowHeight, StyleCount - 1);
}

void CFOLineTypeWnd::mouseReleaseEvent(QMouseEvent* e) {
    const int row = RowAt(e->position().toPoint());
    if (e->button() == Qt::LeftButton && row >= 0)
        emit stylePicked(row);
}

void CFOLineTypeWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    for (int row = 0; row < StyleCount; ++row) {
        const QRect r(0, row * kRowHeight, Width, kRowHeight);
        if (row == m_nCurrent)
            painter.fillRect(r.adjusted(1, 1, -1, -1), palette().highlight());
        QPen pen(palette().text().color(), 2, kStyles[row]);
        painter.setPen(pen);
        painter.drawLine(8, r.center().y(), Width - 8, r.center().y());
    }
}
