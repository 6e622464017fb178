// Adds a list of shapes on top of the model (type 2, "Add Shape"); undone by removing them.
#pragma once

#include "annotation/model/CFOShapeListAction.h"

class CFOAddCompsAction : public CFOShapeListAction {
    ORV_DECLARE_ABSTRACT(CFOAddCompsAction)

public:
    // Copies the list (one reference per shape).
    CFOAddCompsAction(CFODataModel* pModel, const CFOCompList& shapes) : CFOShapeListAction(pModel, shapes) {}

    int GetType() const override { return FOActionType::AddComps; }
    // The invalid rectangle covers the shapes; false when every shape is in the model already.
    bool Execute() override;
    CFOBaseAction* GetUndoAction() const override;
    CFOBaseAction* GetRedoAction() const override;
    void Sprint(QString& text) const override;
};
