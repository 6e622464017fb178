// The inverse of removing one shape: adds the shape back (type 1, "Add Shape", like any add) and puts it at the
// drawing position and under the tab number it had before it was removed, so that undoing a delete does not bring it
// over the others (a highlighter that lay under a text stays under it).
#pragma once

#include "annotation/model/CFOAddCompAction.h"
#include "annotation/model/CFOInsertCompsAction.h"

class CFOInsertCompAction : public CFOAddCompAction {
    ORV_DECLARE_ABSTRACT(CFOInsertCompAction)

public:
    using Place = CFOInsertCompsAction::Place;

    CFOInsertCompAction(CFODataModel* pModel, CFODrawShape* pShape, Place place);

    // The model's AddShape, then the shape goes back to its place. False when the add failed.
    bool Execute() override;
    // The same shape and place.
    CFOBaseAction* GetRedoAction() const override;

    const Place& GetPlace() const { return m_place; }

protected:
    Place m_place;
};
