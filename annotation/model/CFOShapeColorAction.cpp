/*
 * Builds the colour property action on CFOShapePropAction with kind Color, both values starting at
 * 0; NewAction makes the bare copy that undo and redo fill.
 */
#include "annotation/model/CFOShapeColorAction.h"

#include "annotation/model/FOActionTexts.h"

ORV_IMPLEMENT_ABSTRACT(CFOShapeColorAction, &CFOShapePropAction::classInfo, 0)

namespace {
FO_VALUE Initial() {
    FO_VALUE value;
    value.m_crValue = 0;
    return value;
}
} // namespace

CFOShapeColorAction::CFOShapeColorAction(CFODataModel* pModel, CFODrawShape* pShape)
    : CFOShapePropAction(pModel, pShape, FOValueKind::Color, Initial()) {}

void CFOShapeColorAction::Sprint(QString& text) const {
    text = FOGetActionText(FOActionText::ColorAction);
}

// The new action carries only the model and the shape; NewStep then sets its property id and
// value.
CFOShapePropAction* CFOShapeColorAction::NewAction() const {
    return new CFOShapeColorAction(m_pModel, m_pShape);
}
