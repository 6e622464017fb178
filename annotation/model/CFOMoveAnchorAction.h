// Moves control handle 1 of a shape by an offset (type 36, "Move Handle Size").
#pragma once

#include "annotation/model/CFOMoveHandleAction.h"

class CFOMoveAnchorAction : public CFOMoveHandleAction {
    ORV_DECLARE_ABSTRACT(CFOMoveAnchorAction)

public:
    CFOMoveAnchorAction(CFODataModel* pModel, CFODrawShape* pShape, int dx, int dy)
        : CFOMoveHandleAction(pModel, pShape, dx, dy) {}

    int GetType() const override { return FOActionType::MoveAnchor; }

protected:
    CFOMoveHandleAction* NewAction(int dx, int dy) const override;
    // The model's OffsetShapeHandle1.
    bool MoveHandle(int dx, int dy) override;
};
