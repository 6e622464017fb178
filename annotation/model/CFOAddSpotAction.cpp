#include "annotation/model/CFOAddSpotAction.h"

#include "annotation/model/CFOMoveCompAction.h"
#include "annotation/model/CFORemoveSpotAction.h"
#include "annotation/model/FOActionTexts.h"
#include "annotation/shapes/CFODrawShape.h"

ORV_IMPLEMENT_ABSTRACT(CFOAddSpotAction, &CFOShapeAction::classInfo, 0)

CFOAddSpotAction::CFOAddSpotAction(CFODataModel* pModel, CFODrawShape* pShape) : CFOShapeAction(pModel, pShape) {}

bool CFOAddSpotAction::Execute() {
    if (!m_pShape)
        return false;
    SetInvalidRect(FOGetShapeInvalidRect(*m_pShape));
    return m_pShape->InsertPoint(m_nIndex, m_point);
}

CFOBaseAction* CFOAddSpotAction::GetUndoAction() const {
    auto* pAction = new CFORemoveSpotAction(m_pModel, m_pShape);
    pAction->SetIndex(m_nIndex);
    return pAction;
}

CFOBaseAction* CFOAddSpotAction::GetRedoAction() const {
    auto* pAction = new CFOAddSpotAction(m_pModel, m_pShape);
    pAction->SetIndex(m_nIndex);
    pAction->SetPoint(m_point);
    return pAction;
}

void CFOAddSpotAction::Sprint(QString& text) const {
    text = FOGetActionText(FOActionText::AddNewSpot);
}
