// The line-width picker of the drawing tool bar: rows of sample lines for the common widths, the current one
// marked, and a "More..." row that asks for any width 1..30. UI thread only.
#pragma once

#include <QWidget>

#include <array>

class CFOLineWidthWnd : public QWidget {
    Q_OBJECT

public:
    static constexpr int Width = 150;
    static constexpr int Height = 225;
    static constexpr std::array<int, 9> Widths{1, 2, 3, 4, 5, 6, 8, 10, 15};

    explicit CFOLineWidthWnd(QWidget* pParent = nullptr);
    void SetCurrent(int nWidth);
    int GetCurrent() const { return m_nCurrent; }
    // The row under a point: an index into Widths, Widths.size() for "More...", -1 for none.
    int RowAt(const QPoint& point) const;
    // As a click on the row.
    void PickRow(int nRow);

signals:
    void widthPicked(int nWidth);
    void moreRequested(int nCurrent);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    int m_nCurrent = 1;
};
