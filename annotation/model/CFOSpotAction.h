// The one piece behind the two point actions of a line or polyline, inserting a point (CFOAddSpotAction) and removing
// one (CFORemoveSpotAction): each undoes the other at the same index. The canvas sets the index (and, for an
// insertion, the point) after construction, before the action runs. The piece has no run-time class of its own: the
// two actions are shape actions as the kind tests see them.
#pragma once

#include "annotation/model/CFOShapeAction.h"

class CFOSpotAction : public CFOShapeAction {
public:
    int GetType() const override;
    // An insertion: the shape's InsertPoint, false when the shape refused it (an index outside 0 .. point count): a
    // point that was not inserted must not be recorded, or its undo would remove a point the shape had.
    // A removal: keeps the point at the index, then the shape's RemovePoint; false when the shape has no such point
    // (nothing was removed, so nothing may be recorded).
    // The groups holding the shape fit its new bounds (the model's FitGroupsAround), undo and redo alike.
    bool Execute() override;
    // The other action at the same index (an insertion of the kept point undoes a removal).
    CFOBaseAction* GetUndoAction() const override;
    CFOBaseAction* GetRedoAction() const override;
    void Sprint(QString& text) const override;

    void SetIndex(int nIndex) { m_nIndex = nIndex; }
    int GetIndex() const { return m_nIndex; }
    const platform::Point& GetPoint() const { return m_point; }

protected:
    CFOSpotAction(CFODataModel* pModel, CFODrawShape* pShape, bool bInsert);

    int32_t m_nIndex = -1;
    platform::Point m_point;

private:
    // A new insertion (with this action's point) or removal at this action's index.
    CFOSpotAction* NewAction(bool bInsert) const;

    bool m_bInsert;
};
