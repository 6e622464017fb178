#include "annotation/model/CFOSizeSpotAction.h"

#include "annotation/model/CFODataModel.h"
#include "annotation/model/CFOMoveCompAction.h"

ORV_IMPLEMENT_ABSTRACT(CFOSizeSpotAction, &CFOShapeAction::classInfo, 0)

CFOSizeSpotAction::CFOSizeSpotAction(CFODataModel* pModel, CFODrawShape* pShape, int nIndex, int dx, int dy)
    : CFOShapeStepAction(pModel, pShape), m_nIndex(nIndex), m_nOffsetX(dx), m_nOffsetY(dy), m_nExecutedIndex(nIndex) {}

bool CFOSizeSpotAction::Execute() {
    if (!m_pModel || !m_pShape)
        return false;
    SetInvalidRect(FOGetShapeInvalidRect(*m_pShape));
    m_nExecutedIndex = m_nIndex;
    if (m_nIndex < 0 || m_nIndex >= m_pShape->GetPointCount())
        return false;
    const platform::Point before = m_pShape->GetPoint(m_nIndex);
    if (!m_pModel->MoveShapePoint(m_pShape, m_nIndex, m_nOffsetX, m_nOffsetY))
        return false;
    // The shape shortens a step that would take a point past the coordinate bound: the step kept, for the inverse
    // and the copy, is the one the point made, so that the inverse brings it back to where it was.
    const platform::Point after = m_pShape->GetPoint(m_nIndex);
    m_nOffsetX = after.x - before.x;
    m_nOffsetY = after.y - before.y;
    return true;
}

CFOBaseAction* CFOSizeSpotAction::GetUndoAction() const {
    return new CFOSizeSpotAction(m_pModel, m_pShape, m_nExecutedIndex, -m_nOffsetX, -m_nOffsetY);
}

CFOBaseAction* CFOSizeSpotAction::GetRedoAction() const {
    return new CFOSizeSpotAction(m_pModel, m_pShape, m_nIndex, m_nOffsetX, m_nOffsetY);
}
