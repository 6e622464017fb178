/*
 * Builds the date-time property action on CFOShapePropAction with kind DateTime; NewAction makes
 * the bare copy that undo and redo fill.
 */
#include "annotation/model/CFOShapeDateTimeAction.h"

#include "annotation/model/FOActionTexts.h"

ORV_IMPLEMENT_ABSTRACT(CFOShapeDateTimeAction, &CFOShapePropAction::classInfo, 0)

namespace {
FO_VALUE Initial() {
    FO_VALUE value;
    // Each construction reads the clock, so every copy starts at its own time until NewStep or
    // SetNewValue sets the value.
    value.m_dtValue = FODateTime::GetCurrentTime();
    return value;
}
} // namespace

CFOShapeDateTimeAction::CFOShapeDateTimeAction(CFODataModel* pModel, CFODrawShape* pShape)
    : CFOShapePropAction(pModel, pShape, FOValueKind::DateTime, Initial()) {}

void CFOShapeDateTimeAction::Sprint(QString& text) const {
    text = FOGetActionText(FOActionText::DateTimeAction);
}

CFOShapePropAction* CFOShapeDateTimeAction::NewAction() const {
    return new CFOShapeDateTimeAction(m_pModel, m_pShape);
}
