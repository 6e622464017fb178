// Moves one point of a line or polyline by an offset (type 18, "Move Handle Size"); undone by moving the same point
// back.
#pragma once

#include "annotation/model/CFOShapeStepAction.h"

class CFOSizeSpotAction : public CFOShapeStepAction<FOActionType::SizeSpot, FOActionText::MoveHandleSize> {
    ORV_DECLARE_ABSTRACT(CFOSizeSpotAction)

public:
    CFOSizeSpotAction(CFODataModel* pModel, CFODrawShape* pShape, int nIndex, int dx, int dy);

    // The model's MoveShapePoint: false when the shape is not in the model or has no such point. The executed index
    // becomes the point index, and the offset the step the point made (shorter than the one asked for where the
    // point stops at the coordinate bound).
    bool Execute() override;
    // The executed index moved by (-dx, -dy).
    CFOBaseAction* GetUndoAction() const override;
    CFOBaseAction* GetRedoAction() const override;

    int GetIndex() const { return m_nIndex; }
    int GetOffsetX() const { return m_nOffsetX; }
    int GetOffsetY() const { return m_nOffsetY; }

protected:
    int32_t m_nIndex;
    int32_t m_nOffsetX;
    int32_t m_nOffsetY;
    int32_t m_nExecutedIndex;
};
