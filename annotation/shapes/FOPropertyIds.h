// Property numbers of the style record and the record ids of the property records. These numbers are stored in
// shape and model records and travel in undo actions: they never move; new entries go at the end of their group.
#pragma once

#include <array>
#include <cstdint>

// Record ids of the property records (the first int32 of each record).
namespace FORecordId {
constexpr int32_t Style = 5001;  // CFOCompProperties, every shape's style record
constexpr int32_t Canvas = 5020; // the canvas properties
constexpr int32_t Page = 5030;   // the page properties
} // namespace FORecordId

// Value kinds, the FO_VALUE tags.
namespace FOValueKind {
constexpr int Bool = 0;
constexpr int String = 1;
constexpr int Int = 2;
constexpr int Float = 3;
constexpr int Double = 4;
constexpr int DWord = 5;
constexpr int DateTime = 6;
constexpr int Color = 7;
} // namespace FOValueKind

// Properties of the style record. 1049 and 1059 are not used.
namespace FOProp {
constexpr int Caption = 1001;            // string: the text of a text shape
constexpr int HorzAlign = 1002;          // int: 0 left, 1 centre, 2 right
constexpr int VertAlign = 1003;          // int: 0 top, 1 centre, 2 bottom (without word wrap)
constexpr int WordWrap = 1004;           // BOOL
constexpr int ObjectName = 1005;         // string, kept unique by the model
constexpr int ShapeType = 1006;          // int: the model's creation number
constexpr int Visible = 1007;            // BOOL: drawn and selectable
constexpr int LineDialogFlag = 1008;     // BOOL: only handed to the line-format dialog
constexpr int TabOrder = 1009;           // int
constexpr int DrawBodyChoice = 1010;     // BOOL: which body-drawing operation draw uses
constexpr int AnchorMark = 1011;         // BOOL: the anchor shape of a multiple selection
constexpr int SpareFlag = 1012;          // BOOL: no reader
constexpr int SelectionFlag = 1013;      // BOOL: only read by the view's all-selected test
constexpr int Locked = 1014;             // BOOL
constexpr int ProtectResize = 1015;      // BOOL
constexpr int ProtectSelect = 1016;      // BOOL
constexpr int ProtectMove = 1017;        // BOOL
constexpr int ProtectRotate = 1018;      // BOOL
constexpr int ProtectPrint = 1019;       // BOOL
constexpr int ProtectCopy = 1020;        // BOOL
constexpr int ProtectDelete = 1021;      // BOOL
constexpr int KeepAspect = 1022;         // BOOL
constexpr int LineWidth = 1023;          // int, logical units
constexpr int LineColor = 1024;          // colour
constexpr int LineStyle = 1025;          // int 0..4
constexpr int ShadowColor = 1026;        // colour
constexpr int ShadowPatternColor = 1027; // colour
constexpr int ShadowOffsetX = 1028;      // int
constexpr int ShadowOffsetY = 1029;      // int
constexpr int ShadowFillType = 1030;     // int 0..91
constexpr int ShadowFillStyle = 1031;    // int 0..5
constexpr int ShadowOn = 1032;           // BOOL
constexpr int FaceName = 1033;           // string
constexpr int FontPointSize = 1034;      // int, 2 or more
constexpr int FontHeight = 1035;         // int, logical units
constexpr int FontColor = 1036;          // colour
constexpr int FontWeight = 1037;         // int 0..1000
constexpr int FontItalic = 1038;         // BOOL
constexpr int FontUnderline = 1039;      // BOOL
constexpr int FontStrikeOut = 1040;      // BOOL
constexpr int FillColor = 1041;          // colour
constexpr int FillFlag = 1042;           // BOOL: kept with the fill group
constexpr int FillType = 1043;           // int 0..91
constexpr int FillStyle = 1044;          // int 0..5
constexpr int PatternColor = 1045;       // colour
constexpr int BulletColor = 1046;        // colour
constexpr int BulletType = 1047;         // int
constexpr int LinkAction = 1048;         // int, 0 none
constexpr int CursorKind = 1050;         // int
constexpr int LinkTarget = 1051;         // string
constexpr int StartArrowKind = 1052;     // int, 0 none
constexpr int EndArrowKind = 1053;       // int, 0 none
constexpr int StartArrowWidth = 1054;    // int, added to the line width
constexpr int EndArrowWidth = 1055;      // int
constexpr int StartArrowLength = 1056;   // int, added to twice the line width
constexpr int EndArrowLength = 1057;     // int
constexpr int NoLine = 1058;             // BOOL: the pen is drawn with no-pen style
constexpr int PortWidth = 1060;          // int
constexpr int PortHeight = 1061;         // int
constexpr int PortKind = 1062;           // int: 0 rectangle, 1 ellipse, 2 diamond

constexpr int First = 1001;
constexpr int Last = 1062;
} // namespace FOProp

// Range limits of the ranged style properties (inclusive).
namespace FOPropRange {
constexpr int MaxLineStyle = 4;     // 1025
constexpr int MaxFillType = 91;     // 1030, 1043
constexpr int MaxFillStyle = 5;     // 1031, 1044
constexpr int MinPointSize = 2;     // 1034
constexpr int MaxFontWeight = 1000; // 1037
} // namespace FOPropRange

// The order in which the style record stores its properties, after its record id. Never reorder.
constexpr std::array<int, 60> kStyleRecordFieldOrder = {
    1002, 1003, 1004, 1005, 1001, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1014, 1013, 1041,
    1042, 1045, 1033, 1034, 1036, 1035, 1037, 1038, 1039, 1040, 1023, 1024, 1058, 1025, 1043,
    1044, 1026, 1027, 1028, 1029, 1030, 1031, 1032, 1046, 1047, 1048, 1051, 1050, 1052, 1053,
    1056, 1054, 1057, 1055, 1015, 1016, 1017, 1018, 1019, 1021, 1020, 1022, 1060, 1061, 1062,
};
