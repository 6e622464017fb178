// Moves control handle 4 of a shape by an offset (type 49, "Move Handle Size"). Handle 4, not 5: the fourth and
// fifth handle actions cross over, as the canvas expects.
#pragma once

#include "annotation/model/CFOMoveHandleAction.h"

class CFOMoveFiveAnchorAction : public CFOMoveHandleAction {
    ORV_DECLARE_ABSTRACT(CFOMoveFiveAnchorAction)

public:
    CFOMoveFiveAnchorAction(CFODataModel* pModel, CFODrawShape* pShape, int dx, int dy)
        : CFOMoveHandleAction(pModel, pShape, dx, dy) {}

    int GetType() const override { return FOActionType::MoveFiveAnchor; }

protected:
    CFOMoveHandleAction* NewAction(int dx, int dy) const override;
    // The model's OffsetShapeHandle4.
    bool MoveHandle(int dx, int dy) override;
};
