// Removes one shape from the model (type 3, "Remove Shape"); undone by adding it back at the drawing position
// and under the tab number it had.
#pragma once

#include "annotation/model/CFOInsertCompsAction.h"
#include "annotation/model/CFOShapeAction.h"

class CFORemoveCompAction : public CFOShapeAction {
    ORV_DECLARE_ABSTRACT(CFORemoveCompAction)

public:
    // Takes a reference on the shape.
    CFORemoveCompAction(CFODataModel* pModel, CFODrawShape* pShape) : CFOShapeAction(pModel, pShape) {}

    int GetType() const override { return FOActionType::RemoveComp; }
    // False when the shape is not in the model.
    bool Execute() override;
    CFOBaseAction* GetUndoAction() const override;
    CFOBaseAction* GetRedoAction() const override;
    void Sprint(QString& text) const override;

private:
    // The shape's drawing position and tab number before Execute removed it.
    CFOInsertCompsAction::Place m_formerPlace;
};
