/*
 * Moves control handle 5 of a shape through the model's OffsetShapeHandle5; inverses are built as
 * the same class.
 */
#include "annotation/model/CFOMoveFourAnchorAction.h"

#include "annotation/model/CFODataModel.h"

ORV_IMPLEMENT_ABSTRACT(CFOMoveFourAnchorAction, &CFOMoveHandleAction::classInfo, 0)

CFOMoveHandleAction* CFOMoveFourAnchorAction::NewAction(int dx, int dy) const {
    return new CFOMoveFourAnchorAction(m_pModel, m_pShape, dx, dy);
}

bool CFOMoveFourAnchorAction::MoveHandle(int dx, int dy) {
    return m_pModel->OffsetShapeHandle5(m_pShape, dx, dy);
}
