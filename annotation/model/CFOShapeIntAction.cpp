/*
 * Builds the integer property action on CFOShapePropAction with kind Int, both values starting at
 * -1; NewAction makes the bare copy that undo and redo fill.
 */
#include "annotation/model/CFOShapeIntAction.h"

#include "annotation/model/FOActionTexts.h"

ORV_IMPLEMENT_ABSTRACT(CFOShapeIntAction, &CFOShapePropAction::classInfo, 0)

namespace {
FO_VALUE Initial() {
    FO_VALUE value;
    value.m_nValue = -1;
    return value;
}
} // namespace

CFOShapeIntAction::CFOShapeIntAction(CFODataModel* pModel, CFODrawShape* pShape)
    : CFOShapePropAction(pModel, pShape, FOValueKind::Int, Initial()) {}

void CFOShapeIntAction::Sprint(QString& text) const {
    text = FOGetActionText(FOActionText::IntAction);
}

// The new action carries only the model and the shape; NewStep then sets its property id and
// value.
CFOShapePropAction* CFOShapeIntAction::NewAction() const {
    return new CFOShapeIntAction(m_pModel, m_pShape);
}
