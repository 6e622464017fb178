// A balloon tip: a frameless top-level window shaped like a speech balloon (a rounded body and a triangular tail whose
// tip points at an anchor point), with an optional icon, a bold title, an optional close box and a word-wrapped text.
// It closes after its timeout, on its close box, on a click on a link, or on the mouse and key events its options
// name.
//
// Design notes:
// - The geometry (quadrant, tail, body, placement inside the work area, sizes) is kept in static functions on plain
//   values, so that it can be checked without a display; the widget only measures its texts and applies the result.
// - Close-on-input watches the input of this program only (an event filter on the application), as a hook on the
//   creating thread would. The balloon never grabs the pointer or the keyboard: on X11 a grab would take the clicks
//   of every other program on the display until released. Clicks in other programs therefore neither reach nor close
//   the balloon; the timeout and the close box still do.
// - The window is a tool-tip window that the window manager does not place (so it appears exactly at its anchor) and
//   that never takes the focus. There is no fading: the window system gives no fade that does not depend on a
//   compositor, and a balloon without the fade operation simply does not fade.
// - The balloon's "window" exists from Create until it is closed (HasWindow); closing hides it. With
//   BH_DELETE_ON_DESTROY the object deletes itself once closed; otherwise its owner deletes it.
#pragma once

#include "platform/Geometry.h"

#include <QFont>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QRegion>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>

class CBalloonHelp : public QWidget {
    Q_OBJECT
public:
    enum : uint32_t {
        BH_CLOSE_ON_LEFT_UP = 0x1,
        BH_CLOSE_ON_MIDDLE_UP = 0x2,
        BH_CLOSE_ON_RIGHT_UP = 0x4,
        BH_CLOSE_ON_LEFT_DOWN = 0x8,
        BH_CLOSE_ON_MIDDLE_DOWN = 0x10,
        BH_CLOSE_ON_RIGHT_DOWN = 0x20,
        BH_CLOSE_ON_MOUSE_MOVE = 0x40,
        BH_CLOSE_ON_KEY = 0x80,
        BH_DELAY_CLOSE = 0x100,
        BH_DELETE_ON_DESTROY = 0x200,
        BH_CLOSE_BUTTON = 0x400,
        BH_INNER_SHADOW = 0x800,
        BH_TOPMOST = 0x1000,
        BH_NO_DROP_SHADOW = 0x2000,
        BH_NO_FADE_IN = 0x4000,
        BH_NO_FADE_OUT = 0x8000,
        BH_CLOSE_ON_ANY_MOUSE = 0x7F,
    };
    // The bits a delayed close clears: the close-on-input bits and the delay itself.
    static constexpr uint32_t DelayCloseClearMask = 0x17F;
    static constexpr uint32_t ButtonReleaseBits = 0x7;

    // Fixed measures of the frame.
    static constexpr int32_t Margin = 8;        // frame around the client area
    static constexpr int32_t TailHeight = 20;   // room for the tail above or below the body
    static constexpr int32_t TailWidth = 20;
    static constexpr int32_t CornerSize = 24;   // the corner ellipses of the body
    static constexpr int32_t CloseButtonSize = 18;
    static constexpr int32_t DefaultMoveTolerance = 3;

    // The balloon's outline in window coordinates, and where the window goes.
    struct Placement {
        int quadrant = 0;
        platform::Rect window;                // in screen coordinates
        std::array<platform::Point, 3> tail;  // P0, P1 (the tip), P2
        platform::Rect body;                  // the rounded rectangle
        platform::Rect client;                // the client area
    };

    // 0 upper half and not left of the middle, 1 upper half left of it, 2 lower half not left, 3 lower half left.
    static int Quadrant(const platform::Rect& workArea, const platform::Point& anchor);
    // The header: the icon, then (8 apart) the close box, then the title, each raising the height to its own.
    static platform::Size HeaderSize(const platform::Size& icon, bool closeButton, const platform::Size& title);
    // The width the content wraps in: half the work area's width, rounded up.
    static int32_t ContentWrapWidth(const platform::Rect& workArea);
    static platform::Size ClientSize(const platform::Size& header, const platform::Size& content);
    // The window for a client area of that size whose tail points at the anchor (screen coordinates), kept inside
    // the work area.
    static Placement Place(const platform::Size& client, const platform::Point& anchor,
                           const platform::Rect& workArea);
    // The rectangle of the close box in window coordinates.
    static platform::Rect CloseButtonRect(const platform::Rect& client);
    // The frame colours of the inner shadow.
    static platform::COLORREF ShadowLightColor(platform::COLORREF background);
    static platform::COLORREF ShadowDarkColor(platform::COLORREF background, platform::COLORREF foreground);
    // The work area of the monitor nearest to the point.
    static platform::Rect WorkAreaAt(const platform::Point& point);

    CBalloonHelp();
    ~CBalloonHelp() override;

    // Creates and shows the balloon. anchor is in screen coordinates, or in the client coordinates of parent when
    // given. link: an http or https address opened on a click on the body, empty for none. timeout 0: none. A null
    // icon keeps the current one. False without an application object, or when the fonts cannot be made.
    bool Create(const QString& title, const QString& content, const platform::Point& anchor, uint32_t options,
                QWidget* parent = nullptr, const QString& link = QString(), uint32_t timeout = 0,
                const QPixmap& icon = QPixmap());
    // The balloon keeps its own copy of the picture; a null picture removes the icon.
    void SetIcon(const QPixmap& icon);
    // With an anchor window the point is in its client coordinates and the balloon follows the window when it moves.
    void SetAnchorPoint(const platform::Point& anchor, QWidget* anchorWindow = nullptr);
    void Show();
    // The close request (see BH_DELAY_CLOSE).
    void Hide();

    bool HasWindow() const { return m_bHasWindow; }
    uint32_t GetOptions() const { return m_nOptions; }
    QString GetTitle() const { return m_strTitle; }
    QString GetContent() const { return m_strContent; }
    const Placement& GetPlacement() const { return m_placement; }
    // The close box in widget coordinates (empty without one).
    QRect CloseButtonArea() const;

    platform::COLORREF m_crBackground;
    platform::COLORREF m_crForeground;

signals:
    // Emitted once the balloon has closed (its window hidden).
    void closed();

protected:
    virtual void DrawNonClientArea(QPainter& painter);
    virtual void DrawClientArea(QPainter& painter);
    virtual platform::Size DrawHeader(QPainter* painter, bool draw);
    virtual platform::Size DrawContent(QPainter* painter, int32_t top, bool draw);

    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum CloseState : uint32_t { CloseFlat = 0, CloseHot = 1, ClosePushed = 2, ClosePressedBit = 0x100 };

    void PositionWindow();
    platform::Point AnchorOnScreen() const;
    void StartTimeout();
    void PostClose();
    void CheckInput(QObject* watched, QEvent* event);
    void SetCloseState(uint32_t state);
    void WatchInput(bool on);
    // The balloon's shape: the body and the tail; for drawing, the body one pixel smaller on the right and bottom.
    QPainterPath Outline(bool forDrawing) const;

    uint32_t m_nOptions = 0;
    uint32_t m_nTimeout = 0;
    QTimer m_timer;
    QString m_strTitle;
    QString m_strContent;
    QString m_strLink;
    QPointer<QWidget> m_anchorWindow;
    platform::Point m_ptAnchor;
    QPixmap m_icon;
    QFont m_titleFont;
    QFont m_contentFont;
    platform::Rect m_workArea;
    Placement m_placement;
    QRegion m_region;
    platform::Point m_ptStart;
    uint32_t m_nCloseState = CloseFlat;
    int32_t m_nMoveTolerance = DefaultMoveTolerance;
    bool m_bHasWindow = false;
    bool m_bWatchingInput = false;
    bool m_bClosePosted = false;
};
