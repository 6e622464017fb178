// The window that shows the capture area on the presenting monitor: in editing mode four red corner brackets just
// outside the area, which the presenter drags to move the area or, by a corner square, to resize it (every change is
// reported to the main dialog); in outline mode a plain 4-pixel red frame that ignores the mouse (the window
// picker's). The window covers the source monitor; its shape (mask) leaves only the brackets or the frame.
//
// Editing mode keeps the area inclusive (right = left + width - 1), outline mode exclusive. A move or resize that
// would take a corner off the source monitor, or make the area 30 pixels or smaller, is refused and the cursor is
// put back where the last accepted step left it. UI thread only.
#pragma once

#include "platform/Geometry.h"

#include <QWidget>

#include <array>

class CPresentingHost;

class CAreaSelector : public QWidget {
    Q_OBJECT
public:
    enum Mode { Editing = 0, Outline = 1 };
    static constexpr platform::COLORREF FrameColor = 255;
    static constexpr int kMinSpan = 30;

    // host receives the area in editing mode (may be null in outline mode).
    CAreaSelector(Mode mode, CPresentingHost* host);

    void Create(const platform::Rect& rect);
    bool IsCreated() const { return m_bCreated; }
    void Destroy();
    void Place(int x, int y, int w, int h);
    void PlaceAndDraw(int left, int top, int right, int bottom);
    void Draw();

    Mode GetMode() const { return m_mode; }
    const platform::Rect& GetArea() const { return m_area; }
    // The corner squares in screen coordinates: top-left, top-right, bottom-right, bottom-left.
    const std::array<platform::Rect, 4>& Corners() const { return m_corners; }

    // The region the window shows, relative to the area's top-left corner minus 8 (editing) or to the area's
    // top-left corner (outline): the brackets or the frame.
    static QRegion BracketRegion(int W, int H);
    static QRegion OutlineRegion(int w, int h);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void UpdateCursor(const QPoint& screenPos);
    int CornerAt(const platform::Point& p) const;
    bool InsideMonitor(const platform::Rect& area) const;

    Mode m_mode;
    CPresentingHost* m_pHost;
    bool m_bCreated = false;
    platform::Rect m_area;
    platform::Rect m_client;
    platform::Rect m_monitor;
    std::array<platform::Rect, 4> m_corners{};
    bool m_bMoving = false;
    bool m_bResizing = false;
    int m_nCorner = -1;
    platform::Point m_last;
};
