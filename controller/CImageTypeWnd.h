// The window that shows a picture grid (CImageTypeControl) and tells its owner of a choice: chosen(id, notifyId) when
// a cell is chosen by a click or Enter, cancelled(id, notifyId) for Esc. The pop-up variant is a frameless window of
// its own above its owner's window that hides itself on a choice, a cancel, a click elsewhere in the program or the
// loss of activation.
//
// The pop-up is a tool window rather than a Qt pop-up: the accessibility bus publishes no Qt pop-up window. Assistive
// tools see the grid as a list named by the window's accessible name, one selectable item per picture (named by its
// file name without folder and extension) that they can press to choose it.
//
// The grid model is owned by the window; the owner is not. UI thread only.
#pragma once

#include "controller/CImageTypeControl.h"

#include <QWidget>

#include <memory>

class CImageTypeWnd : public QWidget {
    Q_OBJECT
public:
    explicit CImageTypeWnd(QWidget* parent = nullptr);
    ~CImageTypeWnd() override;

    // Places the window on the rectangle (screen coordinates for a pop-up), hidden, with the selected cell. True.
    bool Create(const QRect& rect, QWidget* owner, int notifyId, int selectedId, bool popup);

    CImageTypeControl& Control() { return *m_pControl; }
    QWidget* Owner() const { return m_pOwner; }
    int NotifyId() const { return m_nNotifyId; }

    // The grid's choice and cancel arrive here (posted by the grid model).
    void OnChosen(int id);
    void OnCancelled(int id);
    // Tells assistive tools which picture is selected (and focused, while the window has the keyboard).
    void NotifySelection();

signals:
    void chosen(int id, int notifyId);
    void cancelled(int id, int notifyId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<CImageTypeControl> m_pControl;
    QWidget* m_pOwner = nullptr;
    int m_nNotifyId = 0;
    bool m_bPopup = false;
    bool m_bTracking = false;
};

class CPopupImageTypeWnd : public CImageTypeWnd {
    Q_OBJECT
public:
    explicit CPopupImageTypeWnd(QWidget* parent = nullptr) : CImageTypeWnd(parent) {}
    // Creates the pop-up (hidden).
    bool Create(const QRect& rect, QWidget* owner, int notifyId, int selectedId);
    // Shows the pop-up with its top-left corner at the point (screen coordinates), above every window, with the
    // keyboard focus.
    void Popup(const QPoint& topLeft);
};
