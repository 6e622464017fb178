// The drag states of the pointer tools (m_dragState of the drawing view). A viewer compares these numbers and a tool
// selection writes the ready states, so they never move.
#pragma once

namespace FOToolState {
// The drag states of the pointer tools (the viewer compares these numbers).
constexpr int BandPressed = 1;
constexpr int Banding = 2;
constexpr int ResizePressed = 8;
constexpr int Resizing = 9;
constexpr int EllipseReady = 10;
constexpr int EllipsePressed = 11;
constexpr int EllipseDragging = 12;
constexpr int RectReady = 15;
constexpr int RectPressed = 16;
constexpr int RectDragging = 17;
constexpr int LineReady = 25;
constexpr int LinePressed = 26;
constexpr int LineDragging = 27;
constexpr int PenReady = 34;
constexpr int PenStroking = 35;
constexpr int PolylineReady = 38;
constexpr int PolylineFirst = 39;
constexpr int PolylineAdding = 40;
constexpr int PanReady = 50;
constexpr int PanPressed = 51;
constexpr int Panning = 52;
constexpr int MovePressed = 58;
constexpr int Moving = 59;
constexpr int PointPressed = 60;
constexpr int PointDragging = 61;
constexpr int AnchorPressed1 = 62; // anchors 1-5: 62, 64, 66, 68, 70; dragging the odd state after each
constexpr int AnchorDragging5 = 71;
constexpr int BrushReady = 77;
constexpr int BrushStroking = 78;
constexpr int InkPen = 79;
constexpr int Eraser = 80;

// The control anchor drags: anchor n (1-5) is pressed in AnchorPressed1 + 2 (n - 1) and dragged in the state after.
constexpr bool IsAnchorPressed(int state) {
    return state >= AnchorPressed1 && state < AnchorDragging5 && state % 2 == 0;
}
constexpr bool IsAnchorDragging(int state) {
    return state > AnchorPressed1 && state <= AnchorDragging5 && state % 2 == 1;
}

// A press on the selected shape's handle, point or anchor (a Ctrl press on a segment has inserted a point), still
// without a drag.
constexpr bool IsHandlePressed(int state) {
    return state == ResizePressed || state == PointPressed || IsAnchorPressed(state);
}
// The edit drags that change shapes already there: move, resize, point and anchor.
constexpr bool IsEditDrag(int state) {
    return state == Moving || state == Resizing || state == PointDragging || IsAnchorDragging(state);
}
} // namespace FOToolState
