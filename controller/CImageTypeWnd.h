// The window that shows a picture grid (CImageTypeControl) and tells its owner of a choice: chosen(id, notifyId) when
// a cell is chosen by a click or Enter, cancelled(id, notifyId) for Esc. The pop-up variant is a pop-up window that
// hides itself on a choice, a cancel, or a click outside it.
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
    bool event(QEvent* event) override;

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
    // Creates the pop-up (hidden); it takes the keyboard focus when shown.
    bool Create(const QRect& rect, QWidget* owner, int notifyId, int selectedId);
};
