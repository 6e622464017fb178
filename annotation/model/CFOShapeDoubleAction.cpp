/*
 * Builds the double property action on CFOShapePropAction with kind Double, both values starting
 * at 0; NewAction makes the bare copy that undo and redo fill.
 */
#include "annotation/model/CFOShapeDoubleAction.h"

#include "annotation/model/FOActionTexts.h"

ORV_IMPLEMENT_ABSTRACT(CFOShapeDoubleAction, &CFOShapePropAction::classInfo, 0)

namespace {
FO_VALUE Initial() {
    FO_VALUE value;
    value.m_dValue = 0.0;
    return value;
}
} // namespace

CFOShapeDoubleAction::CFOShapeDoubleAction(CFODataModel* pModel, CFODrawShape* pShape)
    : CFOShapePropAction(pModel, pShape, FOValueKind::Double, Initial()) {}

void CFOShapeDoubleAction::Sprint(QString& text) const {
    text = FOGetActionText(FOActionText::DoubleAction);
}

// The new action carries only the model and the shape; NewStep then sets its property id and
// value.
CFOShapePropAction* CFOShapeDoubleAction::NewAction() const {
    return new CFOShapeDoubleAction(m_pModel, m_pShape);
}
