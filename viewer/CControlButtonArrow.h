// A button of the line tool's drop-down that previews one arrow kind (1..8): a dark line across the button with the
// kind's line ends at its start and end (the arrow-kind table of ViewerTools). Clicking it sends its command
// (563 + kind) through the clicked signal. UI thread only.
#pragma once

#include <QImage>
#include <QSize>
#include <QToolButton>

class CControlButtonArrow : public QToolButton {
    Q_OBJECT

public:
    static constexpr unsigned LineColor = 0x000012; // RGB(18, 0, 0)
    static constexpr int Width = 120;
    static constexpr int Height = 18;

    explicit CControlButtonArrow(int nKind, QWidget* pParent = nullptr);

    int GetKind() const { return m_nKind; }
    int GetCommand() const;
    QSize sizeHint() const override;
    // The preview on a white image of the size: the line from left + 6 to right - 6 at the vertical middle and the
    // kind's line ends, each pointing away from the line's other end.
    static QImage RenderPreview(int nKind, const QSize& size);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int m_nKind;
};
