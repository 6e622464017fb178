/*
 * Holds the picture grid's model and draws it. bInit lists the folder's pictures and sizes the
 * grid, Layout places each cell inside the bounds, and Paint draws the background, the border, the
 * cells and the focus frame. Apart from bInit and SetOwner, the selection changes only through
 * SelectById, which repaints through the owner window and tells it of a change. Choose and Cancel
 * post to the owner, so its handlers run after the current event. Paths and cells share one index.
 */
#include "controller/CImageTypeControl.h"

#include "controller/CImageTypeWnd.h"
#include "controller/CPictureCtrl.h"
#include "widgets/GlobalGdiData.h"
#include "shared/CFAppAssist.h"
#include "shared/CFFileAssist.h"

#include <QDir>
#include <QMetaObject>
#include <QPainter>

#include <cmath>

using platform::COLORREF;
using platform::ToQColor;

// ---- CImageCellObj ----

void CImageCellObj::PrepareDC(QPainter& painter) {
    // Saved here and restored by RestoreDC, so what one cell sets on the painter does not reach
    // the next.
    painter.save();
    painter.setBackgroundMode(Qt::TransparentMode);
}

void CImageCellObj::RestoreDC(QPainter& painter) {
    painter.restore();
}

void CImageCellObj::Draw(QPainter& painter, const QString& path, bool selected) {
    painter.save();
    painter.fillRect(m_rect,
                     ToQColor(selected ? CImageTypeControl::SelectionColor() : CImageTypeControl::BackgroundColor()));
    if (!m_bLoaded) {
        // Marked as loaded before reading, so a file that fails is read only once and its cell
        // stays empty afterwards.
        m_bLoaded = true;
        m_picture = CPictureCtrl::LoadPicture(path);
    }
    if (!m_picture.isNull())
        painter.drawImage(m_rect.adjusted(m_nInset, m_nInset, -m_nInset, -m_nInset), m_picture);
    painter.restore();
}

void CImageCellObj::DrawFocus(QPainter& painter) {
    // Frames drawn as one-pixel outlines inside their rectangles (QRect's right and bottom are inclusive).
    auto frame = [&](const QRect& r, const QColor& color, Qt::PenStyle style = Qt::SolidLine) {
        painter.setPen(QPen(color, 1, style));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    };
    // A black outer line with a white one inside it, then at the picture's edge (inset plus one) a
    // white line under a black dotted one.
    frame(m_rect, Qt::black);
    frame(m_rect.adjusted(1, 1, -1, -1), Qt::white);
    const QRect inner = m_rect.adjusted(1 + m_nInset, 1 + m_nInset, -1 - m_nInset, -1 - m_nInset);
    frame(inner, Qt::white);
    frame(inner, Qt::black, Qt::DotLine);
}

// ---- CImageTypeControl ----

COLORREF CImageTypeControl::BackgroundColor() {
    const GlobalGdiData* gdi = GlobalGdiData::GetInstance();
    // Without the global drawing data, a fixed light grey is used.
    return gdi ? gdi->m_crBtnFace : platform::MakeRGB(240, 240, 240);
}

COLORREF CImageTypeControl::SelectionColor() {
    return GlobalGdiData::DarkFaceColor(BackgroundColor());
}

bool CImageTypeControl::bInit(int cellWidth, int cellHeight, const QString& folder, bool popup) {
    bool ok = false;
    ORV_GUARDED("CImageTypeControl", "bInit", {
        m_nCellWidth = cellWidth;
        m_nCellHeight = cellHeight;
        m_bPopup = popup;
        const QDir dir(folder);
        if (!dir.exists())
            return false;
        const QStringList entries = dir.entryList(QDir::Files, QDir::Name);
        for (const QString& entry : entries) {
            const QString path = dir.filePath(entry);
            if (CFFileAssist::SplitPath(path, CFFileAssist::PartExtension)
                    .compare(QLatin1String(".png"), Qt::CaseInsensitive) == 0)
                vAddImage(path);
        }
        if (m_nCount > 0) {
            // For example, 5 pictures give ceil(sqrt 5) = 3 columns and (5+2)/3 = 2 rows. With
            // 32x32 cells the bounds are 3*32+16 = 112 wide and 2*32+16 = 80 high, or 90 in a
            // pop-up.
            m_nColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(m_nCount))));
            m_nRows = (m_nCount + m_nColumns - 1) / m_nColumns;
            m_rcBounds = QRect(0, 0, m_nColumns * m_nCellWidth + 2 * m_nMargin,
                               m_nRows * m_nCellHeight + 2 * m_nMargin + (popup ? PopupExtraHeight : 0));
        }
        m_nSelectedId = 0;
        ok = true;
    });
    return ok;
}

void CImageTypeControl::vAddImage(const QString& path) {
    ORV_GUARDED("CImageTypeControl", "vAddImage", {
        m_paths.append(path);
        ++m_nCount;
        m_cells.push_back(std::make_unique<CImageCellObj>());
    });
}

bool CImageTypeControl::SelectByPath(const QString& path) {
    if (m_nCount == 0)
        return false;
    for (int i = 0; i < m_nCount; ++i) {
        // A match gives false. For example, with paths a.png and B.PNG, a search for b.png selects
        // cell 1 and returns false.
        if (m_paths.at(i).compare(path, Qt::CaseInsensitive) == 0) {
            SelectById(i);
            return false;
        }
    }
    SelectById(0);
    return true;
}

QString CImageTypeControl::GetSelectedPath() const {
    if (m_nSelectedId < 0 || m_nSelectedId >= m_nCount)
        return {};
    return m_paths.at(m_nSelectedId);
}

void CImageTypeControl::SelectById(int id) {
    if (id < 0 || id >= m_nCount)
        return;
    const int old = m_nSelectedId;
    m_nSelectedId = id;
    InvalidateCell(old);
    InvalidateCell(id);
    // Both cells are repainted even when the id is unchanged, but the owner hears only of a real
    // change.
    if (m_pOwner && old != id)
        m_pOwner->NotifySelection();
}

void CImageTypeControl::InvalidateCell(int id) {
    if (!m_pOwner || id < 0 || id >= m_nCount)
        return;
    // The repainted area is widened by two pixels on every side of the cell.
    m_pOwner->update(m_cells[id]->m_rect.adjusted(-2, -2, 2, 2));
}

void CImageTypeControl::SetOwner(CImageTypeWnd* owner, int selectedId, bool popup) {
    m_pOwner = owner;
    m_bPopup = popup;
    // An out-of-range id keeps the current selection.
    if (selectedId >= 0 && selectedId < m_nCount)
        m_nSelectedId = selectedId;
}

void CImageTypeControl::Layout() {
    // Renumbered first so each cell's id equals its position.
    Renumber();
    // For example, pop-up bounds of 112x90 give a grid area starting at (8,18), 96 wide and 64
    // high.
    m_rcGrid = m_rcBounds.adjusted(m_nMargin, m_nMargin + (m_bPopup ? PopupExtraHeight : 0), -m_nMargin, -m_nMargin);
    LayoutCells(m_rcGrid);
}

void CImageTypeControl::LayoutCells(const QRect& area) {
    // Without bInit having found pictures there are no columns, and the cells keep their old
    // rectangles.
    if (m_nColumns <= 0)
        return;
    for (int i = 0; i < m_nCount; ++i) {
        // Cells fill rows left to right; with 3 columns, cell 4 is column 1 of row 1, one cell
        // right and one cell down from the area's corner.
        const int column = i % m_nColumns;
        const int row = i / m_nColumns;
        m_cells[i]->m_rect =
            QRect(area.left() + column * m_nCellWidth, area.top() + row * m_nCellHeight, m_nCellWidth, m_nCellHeight);
    }
}

void CImageTypeControl::Renumber() {
    for (int i = 0; i < m_nCount; ++i)
        m_cells[i]->m_nId = i;
}

void CImageTypeControl::Paint(QPainter& painter) {
    painter.fillRect(m_rcBounds, ToQColor(BackgroundColor()));
    DrawBorder(painter, m_rcBounds, m_nBorderStyle);
    for (int i = 0; i < m_nCount; ++i) {
        CImageCellObj& cell = *m_cells[i];
        cell.PrepareDC(painter);
        cell.Draw(painter, m_paths.at(i), i == m_nSelectedId);
        cell.RestoreDC(painter);
    }
    // The focus frame is drawn after every cell, so no later cell paints over it.
    if (m_nSelectedId >= 0 && m_nSelectedId < m_nCount) {
        CImageCellObj& cell = *m_cells[m_nSelectedId];
        cell.PrepareDC(painter);
        cell.DrawFocus(painter);
        cell.RestoreDC(painter);
    }
}

void CImageTypeControl::DrawBorder(QPainter& painter, const QRect& rect, int style) {
    // Only style 2 draws, which is the grid's default style.
    if (style != BorderStyle || rect.isEmpty())
        return;
    const GlobalGdiData* gdi = GlobalGdiData::GetInstance();
    const QColor face = ToQColor(BackgroundColor());
    const QColor light = gdi ? ToQColor(gdi->m_crBtnHilite) : QColor(Qt::white);
    // A raised edge: light top-left and dark bottom-right lines, the inner pair one pixel inside.
    auto edge = [&](const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
        // rr and b are the last pixel column and row inside the rectangle.
        const int l = r.left(), t = r.top(), rr = r.left() + r.width() - 1, b = r.top() + r.height() - 1;
        painter.setPen(topLeft);
        painter.drawLine(l, t, rr, t);
        painter.drawLine(l, t, l, b);
        painter.setPen(bottomRight);
        painter.drawLine(l, b, rr, b);
        painter.drawLine(rr, t, rr, b);
    };
    painter.save();
    edge(rect, Qt::white, Qt::black);
    edge(rect.adjusted(1, 1, -1, -1), face, light);
    painter.restore();
}

int CImageTypeControl::HitTest(int x, int y) const {
    for (int i = 0; i < m_nCount; ++i)
        if (m_cells[i]->HitTest(x, y))
            return i;
    return -1;
}

int CImageTypeControl::TrackAt(int x, int y) {
    const int id = HitTest(x, y);
    // Tracking over the already selected cell does nothing.
    if (id >= 0 && id != m_nSelectedId)
        SelectById(id);
    return id;
}

void CImageTypeControl::Choose(int id) {
    if (!m_pOwner)
        return;
    // Queued, so OnChosen runs after the current event; because the owner is the call's context
    // object, Qt drops the call if the owner is destroyed first.
    QMetaObject::invokeMethod(
        m_pOwner, [owner = m_pOwner, id] { owner->OnChosen(id); }, Qt::QueuedConnection);
    // The pop-up hides at once, before the posted call runs.
    if (m_bPopup)
        m_pOwner->hide();
}

void CImageTypeControl::Cancel(int id) {
    if (!m_pOwner)
        return;
    QMetaObject::invokeMethod(
        m_pOwner, [owner = m_pOwner, id] { owner->OnCancelled(id); }, Qt::QueuedConnection);
    if (m_bPopup)
        m_pOwner->hide();
}

bool CImageTypeControl::MoveSelection(int qtKey) {
    if (m_nCount == 0 || m_nColumns <= 0)
        return false;
    const int s = m_nSelectedId;
    const int row = s / m_nColumns;
    const int column = s % m_nColumns;
    int next = s;
    switch (qtKey) {
    case Qt::Key_Left:
        // Left stops at cell 0; Right past the last cell goes to 0.
        next = s > 0 ? s - 1 : 0;
        break;
    case Qt::Key_Right:
        next = s + 1 < m_nCount ? s + 1 : 0;
        break;
    case Qt::Key_Up:
        if (row > 0) {
            // With 5 cells in 3 columns, Up from cell 1 goes to 4. Up from cell 2 tries 5, which
            // is past the end, and so stays at 2. Down from cell 4 goes to column 1, which is cell
            // 1.
            next = s - m_nColumns;
        } else {
            // The same column of the last row, or of the row above it when the last row ends before that column.
            next = (m_nRows - 1) * m_nColumns + column;
            if (next >= m_nCount)
                next -= m_nColumns;
        }
        break;
    case Qt::Key_Down:
        next = s + m_nColumns < m_nCount ? s + m_nColumns : column;
        break;
    default:
        return false;
    }
    SelectById(next);
    return true;
}
