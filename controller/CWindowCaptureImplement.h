// The window picker: while picking is on, a red outline follows the presentable window under the mouse pointer on
// the source monitor and a translucent hint window travels with the pointer; a left click picks the outlined window,
// a right click or Esc (on release) cancels. The result goes to the capture-mode panel's OnWindowPicked (the picked
// window, or 0).
//
// The picker is a listener of the input monitor, whose records arrive on the user-interface thread, so the windows it
// owns (the outline and the hint) are only ever touched there and need no lock. The result is delivered after the
// record's handling (queued), as the panel switches picking off in it.
#pragma once

#include "controller/CAreaSelector.h"
#include "controller/CInputMonitor.h"
#include "platform/ScreenSource.h"

#include <QFont>

class QPainter;
#include <QWidget>

#include <functional>
#include <memory>

// A translucent text window: the first line a title on a band, the others bullet lines.
class CTransWnd : public QWidget {
    Q_OBJECT
public:
    CTransWnd();
    void SetText(const QString& text) { m_strText = text; update(); }
    const QString& GetText() const { return m_strText; }
    // Draws the title band and the lines into a window of that size when the painter is given; returns the y below
    // the last line.
    int LayOutText(QPainter* p, int width, int height) const;

protected:
    void paintEvent(QPaintEvent*) override;

    QString m_strText;
    QString m_strPrefix = QStringLiteral("- ");
    QFont m_titleFont;
    QColor m_titleColor{0xFF, 0xFF, 0xFF};
    QColor m_textColor{0, 0, 0};
    QColor m_background;
    QColor m_bandColor{0, 0, 0xFF};
    QFont m_bodyFont;
};

// The hint window of the picker.
class CWindowCapture : public CTransWnd {
    Q_OBJECT
public:
    CWindowCapture();
    bool Create();
    // Left edge at the cursor's x minus half the width, top 10 pixels below the cursor.
    void FollowCursor(int x, int y);
};

class CWindowCaptureImplement : public CFunImplementBase {
public:
    // host: the main dialog (never picked); deliver: receives the result (the panel's OnWindowPicked).
    CWindowCaptureImplement(CPresentingHost* host, std::function<void(platform::WindowId)> deliver);
    ~CWindowCaptureImplement() override;

    bool Initialize() override;
    void Uninitialize() override;
    bool Activate(bool bOn) override;
    void OnMouseMove(unsigned flags, int x, int y) override;
    void OnLButtonDown(unsigned, int, int) override {}
    void OnLButtonUp(unsigned flags, int x, int y) override;
    void OnRButtonDown(unsigned flags, int x, int y) override;
    void OnRButtonUp(unsigned, int, int) override {}
    void OnMButtonDown(unsigned, int, int) override {}
    void OnMButtonUp(unsigned, int, int) override {}
    void OnKeyDown(uint32_t, uint32_t, uint32_t) override {}
    void OnKeyUp(uint32_t key, uint32_t time, uint32_t sequence) override;

    // The window whose top-level window lies under the point, when it is on the source monitor and not the main
    // dialog; 0 otherwise.
    platform::WindowId FindWindowAtPoint(const platform::Point& point);

    bool IsPicking() const { return m_bPicking; }
    bool IsReady() const { return m_bReady; }
    platform::WindowId GetPickedWindow() const { return m_picked; }
    CAreaSelector& Outline() { return m_outline; }
    CWindowCapture* Hint() { return m_hint.get(); }

private:
    void Deliver(platform::WindowId window);

    CPresentingHost* m_pHost;
    std::function<void(platform::WindowId)> m_deliver;
    std::unique_ptr<CWindowCapture> m_hint;
    platform::WindowId m_picked = 0;
    bool m_bReady = false;
    CAreaSelector m_outline;
    bool m_bPicking = false;
};
