// The viewer's drawing tools as numbers, and what does not depend on a view: the tool table (shape type, drag state,
// cursor resource), the arrow kinds of the line tool and their line ends, the colour table of the colour keys, the
// tool cycle of the Space key, and the picture of a tool cursor.
//
// The numbers are stored in the options record or sent as commands by menus, keys and the drawing tool bar; they
// never move. The colour index is process-wide (the colour keys, Left/Right and the wheel move it). UI thread only.
#pragma once

#include "annotation/shapes/FODrawStyle.h"
#include "platform/Geometry.h"
#include "viewer/ViewerCommandIds.h"

#include <QImage>
#include <QString>

#include <array>

class CFOBaseEndObject;

namespace ViewerTool {
constexpr int Line = 0;
constexpr int Polyline = 1;
constexpr int Pen = 2;
constexpr int Text = 3;
constexpr int Unarmed4 = 4; // command I: the number is kept, nothing is armed
constexpr int Rectangle = 5;
constexpr int Ellipse = 6;
constexpr int SolidRectangle = 7;
constexpr int SolidEllipse = 8;
constexpr int Unarmed9 = 9;
constexpr int Brush = 10;
constexpr int SelectArrow = 11; // only the arrow cursor of the initial update
constexpr int Marker = 12;
constexpr int None = 13; // no tool chosen yet
} // namespace ViewerTool

// Cursor resources of the tools (pictures in the resource folder's "cursors" folder) and of the viewer's modes.
namespace ViewerCursorId {
constexpr int Stroke = 28285; // pen and brush (the canvas's stroke cursor)
constexpr int Figure = 28293; // rectangles and markers
constexpr int Text = 28309;
constexpr int Ellipse = 28322;
constexpr int Line = 28344;
constexpr int Polyline = 28346;
constexpr int Eraser = 347;
constexpr int PencilIcon = 298; // icons/298.png, 24 x 24: drawn into the large tool cursors
} // namespace ViewerCursorId

// Shape types and drag states the tools arm.
namespace ViewerToolArm {
constexpr int LineType = 24;
constexpr int ArrowLineType = 25;
constexpr int PolylineType = 26;
constexpr int PenType = 37;
constexpr int TextType = 2;
constexpr int RectangleType = 30;
constexpr int EllipseType = 23;
constexpr int BrushType = 43;
constexpr int RectMarkerType = 6500;
constexpr int EllipseMarkerType = 6600;

constexpr int EllipseReady = 10;
constexpr int FigureReady = 15;
constexpr int LineReady = 25;
constexpr int PenReady = 34;
constexpr int PolylineReady = 38;
constexpr int PanReady = 50;
constexpr int PanLast = 52;
constexpr int BrushReady = 77;
constexpr int InkReady = 79;
constexpr int Eraser = 80;
} // namespace ViewerToolArm

// Command numbers of the tools and modes (menus, keys, the drawing tool bar): the tools' names for the viewer's
// command ids.
namespace ViewerToolCommand {
constexpr int FirstArrowButton = ViewerCmd::FirstArrowButton;
constexpr int LastArrowButton = ViewerCmd::LastArrowButton;
constexpr int ZoomToFit = ViewerCmd::ZoomToFit;
constexpr int Line = ViewerCmd::LineTool; // LineTool..BrushTool: tool (command - LineTool)
constexpr int Polyline = ViewerCmd::PolyLineTool;
constexpr int Pen = ViewerCmd::PenTool;
constexpr int Text = ViewerCmd::TextTool;
constexpr int ToolI = ViewerCmd::ToolI;
constexpr int Rectangle = ViewerCmd::RectTool;
constexpr int Ellipse = ViewerCmd::EllipseTool;
constexpr int SolidRectangle = ViewerCmd::SolidRectTool;
constexpr int SolidEllipse = ViewerCmd::SolidEllipseTool;
constexpr int ClearAll = ViewerCmd::ClearAllTool;
constexpr int Brush = ViewerCmd::BrushTool;
constexpr int SelectMode = ViewerCmd::SelectMode;
constexpr int Eraser = ViewerCmd::Eraser;
constexpr int AutoPan = ViewerCmd::AutoPan;
constexpr int PenColor = ViewerCmd::PenColor;
constexpr int ColorSelector = ViewerCmd::ColorSelector;
constexpr int MoreColors = ViewerCmd::MoreColors;
constexpr int HighlighterBrush = ViewerCmd::HighlighterBrush;
constexpr int UpwardDiagonal = ViewerCmd::UpwardDiagonal;
constexpr int DownwardDiagonal = ViewerCmd::DownwardDiagonal;
constexpr int DiagonalCross = ViewerCmd::DiagonalCross;
constexpr int NumbersTool = ViewerCmd::NumbersTool;
constexpr int FirstMarkerStyle = ViewerCmd::NumberStyleFirst; // marker styles 0..3
constexpr int LastMarkerStyle = ViewerCmd::NumberStyleLast;
constexpr int ResetNumbers = ViewerCmd::ResetNumbers;
constexpr int LineWidth = ViewerCmd::LineWidth;
constexpr int LineType = ViewerCmd::LineType;
constexpr int Export = ViewerCmd::Export;
constexpr int ShortcutKeys = ViewerCmd::ShortcutKeys;
constexpr int ZoomIn25 = ViewerCmd::ZoomIn25;
constexpr int ZoomOut25 = ViewerCmd::ZoomOut25;
constexpr int Undo = ViewerCmd::EditUndo;
constexpr int Redo = ViewerCmd::EditRedo;
} // namespace ViewerToolCommand

namespace ViewerTools {

constexpr int MaxLineWidth = 30;
constexpr int MaxDashStyle = 5;
constexpr int MaxArrowKind = 8;
constexpr int MaxBrushKind = 4;
constexpr int MaxMarkerStyle = 3;

// The line-end kinds (start, end) of an arrow kind 0..8; none (0, 0) for any other value.
void GetArrowKinds(int nArrowKind, int& nStart, int& nEnd);
// A new line end of a kind 1..39 (no references yet); null for any other kind.
CFOBaseEndObject* CreateArrowObject(int nKind);

// The colour keys' table: red, orange, yellow, green, cyan, blue, purple, black.
constexpr std::array<platform::COLORREF, 8> ColorTable{0x0000FF, 0x00A5FF, 0x00FFFF, 0x00FF00,
                                                       0xFFFF00, 0xFF0000, 0x800080, 0x000000};
int GetColorIndex();
// Stored as given when it lies in 0..7; else nothing.
void SetColorIndex(int nIndex);
// The index one back (0 goes to 7) or on (7 goes to 0), stored.
int StepColorIndex(bool bForward);

// The Space key's cycle 0, 1, 2, 10, 3, 5, 6, 7, 8: the next (after 8 the first) or previous (before 0 the last)
// tool; a tool outside the cycle gives 0.
int CycleTool(int nTool, bool bForward);

// Changes a tool makes to the draw style built from the options (StyleChange bits).
enum StyleChange : unsigned {
    NoLineEnds = 1u, // start and end kinds none
    Filled = 2u,     // fill type 1
    PlainLine = 4u,  // line style 0
    WhiteText = 8u,  // text colour white
};
void ApplyStyleChanges(FODrawStyle& style, unsigned nChanges);

// A row of the tool table: what choosing the tool arms on the canvas, and how it changes the draw style.
struct ToolArming {
    int nTool;
    int nShapeType;   // 0: chosen from the style or the options (the line and the marker)
    int nCursor;      // the cursor resource
    bool bToolCursor; // set as the tool cursor (also the canvas's drawing cursor), else only shown
    int nDragState;
    unsigned nChosenStyle;  // StyleChange bits when the tool is chosen
    unsigned nRefreshStyle; // StyleChange bits when its draw style is rebuilt
};
// The row of a tool; null for the tools that arm nothing (4, 9, 11, 13 and numbers outside the table).
const ToolArming* FindToolArming(int nTool);

// The cursor resource a tool's table row names (0 for tools that arm nothing).
int ToolCursorResource(int nTool);
bool IsToolCursorResource(int nId);

// What a tool cursor shows.
struct ToolCursorInput {
    int nTool = ViewerTool::None;
    FODrawStyle style;
    bool bSmall = false;      // the small-cursor option: a disc only
    int nBrushStyle = 1;      // the brush kind armed on the canvas
    int nBrushHalfWidth = 11; // the brush's half width
    int nMarkerStyle = 0;
    QString strMarkerLabel; // the next marker label (shown by the marker tool)
    QImage pencil;          // 24 x 24, drawn into the large cursors except the marker's; may be null
    int nDotsPerInch = 96;  // the view's vertical resolution
};
struct ToolCursorPicture {
    QImage image; // ARGB32: white in the drawing is transparent; null for tools that get no cursor
    platform::Point hotSpot;
};
// The tool cursor: 16 x 16 (small) or 36 x 36 (large) with the tool's preview in the style's colour; null for the
// tools that draw nothing (4, 9, 13, and 11, which is the system arrow).
ToolCursorPicture BuildToolCursorPicture(const ToolCursorInput& input);

} // namespace ViewerTools
