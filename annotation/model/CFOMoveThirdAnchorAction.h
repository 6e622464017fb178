// Moves control handle 3 of a shape by an offset (type 47, "Move Handle Size").
#pragma once

#include "annotation/model/CFOMoveHandleAction.h"

class CFOMoveThirdAnchorAction : public CFOMoveHandleAction {
    ORV_DECLARE_ABSTRACT(CFOMoveThirdAnchorAction)

public:
    CFOMoveThirdAnchorAction(CFODataModel* pModel, CFODrawShape* pShape, int dx, int dy)
        : CFOMoveHandleAction(pModel, pShape, dx, dy) {}

    int GetType() const override { return FOActionType::MoveThirdAnchor; }

protected:
    CFOMoveHandleAction* NewAction(int dx, int dy) const override;
    // The model's OffsetShapeHandle3.
    bool MoveHandle(int dx, int dy) override;
};
