/*
 * Fills the program's string table with the English action texts and looks texts up by number. The
 * first FOGetActionText registers them once through a function-local static, so a lookup made
 * before RegisterModelClasses still finds its text. Any later registration adds the same pairs
 * again.
 */
#include "annotation/model/FOActionTexts.h"

#include "text/StringTable.h"

#include <map>

void RegisterActionTexts() {
    using namespace FOActionText;
    // Some numbers share a text: AddShape and AddShapes both read "Add Shape", and so do the move
    // and remove pairs.
    RegisterStringTable({
        {AddShape, QStringLiteral("Add Shape")},
        {AddShapes, QStringLiteral("Add Shape")},
        {AlignTop, QStringLiteral("Align Top")},
        {AlignMiddle, QStringLiteral("Align Middle")},
        {AlignBottom, QStringLiteral("Align Bottom")},
        {AlignLeft, QStringLiteral("Align Left")},
        {AlignCenter, QStringLiteral("Align Center")},
        {AlignRight, QStringLiteral("Align Right")},
        {UnknownAction, QStringLiteral("*Unknown Action")},
        {MoveShape, QStringLiteral("Move Shape")},
        {MoveShapes, QStringLiteral("Move Shape")},
        {OrderNone, QStringLiteral("None action")},
        {BringToFront, QStringLiteral("Bring Shape To Front")},
        {SendToBack, QStringLiteral("Send Shapeto Back")},
        {BringForward, QStringLiteral("Bring Shape Forward")},
        {SendBackward, QStringLiteral("Send Shape Backward")},
        {OrderShape, QStringLiteral("Order Shape")},
        {RemoveShape, QStringLiteral("Remove Shape")},
        {RemoveShapes, QStringLiteral("Remove Shape")},
        {ResizeShape, QStringLiteral("Resize Shape")},
        {MoveHandleSize, QStringLiteral("Move Handle Size")},
        {RemoveSpot, QStringLiteral("Remove Spot")},
        {AddNewSpot, QStringLiteral("Add New Spot")},
        {MacroAction, QStringLiteral("Macro Action")},
        {ChangeShapeProperty, QStringLiteral("Change Shape Property")},
        {ChangeModelProperty, QStringLiteral("Change Model Property")},
        {BoolAction, QStringLiteral("BOOL Action")},
        {IntAction, QStringLiteral("INT Action")},
        {StringAction, QStringLiteral("String Action")},
        {FloatAction, QStringLiteral("float Action")},
        {DoubleAction, QStringLiteral("double Action")},
        {DWordAction, QStringLiteral("DWord Action")},
        {DateTimeAction, QStringLiteral("DateTime Action")},
        {ColorAction, QStringLiteral("Color Action")},
    });
}

QString FOGetActionText(unsigned nStringId) {
    // The comma operator runs the registration as the bool's initialiser, and C++ runs that
    // initialiser once, on the first call. The cast below only marks the value as used.
    static const bool s_registered = (RegisterActionTexts(), true);
    (void)s_registered;
    return GetString(nStringId);
}
