/*
 * Moves control handle 4 of a shape through the model's OffsetShapeHandle4; inverses are built as
 * the same class.
 */
#include "annotation/model/CFOMoveFiveAnchorAction.h"

#include "annotation/model/CFODataModel.h"

ORV_IMPLEMENT_ABSTRACT(CFOMoveFiveAnchorAction, &CFOMoveHandleAction::classInfo, 0)

CFOMoveHandleAction* CFOMoveFiveAnchorAction::NewAction(int dx, int dy) const {
    return new CFOMoveFiveAnchorAction(m_pModel, m_pShape, dx, dy);
}

bool CFOMoveFiveAnchorAction::MoveHandle(int dx, int dy) {
    return m_pModel->OffsetShapeHandle4(m_pShape, dx, dy);
}
