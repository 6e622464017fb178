// Moves control handle 5 of a shape by an offset (type 48, "Move Handle Size"). Handle 5, not 4: the fourth and
// fifth handle actions cross over, as the canvas expects.
#pragma once

#include "annotation/model/CFOMoveHandleAction.h"

class CFOMoveFourAnchorAction : public CFOMoveHandleAction {
    ORV_DECLARE_ABSTRACT(CFOMoveFourAnchorAction)

public:
    CFOMoveFourAnchorAction(CFODataModel* pModel, CFODrawShape* pShape, int dx, int dy)
        : CFOMoveHandleAction(pModel, pShape, dx, dy) {}

    int GetType() const override { return FOActionType::MoveFourAnchor; }

protected:
    CFOMoveHandleAction* NewAction(int dx, int dy) const override;
    // The model's OffsetShapeHandle5.
    bool MoveHandle(int dx, int dy) override;
};
