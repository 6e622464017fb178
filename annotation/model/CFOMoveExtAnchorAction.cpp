/*
 * Moves control handle 2 of a shape through the model; inverses are built as the same class by
 * NewAction.
 */
#include "annotation/model/CFOMoveExtAnchorAction.h"

#include "annotation/model/CFODataModel.h"

ORV_IMPLEMENT_ABSTRACT(CFOMoveExtAnchorAction, &CFOMoveHandleAction::classInfo, 0)

CFOMoveHandleAction* CFOMoveExtAnchorAction::NewAction(int dx, int dy) const {
    return new CFOMoveExtAnchorAction(m_pModel, m_pShape, dx, dy);
}

bool CFOMoveExtAnchorAction::MoveHandle(int dx, int dy) {
    return m_pModel->OffsetShapeHandle2(m_pShape, dx, dy);
}
