/*
 * Builds the Boolean property action on CFOShapePropAction with kind Bool, both values starting at
 * 1; NewAction makes the bare copy that undo and redo fill.
 */
#include "annotation/model/CFOShapeBoolAction.h"

#include "annotation/model/FOActionTexts.h"

ORV_IMPLEMENT_ABSTRACT(CFOShapeBoolAction, &CFOShapePropAction::classInfo, 0)

namespace {
FO_VALUE Initial() {
    FO_VALUE value;
    value.m_bValue = 1;
    return value;
}
} // namespace

CFOShapeBoolAction::CFOShapeBoolAction(CFODataModel* pModel, CFODrawShape* pShape)
    : CFOShapePropAction(pModel, pShape, FOValueKind::Bool, Initial()) {}

void CFOShapeBoolAction::Sprint(QString& text) const {
    text = FOGetActionText(FOActionText::BoolAction);
}

// The new action carries only the model and the shape; NewStep then sets its property id and
// value.
CFOShapePropAction* CFOShapeBoolAction::NewAction() const {
    return new CFOShapeBoolAction(m_pModel, m_pShape);
}
