/*
 * Builds the float property action on CFOShapePropAction with kind Float, both values starting at
 * 0; NewAction makes the bare copy that undo and redo fill.
 */
#include "annotation/model/CFOShapeFloatAction.h"

#include "annotation/model/FOActionTexts.h"

ORV_IMPLEMENT_ABSTRACT(CFOShapeFloatAction, &CFOShapePropAction::classInfo, 0)

namespace {
FO_VALUE Initial() {
    FO_VALUE value;
    value.m_fValue = 0.0f;
    return value;
}
} // namespace

CFOShapeFloatAction::CFOShapeFloatAction(CFODataModel* pModel, CFODrawShape* pShape)
    : CFOShapePropAction(pModel, pShape, FOValueKind::Float, Initial()) {}

void CFOShapeFloatAction::Sprint(QString& text) const {
    text = FOGetActionText(FOActionText::FloatAction);
}

// The new action carries only the model and the shape; NewStep then sets its property id and
// value.
CFOShapePropAction* CFOShapeFloatAction::NewAction() const {
    return new CFOShapeFloatAction(m_pModel, m_pShape);
}
