/*
 * Changes one model property and records the value it replaced, so that the inverse action sets it
 * back; until Execute succeeds, the old value is only a copy of the new one.
 */
#include "annotation/model/CFOModelPropAction.h"

#include "annotation/model/CFODataModel.h"
#include "annotation/model/FOActionTexts.h"

ORV_IMPLEMENT_ABSTRACT(CFOModelPropAction, &CFOAction::classInfo, 0)

CFOModelPropAction::CFOModelPropAction(CFODataModel* pModel, int nPropId, const FO_VALUE& newValue)
    : CFOAction(pModel), m_nPropId(nPropId), m_newValue(newValue), m_oldValue(newValue) {}

bool CFOModelPropAction::Execute() {
    if (!m_pModel)
        return false;
    FO_VALUE current;
    if (!m_pModel->GetPropertyValue(current, m_nPropId))
        return false;
    // The old value under the tag of the change, so that the inverse sets the same member back.
    FO_VALUE old = current;
    old.m_nType = m_newValue.m_nType;
    if (!m_pModel->SetPropertyValue(m_nPropId, m_newValue))
        return false;
    // Stored only after the set succeeded, so a failed step keeps no old value from a change that
    // never happened.
    m_oldValue = old;
    return true;
}

CFOBaseAction* CFOModelPropAction::GetUndoAction() const {
    return new CFOModelPropAction(m_pModel, m_nPropId, m_oldValue);
}

CFOBaseAction* CFOModelPropAction::GetRedoAction() const {
    return new CFOModelPropAction(m_pModel, m_nPropId, m_newValue);
}

void CFOModelPropAction::Sprint(QString& text) const {
    text = FOGetActionText(FOActionText::ChangeModelProperty);
}
