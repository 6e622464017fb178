// The ink overlay over the viewer's view: our own small ink layer on Qt's tablet events. While it inks, a stylus
// writes strokes into the page's ink in the drawing colour and line width, each point with the pen's pressure; while
// it selects, the stylus picks strokes and drags them; disabled, it lets every event through, and the tablet's
// pointer drives the view like a mouse.
//
// Design notes:
// - Points are stored in canvas units (the view's client-to-logical conversion at the moment of writing), and ink is
//   drawn through the view's mapping with the shapes, so written ink keeps its spot on the picture when the view
//   zooms or scrolls; there is no separate view transform to keep in step.
// - A stroke joins the page's ink when the pen goes down and grows as it moves, so that every repaint (also the
//   capture's repaint of the whole view) shows it; it is not part of the undo history.
// - The overlay has a mouse pointer of its own: the default one leaves the view's cursor showing; a custom one shows
//   its icon over the view while the overlay is enabled. Moving a selection of ink makes the selection busy and puts
//   the default pointer back.
// - The eraser radius is 30 ink units of 0.01 mm, about 1.1 canvas units at 96 dots per inch, plus half a stroke's
//   width.
//
// The overlay filters the view's viewport; it is owned by the view and does not outlive it. UI thread only.
#pragma once

#include "platform/Geometry.h"

#include <QCursor>
#include <QObject>
#include <QPointF>

#include <functional>

class CFODrawView;
class CInkStrokes;

class CInkOverlay : public QObject {
    Q_OBJECT

public:
    enum Mode { Disabled, Inking, Selecting };
    enum MousePointer { DefaultPointer = 0, CustomPointer = 99 };
    static constexpr double EraseRadius = 30 * 96.0 / 2540.0; // 30 units of 0.01 mm in canvas units
    static constexpr int RepaintMargin = 10;

    // The ink is asked for at each use (the page model may change); it may answer null.
    CInkOverlay(CFODrawView* pView, std::function<CInkStrokes*()> ink);
    ~CInkOverlay() override;

    void SetMode(Mode mode);
    Mode GetMode() const { return m_mode; }
    bool IsEnabled() const { return m_mode != Disabled; }
    // The colour and width (canvas units) of the next strokes.
    void SetDrawingAttributes(platform::COLORREF color, float width);
    platform::COLORREF GetColor() const { return m_color; }
    float GetWidth() const { return m_width; }
    // True while a selection of ink is being moved (from its first move to the pen's release).
    bool IsSelectionBusy() const { return m_bSelectionBusy; }
    // The overlay's pointer: the custom one shows the icon over the view while the overlay is enabled.
    void SetMousePointer(MousePointer pointer);
    MousePointer GetMousePointer() const { return m_pointer; }
    void SetMouseIcon(const QCursor& icon);
    const QCursor& GetMouseIcon() const { return m_icon; }
    // Empties the selection of ink, repainting where it was.
    void ClearSelection();

    // Deletes the strokes within the eraser's radius of the client point and repaints where they were.
    void EraseInkAt(int x, int y);
    // Deletes the selected strokes and repaints where they were.
    void DeleteSelection();
    void SelectAll();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    QPointF ToCanvas(const QPointF& client) const;
    void RepaintCanvasRect(platform::Rect rect);
    bool OnTablet(QEvent* pEvent);
    void ShowPointer();
    // The selection events: busy from the first move of a selection to its end.
    void OnSelectionMoving();
    void OnSelectionMoved();

    CFODrawView* m_pView;
    std::function<CInkStrokes*()> m_ink;
    Mode m_mode = Disabled;
    platform::COLORREF m_color = 0;
    float m_width = 2.0f;
    int m_stroke = -1; // the stroke being written, -1 none
    bool m_dragging = false;
    bool m_bSelectionBusy = false;
    MousePointer m_pointer = DefaultPointer;
    QCursor m_icon;
    QPointF m_dragLast;
};
