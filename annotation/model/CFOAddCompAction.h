// Adds one shape on top of the model (type 1, "Add Shape"); undone by removing it.
#pragma once

#include "annotation/model/CFOShapeAction.h"

class CFOAddCompAction : public CFOShapeAction {
    ORV_DECLARE_ABSTRACT(CFOAddCompAction)

public:
    // Takes a reference on the shape.
    CFOAddCompAction(CFODataModel* pModel, CFODrawShape* pShape) : CFOShapeAction(pModel, pShape) {}

    int GetType() const override { return FOActionType::AddComp; }
    // The model's AddShape: false only when the model failed.
    bool Execute() override;
    CFOBaseAction* GetUndoAction() const override;
    CFOBaseAction* GetRedoAction() const override;
    void Sprint(QString& text) const override;
};
