// The picture grid: one cell per picture of a folder, laid out in a near-square grid, with a selected cell that the
// mouse and the arrow keys move and a choice that the owner window hears of (CImageTypeWnd).
//
// Layout: n pictures give ceil(sqrt(n)) columns and ceil(n / columns) rows of cells of the given size, inside a
// margin of 8 pixels; a grid shown in a pop-up is 10 pixels higher, the cells starting 10 pixels lower. An empty
// grid has no size, no selection to move and nothing to choose.
//
// The cells read their picture files on first paint and keep them; a file that cannot be read leaves its cell empty.
// The owner window is not owned. UI thread only.
#pragma once

#include "platform/Geometry.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class CImageTypeWnd;
class QPainter;

class CImageCellObj {
public:
    static constexpr int Inset = 2;

    virtual ~CImageCellObj() = default;

    virtual bool HitTest(int x, int y) const { return m_rect.contains(x, y); }
    virtual void PrepareDC(QPainter& painter);
    // Fills the cell (selection colour when selected, else the background) and draws the picture stretched into the
    // cell less the inset.
    virtual void Draw(QPainter& painter, const QString& path, bool selected);
    virtual void DrawFocus(QPainter& painter);
    virtual void RestoreDC(QPainter& painter);

    QRect m_rect;
    int m_nId = 0;
    int m_nInset = Inset;

private:
    QImage m_picture;
    bool m_bLoaded = false;
};

class CImageTypeControl {
public:
    static constexpr int Margin = 8;
    static constexpr int PopupExtraHeight = 10;
    static constexpr int BorderStyle = 2;

    virtual ~CImageTypeControl() = default;

    // Stores the cell size and adds every ".png" file of the folder (the extension in any letter case), in name order;
    // then the grid's size and bounds, and cell 0 selected. False when the folder could not be read (an empty grid).
    bool bInit(int cellWidth, int cellHeight, const QString& folder, bool popup);
    void vAddImage(const QString& path);
    // Selects the cell whose path equals the path ignoring letter case and gives false; without one, selects the
    // first cell and gives true; with no pictures, false.
    bool SelectByPath(const QString& path);
    // The selected picture's path; empty when there is none.
    QString GetSelectedPath() const;
    // Selects the cell and repaints the old and the new one; an id outside the grid is ignored.
    void SelectById(int id);

    virtual void SetOwner(CImageTypeWnd* owner, int selectedId, bool popup);
    virtual void Layout();
    virtual void LayoutCells(const QRect& area);
    virtual void Renumber();
    virtual void Paint(QPainter& painter);
    // Selects the cell under the point; its id, or -1 over no cell.
    virtual int TrackAt(int x, int y);
    // Tells the owner window (posted) that the cell was chosen, or that the choice was cancelled.
    virtual void Choose(int id);
    virtual void Cancel(int id);
    virtual void DrawBorder(QPainter& painter, const QRect& rect, int style);

    // Moves the selection for an arrow key (Qt::Key_Left .. Qt::Key_Down), wrapping around; false for any other key
    // and for an empty grid.
    bool MoveSelection(int qtKey);
    int HitTest(int x, int y) const;

    int GetCount() const { return m_nCount; }
    int GetRows() const { return m_nRows; }
    int GetColumns() const { return m_nColumns; }
    int GetSelectedId() const { return m_nSelectedId; }
    const QRect& GetBounds() const { return m_rcBounds; }
    void SetBounds(const QRect& bounds) { m_rcBounds = bounds; }
    const QRect& GetGridArea() const { return m_rcGrid; }
    const QStringList& GetPaths() const { return m_paths; }
    const CImageCellObj& GetCell(int index) const { return *m_cells.at(index); }
    bool IsPopup() const { return m_bPopup; }

    // The colours the grid paints with: the button face, and the button face darkened for the selected cell.
    static platform::COLORREF BackgroundColor();
    static platform::COLORREF SelectionColor();

private:
    void InvalidateCell(int id);

    int m_nCellWidth = 0;
    int m_nCellHeight = 0;
    int m_nCount = 0;
    QStringList m_paths;
    std::vector<std::unique_ptr<CImageCellObj>> m_cells;
    QRect m_rcGrid;
    QRect m_rcBounds;
    int m_nSelectedId = 0;
    CImageTypeWnd* m_pOwner = nullptr;
    bool m_bPopup = false;
    int m_nMargin = Margin;
    int m_nBorderStyle = BorderStyle;
    int m_nRows = 0;
    int m_nColumns = 0;
};
