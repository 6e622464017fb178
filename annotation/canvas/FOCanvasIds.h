// Numbers of the drawing view that other code and stored settings rely on: command ids (menus, tool bars, keys and the
// viewer's remote commands send them), cursor resource ids (the pictures in the resource folder's "cursors" folder),
// timer ids, the zoom limits and the drag states the view core reads. They never move.
#pragma once

namespace FOCommand {
// Zoom commands of the view.
constexpr int Zoom100 = 41127;
constexpr int ZoomOut = 41132;
constexpr int ZoomIn = 41133;
constexpr int ZoomWholePage = 41144;
// Edit commands of the view (the standard edit ids, and the drawing kit's).
constexpr int EditDelete = 57632;
constexpr int EditCopy = 57634;
constexpr int EditCut = 57635;
constexpr int EditPaste = 57637;
constexpr int EditSelectAll = 57642;
constexpr int EditUndo = 57643;
constexpr int EditRedo = 57644;
constexpr int AlignLeft = 41012;
constexpr int AlignRight = 41013;
constexpr int AlignTop = 41014;
constexpr int AlignBottom = 41015;
constexpr int TabOrder = 41034;
constexpr int DrawSelect = 41057;
constexpr int TextBullet = 41171;
} // namespace FOCommand

namespace FOCursorId {
// The canvas's own cursor pictures.
constexpr int LinePoint = 28177;    // over a line point, or insert-point position (Ctrl)
constexpr int RemovePoint = 28178;  // remove-point position (Ctrl over a point of a line with more than two points)
constexpr int MoveShape = 28225;    // over a movable shape
constexpr int MovingShapes = 28230; // while shapes are moved
constexpr int Drawing = 28251;      // default drawing cursor; point and resize drags
constexpr int Stroke = 28285;       // pen, brush and ink strokes
constexpr int LinkPoint = 28313;    // over a link point when the canvas allows links
constexpr int PanOpen = 28356;      // pan, hand open
constexpr int PanClosed = 28357;    // pan, hand closed
constexpr int Anchor = 29000;       // over a control anchor of the selected shape
// System cursors.
constexpr int Arrow = 32512;
constexpr int SizeNWSE = 32642;
constexpr int SizeNESW = 32643;
constexpr int SizeWE = 32644;
constexpr int SizeNS = 32645;
} // namespace FOCursorId

namespace FOTimerId {
constexpr int AutoPan = 3092; // started by the pointer tool near the edges during drags
constexpr int AutoPanPeriodMs = 80;
} // namespace FOTimerId

namespace FOZoom {
constexpr double Step = 1.25;
// The single-precision value of 0.1, widened: 0.10000000149011612.
constexpr double Min = static_cast<double>(0.1f);
constexpr double Max = 15.0;
constexpr int CentringTolerance = 2; // pixels
constexpr int AutoPanMargin = 40;    // pixels from a client edge
constexpr int AutoPanStep = 40;      // pixels, times the zoom scale
} // namespace FOZoom

namespace FODragState {
constexpr int Select = 0;
// Ready states of the figure tools (IsShapeToolReady).
constexpr int EllipseReady = 10;
constexpr int RectangleReady = 15;
constexpr int LineReady = 25;
constexpr int PolylineReady = 38;
constexpr int FigureReady75 = 75;
// Edit drags with tracking outlines.
constexpr int PointDrag = 61;
constexpr int AnchorDrag1 = 63; // anchors 2-5: 65, 67, 69, 71
} // namespace FODragState
