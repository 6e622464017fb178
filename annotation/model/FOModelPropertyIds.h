// Property numbers of the canvas properties (record 5020) and of the page properties (record 5030), with the range
// limits of the canvas's ranged properties and the canvas record's field order. These numbers are stored in model
// records and travel in undo actions: they never move.
#pragma once

#include "platform/Geometry.h"

#include <array>

// Canvas properties. 2025..2032 and 2041..2049 are not used.
namespace FOFormProp {
constexpr int FrameOn = 2001;        // BOOL: 3D frame of the form (page background)
constexpr int CloseButton = 2002;    // BOOL: form display flag, the caption's close button
constexpr int MinimizeButton = 2003; // BOOL
constexpr int MaximizeButton = 2004; // BOOL
constexpr int HelpButton = 2005;     // BOOL
constexpr int CaptionIcon = 2006;    // BOOL: form-frame display flag, the caption icon
constexpr int CaptionBar = 2007;     // BOOL: form-frame display flag, the caption bar
constexpr int MarginLines = 2008;    // BOOL: margin (page-break) lines shown
constexpr int GridSpacingX = 2009;   // int, logical units
constexpr int GridSpacingY = 2010;   // int, logical units
constexpr int GridColor = 2011;      // colour of the grid pen
constexpr int GridShown = 2012;      // BOOL
constexpr int SnapToGrid = 2013;     // BOOL: kept in the record; the canvas never snaps points
constexpr int GridStyle = 2014;      // int: 0 crosses, 1 dots, 2 lines
constexpr int MarginLeft = 2015;     // int
constexpr int MarginTop = 2016;      // int
constexpr int MarginRight = 2017;    // int
constexpr int MarginBottom = 2018;   // int
constexpr int SpareText = 2019;      // string: stored and compared only
constexpr int Caption = 2020;        // string: the canvas caption
constexpr int CanvasOption = 2021;   // int, read by the canvas
constexpr int DesignMode = 2022;     // BOOL: editing mode
constexpr int SpareFlag = 2023;      // BOOL: stored and compared only
constexpr int LinkMode = 2024;       // BOOL: clicks on shapes start link shapes
constexpr int FaceName = 2033;       // string: caption font face
constexpr int FontPointSize = 2034;  // int, 2 or more
constexpr int FontHeight = 2035;     // int, logical units
constexpr int FontColor = 2036;      // colour of the caption text
constexpr int FontWeight = 2037;     // int 0..1000
constexpr int FontItalic = 2038;     // BOOL
constexpr int FontUnderline = 2039;  // BOOL
constexpr int FontStrikeOut = 2040;  // BOOL
constexpr int BackColor = 2050;      // colour of the canvas (fill types 0, 1, 42..99)
constexpr int AroundColor = 2051;    // colour around the canvas
constexpr int FillType = 2052;       // int 0..111
constexpr int PatternColor = 2053;   // colour of patterns and hatches (fill types 2..41, 100..111)

constexpr int First = 2001;
constexpr int Last = 2053;
} // namespace FOFormProp

// Range limits of the ranged canvas properties (inclusive).
namespace FOFormPropRange {
constexpr int MinPointSize = 2;     // 2034
constexpr int MaxFontWeight = 1000; // 2037
constexpr int MaxFillType = 111;    // 2052: the last fill type that has a brush (grid lines 100..111)
// 2015..2018: a margin is a length on the canvas, within the coordinate bound of every record.
constexpr int MaxMargin = platform::MaxCoordinate;
} // namespace FOFormPropRange

// The order in which the canvas record stores its properties, after its record id. Never reorder.
constexpr std::array<int, 36> kFormRecordFieldOrder = {
    2019, 2020, 2021, 2022, 2023, 2050, 2051, 2033, 2034, 2036, 2035, 2037, 2038, 2039, 2040, 2009, 2010, 2011,
    2015, 2016, 2017, 2018, 2012, 2008, 2002, 2003, 2004, 2005, 2006, 2007, 2001, 2052, 2053, 2024, 2013, 2014,
};

// Page properties.
namespace FOPageProp {
constexpr int PageNumber = 3001; // int: the number the manager finds the page by (1000 and up)
constexpr int Marked = 3002;     // BOOL: the marked (current) item of a page list; not in the record
constexpr int Reserved = 3003;   // accepted and ignored by the getter and the setter
constexpr int ModelId = 3004;    // string: the page's name in the manager (Page0, ...)
constexpr int PageColor = 3005;  // colour
} // namespace FOPageProp
