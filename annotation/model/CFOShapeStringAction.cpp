/*
 * Gives the string property action its run-time class under CFOShapePropAction, its text, and the
 * fresh action on the same model and shape from which the base builds every inverse and redo step.
 */
#include "annotation/model/CFOShapeStringAction.h"

#include "annotation/model/FOActionTexts.h"

ORV_IMPLEMENT_ABSTRACT(CFOShapeStringAction, &CFOShapePropAction::classInfo, 0)

namespace {
FO_VALUE Initial() {
    FO_VALUE value;
    return value;
}
} // namespace

CFOShapeStringAction::CFOShapeStringAction(CFODataModel* pModel, CFODrawShape* pShape)
    : CFOShapePropAction(pModel, pShape, FOValueKind::String, Initial()) {}

void CFOShapeStringAction::Sprint(QString& text) const {
    text = FOGetActionText(FOActionText::StringAction);
}

CFOShapePropAction* CFOShapeStringAction::NewAction() const {
    return new CFOShapeStringAction(m_pModel, m_pShape);
}
