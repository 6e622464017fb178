// Removes a list of shapes from the model (type 4, "Remove Shape"); undone by adding them back, each at the drawing
// position and under the tab number it had.
#pragma once

#include "annotation/model/CFOInsertCompsAction.h"
#include "annotation/model/CFOShapeListAction.h"

#include <vector>

class CFORemoveCompsAction : public CFOShapeListAction {
    ORV_DECLARE_ABSTRACT(CFORemoveCompsAction)

public:
    // Copies the list (one reference per shape).
    CFORemoveCompsAction(CFODataModel* pModel, const CFOCompList& shapes) : CFOShapeListAction(pModel, shapes) {}

    int GetType() const override { return FOActionType::RemoveComps; }
    // The invalid rectangle covers the listed shapes where they are; then the list keeps only the shapes on the page
    // (each once), which are removed. False when none of them is in the model. Undo and redo name only those.
    bool Execute() override;
    CFOBaseAction* GetUndoAction() const override;
    CFOBaseAction* GetRedoAction() const override;
    void Sprint(QString& text) const override;

private:
    // The drawing position and tab number of each listed shape before Execute removed it.
    std::vector<CFOInsertCompsAction::Place> m_formerPlaces;
};
