// The kit's shape type numbers (style property 1006), the default box each creatable type takes when it is dropped
// with an empty or tiny rectangle, and the type texts from which the model builds unique names and captions. These
// numbers are stored in shape records and chosen by the viewer's tools: they never move.
#pragma once

#include <QString>

namespace FOShapeType {
constexpr int None = 0;
constexpr int StaticRect = 1;
constexpr int Static = 2; // the text shape
constexpr int Radio = 7;
constexpr int Tab = 16;
constexpr int Image = 22;
constexpr int Ellipse = 23;
constexpr int Line = 24;
constexpr int ArrowLine = 25; // the line tool's type while a line end is chosen; makes nothing by type
constexpr int PolyLine = 26;
constexpr int Polygon = 27;
constexpr int BezierLine = 28;
constexpr int CloseBezier = 29;
constexpr int Rect = 30;
constexpr int HyLink = 32;
constexpr int Wmf = 33;
constexpr int Composite = 34;
constexpr int Emf = 35;
constexpr int FreeLine = 37;
constexpr int CloseFreeLine = 38;
constexpr int RoundRect = 40;
constexpr int DimLine = 41;
constexpr int Grid = 42;
constexpr int PaintLine = 43;
constexpr int FirstGeometric = 51;
constexpr int LastGeometric = 71;
constexpr int Group = 89;
constexpr int Port = 90;
constexpr int Link = 91;
constexpr int UpRightLink = 92;
constexpr int CornerLink = 93;
constexpr int BezierLink = 94;
} // namespace FOShapeType

// String numbers of the type texts.
namespace FOTypeText {
constexpr unsigned Custom = 28163;
constexpr unsigned RadioCaption = 28184; // the four-line caption of type 7
} // namespace FOTypeText

// The default box of a type, as offsets from the drop point: (x + left, y + top, x + right, y + bottom).
struct FODefaultBox {
    int left;
    int top;
    int right;
    int bottom;
};

// The default box of a type of the creation table; false for a type that makes nothing.
bool FOGetDefaultBox(int nType, FODefaultBox& box);
// The string number of a type's text: the name stem (bCaption false) or the caption stem (true). A type without a
// text of its own gets 28163; type 7 has its own caption text.
unsigned FOGetTypeTextId(int nType, bool bCaption);
// The text of a type string number from the program's own texts, whatever the language chosen (a stored name or
// caption must not depend on it); empty for an unknown number.
QString FOGetBuiltInTypeText(unsigned nStringId);
