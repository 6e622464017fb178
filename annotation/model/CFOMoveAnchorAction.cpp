/*
 * Moves control handle 1 of a shape through the model; inverses are built as the same class by
 * NewAction.
 */
#include "annotation/model/CFOMoveAnchorAction.h"

#include "annotation/model/CFODataModel.h"

ORV_IMPLEMENT_ABSTRACT(CFOMoveAnchorAction, &CFOMoveHandleAction::classInfo, 0)

CFOMoveHandleAction* CFOMoveAnchorAction::NewAction(int dx, int dy) const {
    return new CFOMoveAnchorAction(m_pModel, m_pShape, dx, dy);
}

bool CFOMoveAnchorAction::MoveHandle(int dx, int dy) {
    return m_pModel->OffsetShapeHandle1(m_pShape, dx, dy);
}
