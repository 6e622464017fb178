/*
 * Implements the multi-property canvas change. Each Add function wraps its argument in a tagged
 * value and sends it through AddModelProperty, which appends one CFOModelPropAction child per
 * property that would really change. Undo and redo each build a fresh macro of the same class,
 * which the base macro's FillInverse or FillCopy then fills.
 */
#include "annotation/model/CFOMultiModelPropAction.h"

#include "annotation/model/CFODataModel.h"
#include "annotation/model/CFOModelPropAction.h"
#include "annotation/model/CFOShapeValueAction.h"
#include "annotation/model/FOActionTexts.h"
#include "annotation/shapes/FO_VALUE.h"

#include <memory>

ORV_IMPLEMENT_ABSTRACT(CFOMultiModelPropAction, &CFOActionMacro::classInfo, 0)

CFOMultiModelPropAction::CFOMultiModelPropAction(CFODataModel* pModel) : CFOActionMacro(pModel) {}

// The new macro stays owned by the unique_ptr until filling succeeds, so a failed FillInverse
// deletes it and the caller gets null rather than a half-built action.
CFOBaseAction* CFOMultiModelPropAction::GetUndoAction() const {
    auto pMacro = std::make_unique<CFOMultiModelPropAction>(m_pModel);
    if (!FillInverse(*pMacro))
        return nullptr;
    return pMacro.release();
}

// Mirrors GetUndoAction, with FillCopy rebuilding the same children in place of their inverses.
CFOBaseAction* CFOMultiModelPropAction::GetRedoAction() const {
    auto pMacro = std::make_unique<CFOMultiModelPropAction>(m_pModel);
    if (!FillCopy(*pMacro))
        return nullptr;
    return pMacro.release();
}

void CFOMultiModelPropAction::Sprint(QString& text) const {
    text = FOGetActionText(FOActionText::ChangeModelProperty);
}

bool CFOMultiModelPropAction::AddModelProperty(const FO_VALUE& value, int nPropId) {
    // A null model also adds nothing, since there is no current value to compare against and no
    // model for the child.
    if (value.m_nType < FOValueKind::Bool || value.m_nType > FOValueKind::Color || !m_pModel)
        return false;
    FO_VALUE current;
    // A child is skipped only when the current value is readable and equal. For example, setting
    // the fill colour the canvas already has returns false and leaves the macro unchanged.
    if (m_pModel->GetPropertyValue(current, nPropId) && value.IsEqual(current))
        return false;
    // Children are appended in call order, so several properties added to one macro are applied in
    // that order.
    m_actions.push_back(new CFOModelPropAction(m_pModel, nPropId, value));
    return true;
}

// Each typed wrapper goes through AddModelProperty, so the tag check, the null-model check and the
// equality skip apply to all of them alike.
bool CFOMultiModelPropAction::AddModelBoolProperty(bool bValue, int nPropId) {
    return AddModelProperty(FOMakeValue<FOBoolKind>(bValue), nPropId);
}

bool CFOMultiModelPropAction::AddModelIntProperty(int32_t nValue, int nPropId) {
    return AddModelProperty(FOMakeValue<FOIntKind>(nValue), nPropId);
}

bool CFOMultiModelPropAction::AddModelStringProperty(const QString& strValue, int nPropId) {
    return AddModelProperty(FOMakeValue<FOStringKind>(strValue), nPropId);
}

bool CFOMultiModelPropAction::AddModelFloatProperty(float fValue, int nPropId) {
    return AddModelProperty(FOMakeValue<FOFloatKind>(fValue), nPropId);
}

bool CFOMultiModelPropAction::AddModelDoubleProperty(double dValue, int nPropId) {
    return AddModelProperty(FOMakeValue<FODoubleKind>(dValue), nPropId);
}

bool CFOMultiModelPropAction::AddModelDWordProperty(uint32_t dwValue, int nPropId) {
    return AddModelProperty(FOMakeValue<FODWordKind>(dwValue), nPropId);
}

bool CFOMultiModelPropAction::AddModelDateTimeProperty(const FODateTime& dtValue, int nPropId) {
    return AddModelProperty(FOMakeValue<FODateTimeKind>(dtValue), nPropId);
}

bool CFOMultiModelPropAction::AddModelColorProperty(platform::COLORREF crValue, int nPropId) {
    return AddModelProperty(FOMakeValue<FOColorKind>(crValue), nPropId);
}
