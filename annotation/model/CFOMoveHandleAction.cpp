/*
 * Shared Execute and inverses of the handle actions: Execute records the shape's repaint rectangle
 * and calls the subclass's MoveHandle, and the inverses go through NewAction, so they keep the
 * concrete class.
 */
#include "annotation/model/CFOMoveHandleAction.h"

#include "annotation/model/CFOMoveCompAction.h"
#include "annotation/model/FOActionTexts.h"

ORV_IMPLEMENT_ABSTRACT(CFOMoveHandleAction, &CFOShapeAction::classInfo, 0)

CFOMoveHandleAction::CFOMoveHandleAction(CFODataModel* pModel, CFODrawShape* pShape, int dx, int dy)
    : CFOShapeAction(pModel, pShape), m_nOffsetX(dx), m_nOffsetY(dy) {}

bool CFOMoveHandleAction::Execute() {
    if (!m_pModel || !m_pShape)
        return false;
    SetInvalidRect(FOGetShapeInvalidRect(*m_pShape));
    return MoveHandle(m_nOffsetX, m_nOffsetY);
}

CFOBaseAction* CFOMoveHandleAction::GetUndoAction() const {
    // Example: an action with offset (4, -2) gets an undo of the same class with (-4, 2).
    return NewAction(-m_nOffsetX, -m_nOffsetY);
}

CFOBaseAction* CFOMoveHandleAction::GetRedoAction() const {
    return NewAction(m_nOffsetX, m_nOffsetY);
}

void CFOMoveHandleAction::Sprint(QString& text) const {
    text = FOGetActionText(FOActionText::MoveHandleSize);
}
