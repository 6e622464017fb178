/*
 * Adds one shape back through the base add, then returns it to its stored place via the list
 * action's Restore.
 */
#include "annotation/model/CFOInsertCompAction.h"

#include "annotation/model/CFODataModel.h"

ORV_IMPLEMENT_ABSTRACT(CFOInsertCompAction, &CFOAddCompAction::classInfo, 0)

CFOInsertCompAction::CFOInsertCompAction(CFODataModel* pModel, CFODrawShape* pShape, Place place)
    : CFOAddCompAction(pModel, pShape), m_place(place) {}

bool CFOInsertCompAction::Execute() {
    // Checked before the add puts the shape in the model: a shape already there keeps its current
    // place.
    const bool bReturning = m_pModel && m_pShape && m_pModel->GetShapeIndex(m_pShape) < 0;
    if (!CFOAddCompAction::Execute())
        return false;
    if (bReturning)
        CFOInsertCompsAction::Restore(m_pModel, {{m_place, m_pShape}});
    return true;
}

CFOBaseAction* CFOInsertCompAction::GetRedoAction() const {
    return new CFOInsertCompAction(m_pModel, m_pShape, m_place);
}
