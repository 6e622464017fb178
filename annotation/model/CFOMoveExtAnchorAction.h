// Moves control handle 2 of a shape by an offset (type 37, "Move Handle Size").
#pragma once

#include "annotation/model/CFOMoveHandleAction.h"

class CFOMoveExtAnchorAction : public CFOMoveHandleAction {
    ORV_DECLARE_ABSTRACT(CFOMoveExtAnchorAction)

public:
    CFOMoveExtAnchorAction(CFODataModel* pModel, CFODrawShape* pShape, int dx, int dy)
        : CFOMoveHandleAction(pModel, pShape, dx, dy) {}

    int GetType() const override { return FOActionType::MoveExtAnchor; }

protected:
    CFOMoveHandleAction* NewAction(int dx, int dy) const override;
    // The model's OffsetShapeHandle2.
    bool MoveHandle(int dx, int dy) override;
};
