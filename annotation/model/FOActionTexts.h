// The English texts of the actions in the program's string table, looked up through the language texts so that a
// language file replaces them.
#pragma once

#include <QString>

namespace FOActionText {
constexpr unsigned AddShape = 28123;
constexpr unsigned AddShapes = 28124;
constexpr unsigned AlignTop = 28126;
constexpr unsigned AlignMiddle = 28127;
constexpr unsigned AlignBottom = 28128;
constexpr unsigned AlignLeft = 28129;
constexpr unsigned AlignCenter = 28130;
constexpr unsigned AlignRight = 28131;
constexpr unsigned UnknownAction = 28132;
constexpr unsigned MoveShape = 28137;
constexpr unsigned MoveShapes = 28138;
constexpr unsigned OrderNone = 28139;
constexpr unsigned BringToFront = 28140;
constexpr unsigned SendToBack = 28141;
constexpr unsigned BringForward = 28142;
constexpr unsigned SendBackward = 28143;
constexpr unsigned OrderShape = 28144;
constexpr unsigned RemoveShape = 28145;
constexpr unsigned RemoveShapes = 28146;
constexpr unsigned ResizeShape = 28148;
constexpr unsigned MoveHandleSize = 28153;
constexpr unsigned RemoveSpot = 28181;
constexpr unsigned AddNewSpot = 28182;
constexpr unsigned MacroAction = 28186;
constexpr unsigned ChangeShapeProperty = 28192;
constexpr unsigned ChangeModelProperty = 28193;
constexpr unsigned BoolAction = 28401;
constexpr unsigned IntAction = 28402;
constexpr unsigned StringAction = 28403;
constexpr unsigned FloatAction = 28404;
constexpr unsigned DoubleAction = 28405;
constexpr unsigned DWordAction = 28406;
constexpr unsigned DateTimeAction = 28407;
constexpr unsigned ColorAction = 28408;
} // namespace FOActionText

// Adds the action texts to the program's string table (again: the same texts). Called by RegisterModelClasses and,
// once, by the first FOGetActionText.
void RegisterActionTexts();
// The text of a string number through the language texts.
QString FOGetActionText(unsigned nStringId);
