/*
 * Runs a point insertion or removal on one shape, chosen by the flag fixed at construction, and
 * builds each step's inverse as the opposite action at the same index. A removal keeps the point
 * it took away so that its inverse can insert it again. The type number and the text follow the
 * same flag. For example, removing index 2 of a four-point line keeps that point, and the undo
 * inserts it back at index 2.
 */
#include "annotation/model/CFOSpotAction.h"

#include "annotation/model/CFOAddSpotAction.h"
#include "annotation/model/CFODataModel.h"
#include "annotation/model/CFOMoveCompAction.h"
#include "annotation/model/CFORemoveSpotAction.h"
#include "annotation/model/FOActionTexts.h"
#include "annotation/shapes/CFODrawShape.h"

CFOSpotAction::CFOSpotAction(CFODataModel* pModel, CFODrawShape* pShape, bool bInsert)
    : CFOShapeAction(pModel, pShape), m_bInsert(bInsert) {}

int CFOSpotAction::GetType() const {
    return m_bInsert ? FOActionType::AddSpot : FOActionType::RemoveSpot;
}

bool CFOSpotAction::Execute() {
    if (!m_pShape)
        return false;
    bool bDone = false;
    if (m_bInsert) {
        // Taken before the change, so the rect covers the area the shape drew before the point
        // went in.
        SetInvalidRect(FOGetShapeInvalidRect(*m_pShape));
        bDone = m_pShape->InsertPoint(m_nIndex, m_point);
    } else {
        // Checked first so that GetPoint is only read for an index the shape has.
        if (m_nIndex < 0 || m_nIndex >= m_pShape->GetPointCount())
            return false;
        SetInvalidRect(FOGetShapeInvalidRect(*m_pShape));
        // Overwritten on each run: a redo keeps whatever point sits at the index then.
        m_point = m_pShape->GetPoint(m_nIndex);
        bDone = m_pShape->RemovePoint(m_nIndex);
    }
    // A group holding the shape takes its new bounds, as after every other geometric step.
    if (bDone && m_pModel)
        m_pModel->FitGroupsAround(m_pShape);
    return bDone;
}

CFOSpotAction* CFOSpotAction::NewAction(bool bInsert) const {
    // The cast gives both branches of the conditional the base type.
    CFOSpotAction* pAction = bInsert ? static_cast<CFOSpotAction*>(new CFOAddSpotAction(m_pModel, m_pShape))
                                     : new CFORemoveSpotAction(m_pModel, m_pShape);
    pAction->m_nIndex = m_nIndex;
    // A removal reads its point when it runs.
    if (bInsert)
        pAction->m_point = m_point;
    return pAction;
}

CFOBaseAction* CFOSpotAction::GetUndoAction() const {
    return NewAction(!m_bInsert);
}

CFOBaseAction* CFOSpotAction::GetRedoAction() const {
    return NewAction(m_bInsert);
}

void CFOSpotAction::Sprint(QString& text) const {
    text = FOGetActionText(m_bInsert ? FOActionText::AddNewSpot : FOActionText::RemoveSpot);
}
