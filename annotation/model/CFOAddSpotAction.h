// Inserts a point into a line or polyline (type 29, "Add New Spot"); undone by removing it again. The canvas sets the
// index and the point after construction, before the action runs.
#pragma once

#include "annotation/model/CFOShapeAction.h"

class CFOAddSpotAction : public CFOShapeAction {
    ORV_DECLARE_ABSTRACT(CFOAddSpotAction)

public:
    CFOAddSpotAction(CFODataModel* pModel, CFODrawShape* pShape);

    int GetType() const override { return FOActionType::AddSpot; }
    // The shape's InsertPoint. False when the shape refused it (an index outside 0 .. point count): a point that was
    // not inserted must not be recorded, or its undo would remove a point the shape had.
    bool Execute() override;
    // Removes the point at the same index.
    CFOBaseAction* GetUndoAction() const override;
    CFOBaseAction* GetRedoAction() const override;
    void Sprint(QString& text) const override;

    void SetIndex(int nIndex) { m_nIndex = nIndex; }
    int GetIndex() const { return m_nIndex; }
    void SetPoint(const platform::Point& point) { m_point = point; }
    const platform::Point& GetPoint() const { return m_point; }

protected:
    int32_t m_nIndex = -1;
    platform::Point m_point;
};
