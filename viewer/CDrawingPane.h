// The floating "Drawing Tools" pane of the main frame: a small tool window that holds the drawing tool bar and that
// always floats (it never docks to the frame and never joins another pane).
//
// - The pane draws its own caption (title, roll-up button, close button) and is moved by dragging the caption, as
//   the frames the drawing kit draws itself are. Rolled up it shows its caption only; rolling out gives back the
//   height it had.
// - Open means shown by the pane's owner; closing (the caption's close button, Close) hides it. The owner learns of a
//   close from the caption through the Closed signal.
// - It never takes the keyboard, shown or clicked: the presented window, the view or the text box being edited
//   keeps it (its drop-downs take the keys while they are open).
//
// UI thread only. The content widget is owned by the pane once set.
#pragma once

#include <QWidget>

class QLabel;
class QToolButton;
class QVBoxLayout;
class QVariantAnimation;

class CDrawingPane : public QWidget {
    Q_OBJECT

public:
    static constexpr int PaneId = 379;
    static constexpr int CaptionHeight = 22;

    explicit CDrawingPane(const QString& strTitle, QWidget* pParent = nullptr);
    ~CDrawingPane() override;

    // Puts the widget below the caption (the pane owns it); a widget set before is deleted.
    void SetContent(QWidget* pContent);
    QWidget* GetContent() const { return m_pContent; }

    bool IsOpen() const { return isVisible(); }
    void Open();
    void Close();

    bool IsRolledUp() const { return m_bRolledUp; }
    // Rolled up: the caption only. bAnimate: the height changes over a short animation.
    void RollUp(bool bAnimate);
    void RollOut(bool bAnimate);

    // The smallest and largest size of the whole pane for its content; rolled up, the pane stays as low as its
    // caption, and the smallest height holds again when it rolls out.
    void SetSizeLimits(const QSize& minimum, const QSize& maximum);

    // The whole pane's size, caption included (the tool bar asks for the size it needs).
    void ResizeFrame(int cx, int cy);

signals:
    void Closed();

protected:
    bool eventFilter(QObject* pWatched, QEvent* e) override;

private:
    void AnimateHeight(int nTo, bool bAnimate);

    QWidget* m_pCaption = nullptr;
    QLabel* m_pTitle = nullptr;
    QToolButton* m_pRollButton = nullptr;
    QVBoxLayout* m_pLayout = nullptr;
    QWidget* m_pContent = nullptr;
    QVariantAnimation* m_pAnimation = nullptr;
    bool m_bRolledUp = false;
    int m_nRolledOutHeight = 0;
    QSize m_limitsMin;
    QPoint m_dragOffset;
    bool m_bDragging = false;
};
