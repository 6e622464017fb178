/*
 * Moves control handle 3 of a shape through the model's OffsetShapeHandle3; inverses are built as
 * the same class.
 */
#include "annotation/model/CFOMoveThirdAnchorAction.h"

#include "annotation/model/CFODataModel.h"

ORV_IMPLEMENT_ABSTRACT(CFOMoveThirdAnchorAction, &CFOMoveHandleAction::classInfo, 0)

CFOMoveHandleAction* CFOMoveThirdAnchorAction::NewAction(int dx, int dy) const {
    return new CFOMoveThirdAnchorAction(m_pModel, m_pShape, dx, dy);
}

bool CFOMoveThirdAnchorAction::MoveHandle(int dx, int dy) {
    return m_pModel->OffsetShapeHandle3(m_pShape, dx, dy);
}
