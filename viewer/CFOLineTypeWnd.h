// The line-style picker of the drawing tool bar: one row per dash style 0..5 (solid, dash, dot, dash-dot,
// dash-dot-dot, and the style drawn without a pen line), the current one marked. UI thread only.
#pragma once

#include <QWidget>

class CFOLineTypeWnd : public QWidget {
    Q_OBJECT

public:
    static constexpr int Width = 150;
    static constexpr int Height = 125;
    static constexpr int StyleCount = 6;

    explicit CFOLineTypeWnd(QWidget* pParent = nullptr);
    void SetCurrent(int nStyle);
    int GetCurrent() const { return m_nCurrent; }
    // The style under a point, -1 for none.
    int RowAt(const QPoint& point) const;

signals:
    void stylePicked(int nStyle);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    int m_nCurrent = 0;
};
