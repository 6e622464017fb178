// Removes a point of a line or polyline (type 30, "Remove Spot"); undone by inserting the same point again at the
// same index. The canvas sets the index after construction, before the action runs; the point is read when it runs.
#pragma once

#include "annotation/model/CFOShapeAction.h"

class CFORemoveSpotAction : public CFOShapeAction {
    ORV_DECLARE_ABSTRACT(CFORemoveSpotAction)

public:
    CFORemoveSpotAction(CFODataModel* pModel, CFODrawShape* pShape);

    int GetType() const override { return FOActionType::RemoveSpot; }
    // Keeps the point at the index, then the shape's RemovePoint. False when the shape has no such point (nothing
    // was removed, so nothing may be recorded).
    bool Execute() override;
    // Inserts the kept point at the same index.
    CFOBaseAction* GetUndoAction() const override;
    CFOBaseAction* GetRedoAction() const override;
    void Sprint(QString& text) const override;

    void SetIndex(int nIndex) { m_nIndex = nIndex; }
    int GetIndex() const { return m_nIndex; }
    const platform::Point& GetPoint() const { return m_point; }

protected:
    int32_t m_nIndex = -1;
    platform::Point m_point;
};
