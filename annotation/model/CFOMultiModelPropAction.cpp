#include "annotation/model/CFOMultiModelPropAction.h"

#include "annotation/model/CFODataModel.h"
#include "annotation/model/CFOModelPropAction.h"
#include "annotation/model/FOActionTexts.h"
#include "annotation/shapes/FO_VALUE.h"

#include <memory>

ORV_IMPLEMENT_ABSTRACT(CFOMultiModelPropAction, &CFOActionMacro::classInfo, 0)

CFOMultiModelPropAction::CFOMultiModelPropAction(CFODataModel* pModel) : CFOActionMacro(pModel) {}

CFOBaseAction* CFOMultiModelPropAction::GetUndoAction() const {
    auto pMacro = std::make_unique<CFOMultiModelPropAction>(m_pModel);
    if (!FillInverse(*pMacro))
        return nullptr;
    return pMacro.release();
}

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
    if (value.m_nType < FOValueKind::Bool || value.m_nType > FOValueKind::Color || !m_pModel)
        return false;
    FO_VALUE current;
    if (m_pModel->GetPropertyValue(current, nPropId) && value.IsEqual(current))
        return false;
    m_actions.push_back(new CFOModelPropAction(m_pModel, nPropId, value));
    return true;
}

namespace {
// The value under the tag, in the member of that tag.
template <class T> FO_VALUE Tagged(int nType, T FO_VALUE::*member, T v) {
    FO_VALUE value;
    value.m_nType = nType;
    value.*member = v;
    return value;
}
} // namespace

bool CFOMultiModelPropAction::AddModelBoolProperty(bool bValue, int nPropId) {
    return AddModelProperty(Tagged<int32_t>(FOValueKind::Bool, &FO_VALUE::m_bValue, bValue ? 1 : 0), nPropId);
}

bool CFOMultiModelPropAction::AddModelIntProperty(int32_t nValue, int nPropId) {
    return AddModelProperty(Tagged(FOValueKind::Int, &FO_VALUE::m_nValue, nValue), nPropId);
}

bool CFOMultiModelPropAction::AddModelStringProperty(const QString& strValue, int nPropId) {
    return AddModelProperty(Tagged(FOValueKind::String, &FO_VALUE::m_strValue, strValue), nPropId);
}

bool CFOMultiModelPropAction::AddModelFloatProperty(float fValue, int nPropId) {
    return AddModelProperty(Tagged(FOValueKind::Float, &FO_VALUE::m_fValue, fValue), nPropId);
}

bool CFOMultiModelPropAction::AddModelDoubleProperty(double dValue, int nPropId) {
    return AddModelProperty(Tagged(FOValueKind::Double, &FO_VALUE::m_dValue, dValue), nPropId);
}

bool CFOMultiModelPropAction::AddModelDWordProperty(uint32_t dwValue, int nPropId) {
    return AddModelProperty(Tagged(FOValueKind::DWord, &FO_VALUE::m_dwValue, dwValue), nPropId);
}

bool CFOMultiModelPropAction::AddModelDateTimeProperty(const FODateTime& dtValue, int nPropId) {
    return AddModelProperty(Tagged<FOValueDateTime>(FOValueKind::DateTime, &FO_VALUE::m_dtValue, dtValue), nPropId);
}

bool CFOMultiModelPropAction::AddModelColorProperty(platform::COLORREF crValue, int nPropId) {
    return AddModelProperty(Tagged(FOValueKind::Color, &FO_VALUE::m_crValue, crValue), nPropId);
}
