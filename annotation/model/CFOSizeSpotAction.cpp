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
    return m_pModel->MoveShapePoint(m_pShape, m_nIndex, m_nOffsetX, m_nOffsetY);
}

CFOBaseAction* CFOSizeSpotAction::GetUndoAction() const {
    return new CFOSizeSpotAction(m_pModel, m_pShape, m_nExecutedIndex, -m_nOffsetX, -m_nOffsetY);
}

CFOBaseAction* CFOSizeSpotAction::GetRedoAction() const {
    return new CFOSizeSpotAction(m_pModel, m_pShape, m_nIndex, m_nOffsetX, m_nOffsetY);
}
