// The command ids of the viewer's view and frame, its accelerator table and its resources. These numbers are
// persisted in language files and menus: never change them.
#pragma once

#include <QKeyCombination>

#include <array>

namespace ViewerCmd {
// Drawing tools (the tool number is the id minus LineTool).
constexpr int LineTool = 32776;
constexpr int PolyLineTool = 32777;
constexpr int PenTool = 32778;
constexpr int TextTool = 32779;
// The tool ids run without a gap, so the tool number is the id minus 32776: ToolI gives 4 and
// ClearAllTool gives 9, both numbers that arm nothing.
constexpr int ToolI = 32780;
constexpr int RectTool = 32781;
constexpr int EllipseTool = 32782;
constexpr int SolidRectTool = 32783;
constexpr int SolidEllipseTool = 32784;
constexpr int ClearAllTool = 32785;
// BrushTool gives 32786 - 32776 = 10, the brush, the end of the tool range 0..10.
constexpr int BrushTool = 32786;
// Arrow kind k is the id minus 563, so 566 selects kind 3.
constexpr int FirstArrowButton = 564; // arrow kinds 1..8: 564..571
constexpr int LastArrowButton = 571;
constexpr int LineWidth = 34059;
constexpr int LineType = 34060;
// Distinct from ClearAllTool; this is the id that Ctrl+Delete carries in the accelerator table.
constexpr int ClearAll = 34225;
constexpr int SelectMode = 34052;
constexpr int PenColor = 34143;
constexpr int MoreColors = 9949;
constexpr int ColorSelector = 541;
constexpr int Eraser = 34122;
constexpr int AutoPan = 41094;
constexpr int HighlighterBrush = 34127;
constexpr int UpwardDiagonal = 34072;
constexpr int DownwardDiagonal = 34073;
constexpr int DiagonalCross = 34074;
// Four ids for marker styles 0..3: the style is the id minus 34245, so 34247 is style 2.
constexpr int NumberStyleFirst = 34245;
constexpr int NumberStyleLast = 34248;
constexpr int NumbersTool = 34231;
constexpr int ResetNumbers = 34249;
constexpr int ZoomToFit = 32775;
constexpr int ZoomToFitScreen = 34098;
constexpr int ZoomIn25 = 41133;
constexpr int ZoomOut25 = 41132;
constexpr int Zoom100 = 41127;
constexpr int DrawingToolbar = 34230;
constexpr int Export = 34032;
constexpr int ShortcutKeys = 34051;
// The Font tool bar.
constexpr int FontName = 34777;
constexpr int FontSize = 34778;
constexpr int Bold = 34779;
constexpr int Italic = 34780;
constexpr int Underline = 34781;
constexpr int AlignLeft = 34782;
constexpr int AlignCenter = 34783;
constexpr int AlignRight = 34784;
// The canvas's edit commands the accelerator table reaches.
constexpr int EditCopy = 57634;
constexpr int EditCut = 57635;
constexpr int EditPaste = 57637;
constexpr int EditUndo = 57643;
constexpr int EditRedo = 57644;
constexpr int EditSelectAll = 57642;
} // namespace ViewerCmd

namespace ViewerRes {
// The number of the table that ViewerAccelerators returns.
constexpr int AcceleratorTable = 2;
constexpr int FontBar = 151;
constexpr int IconBar = 290;
constexpr int IconBitmap = 292;
constexpr int DrawingDialog = 303;
constexpr int ContextMenu = 378;
constexpr int DrawingPaneTitle = 379;
} // namespace ViewerRes

// Accelerator table 2.
struct ViewerAccelerator {
    // The ViewerCmd id that the key stands for.
    int command;
    // The key with its modifiers; the zoom keys carry the keypad modifier, so only the keypad's
    // plus and minus match them.
    QKeyCombination key;
};

// A function-local static, built on the first call and shared after it; the array size must equal
// the rows given, since missing rows would be value-initialised to command 0 and an extra row does
// not compile.
inline const std::array<ViewerAccelerator, 21>& ViewerAccelerators() {
    // Most tool keys are bare letters with no modifier, which is why a text edit switches the
    // frame's shortcuts off.
    static const std::array<ViewerAccelerator, 21> table = {{
        {ViewerCmd::LineTool, Qt::Key_L},
        {ViewerCmd::PolyLineTool, Qt::Key_O},
        {ViewerCmd::PenTool, Qt::Key_P},
        {ViewerCmd::TextTool, Qt::Key_T},
        {ViewerCmd::ToolI, Qt::Key_I},
        {ViewerCmd::RectTool, Qt::Key_R},
        {ViewerCmd::EllipseTool, Qt::Key_E},
        {ViewerCmd::SolidRectTool, Qt::SHIFT | Qt::Key_R},
        {ViewerCmd::SolidEllipseTool, Qt::SHIFT | Qt::Key_E},
        {ViewerCmd::BrushTool, Qt::Key_B},
        {ViewerCmd::ClearAll, Qt::CTRL | Qt::Key_Delete},
        {ViewerCmd::Eraser, Qt::CTRL | Qt::Key_E},
        {ViewerCmd::AutoPan, Qt::Key_H},
        {ViewerCmd::ZoomIn25, QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus)},
        {ViewerCmd::ZoomOut25, QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Minus)},
        {ViewerCmd::EditCopy, Qt::CTRL | Qt::Key_C},
        {ViewerCmd::EditCut, Qt::CTRL | Qt::Key_X},
        {ViewerCmd::EditPaste, Qt::CTRL | Qt::Key_V},
        {ViewerCmd::EditUndo, Qt::CTRL | Qt::Key_Z},
        {ViewerCmd::EditRedo, Qt::CTRL | Qt::Key_Y},
        {ViewerCmd::EditSelectAll, Qt::CTRL | Qt::Key_A},
    }};
    return table;
}
