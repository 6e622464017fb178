/*
 * Builds the unsigned 32-bit property action on CFOShapePropAction with kind DWord, both values
 * starting at 0; NewAction makes the bare copy that undo and redo fill.
 */
#include "annotation/model/CFOShapeDWordAction.h"

#include "annotation/model/FOActionTexts.h"

ORV_IMPLEMENT_ABSTRACT(CFOShapeDWordAction, &CFOShapePropAction::classInfo, 0)

namespace {
FO_VALUE Initial() {
    FO_VALUE value;
    value.m_dwValue = 0;
    return value;
}
} // namespace

CFOShapeDWordAction::CFOShapeDWordAction(CFODataModel* pModel, CFODrawShape* pShape)
    : CFOShapePropAction(pModel, pShape, FOValueKind::DWord, Initial()) {}

void CFOShapeDWordAction::Sprint(QString& text) const {
    text = FOGetActionText(FOActionText::DWordAction);
}

// The new action carries only the model and the shape; NewStep then sets its property id and
// value.
CFOShapePropAction* CFOShapeDWordAction::NewAction() const {
    return new CFOShapeDWordAction(m_pModel, m_pShape);
}
