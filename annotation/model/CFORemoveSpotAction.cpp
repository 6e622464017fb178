#include "annotation/model/CFORemoveSpotAction.h"

#include "annotation/model/CFOAddSpotAction.h"
#include "annotation/model/CFOMoveCompAction.h"
#include "annotation/model/FOActionTexts.h"
#include "annotation/shapes/CFODrawShape.h"

ORV_IMPLEMENT_ABSTRACT(CFORemoveSpotAction, &CFOShapeAction::classInfo, 0)

CFORemoveSpotAction::CFORemoveSpotAction(CFODataModel* pModel, CFODrawShape* pShape) : CFOShapeAction(pModel, pShape) {}

bool CFORemoveSpotAction::Execute() {
    if (!m_pShape || m_nIndex < 0 || m_nIndex >= m_pShape->GetPointCount())
        return false;
    SetInvalidRect(FOGetShapeInvalidRect(*m_pShape));
    m_point = m_pShape->GetPoint(m_nIndex);
    return m_pShape->RemovePoint(m_nIndex);
}

CFOBaseAction* CFORemoveSpotAction::GetUndoAction() const {
    auto* pAction = new CFOAddSpotAction(m_pModel, m_pShape);
    pAction->SetIndex(m_nIndex);
    pAction->SetPoint(m_point);
    return pAction;
}

CFOBaseAction* CFORemoveSpotAction::GetRedoAction() const {
    auto* pAction = new CFORemoveSpotAction(m_pModel, m_pShape);
    pAction->SetIndex(m_nIndex);
    return pAction;
}

void CFORemoveSpotAction::Sprint(QString& text) const {
    text = FOGetActionText(FOActionText::RemoveSpot);
}
