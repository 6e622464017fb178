/*
 * Draws the line-width picker as one row per entry of Widths plus a final More row. Each width row
 * shows its number and a bar that many pixels high, with the current width highlighted. A
 * left-button release goes through PickRow, which emits widthPicked with the row's width or
 * moreRequested with the current width.
 */
#include "viewer/CFOLineWidthWnd.h"

#include "text/KitTexts.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kRows = int(CFOLineWidthWnd::Widths.size()) + 1;
// 225 / 10 gives rows of 22 pixels; the 5 pixels left at the bottom fall to the More row through
// RowAt's clamp, e.g. y 222 gives 10, clamped to 9.
constexpr int kRowHeight = CFOLineWidthWnd::Height / kRows;

} // namespace

CFOLineWidthWnd::CFOLineWidthWnd(QWidget* pParent) : QWidget(pParent) {
    setFixedSize(Width, Height);
}

void CFOLineWidthWnd::SetCurrent(int nWidth) {
    m_nCurrent = nWidth;
    update();
}

int CFOLineWidthWnd::RowAt(const QPoint& point) const {
    if (!rect().contains(point))
        return -1;
    return std::min(point.y() / kRowHeight, kRows - 1);
}

void CFOLineWidthWnd::PickRow(int nRow) {
    // Rows out of range, RowAt's -1 included, emit nothing.
    if (nRow >= 0 && nRow < int(Widths.size()))
        emit widthPicked(Widths[size_t(nRow)]);
    else if (nRow == int(Widths.size()))
        emit moreRequested(m_nCurrent);
}

void CFOLineWidthWnd::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        PickRow(RowAt(e->position().toPoint()));
}

void CFOLineWidthWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    for (int row = 0; row < kRows; ++row) {
        const QRect r(0, row * kRowHeight, Width, kRowHeight);
        const bool bMore = row == int(Widths.size());
        if (!bMore && Widths[size_t(row)] == m_nCurrent)
            painter.fillRect(r.adjusted(1, 1, -1, -1), palette().highlight());
        painter.setPen(palette().text().color());
        if (bMore) {
            painter.drawText(r, Qt::AlignCenter, KitText::Get(KitText::MoreWidths));
            continue;
        }
        const int w = Widths[size_t(row)];
        painter.drawText(r.adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, QString::number(w));
        // The bar is centred on the row: for width 15 it starts 7 pixels above the row's centre.
        painter.fillRect(QRect(30, r.center().y() - w / 2, Width - 40, w), palette().text());
    }
}
