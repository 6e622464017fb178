// The model's property objects (the canvas properties 5020 always, the page properties in the page model) and the
// changes of their values as undoable steps.
#include "annotation/model/CFODataModel.h"
#include "annotation/model/CFOFormProperties.h"
#include "annotation/model/CFOMultiModelPropAction.h"
#include "annotation/shapes/CFOBaseProperties.h"
#include "annotation/shapes/FO_VALUE.h"

#include <memory>

// Drops every property object, the canvas properties included, so GetFormProperties returns null
// until an object with the canvas id is added again.
void CFODataModel::RemoveAllProperties() {
    m_properties.clear();
}

// Tries the objects in list order and stops at the first that accepts the id, so later objects
// never see the value; false when none accepts it.
bool CFODataModel::SetPropertyValue(int nPropId, const FO_VALUE& value) {
    for (const auto& pProps : m_properties) {
        if (pProps->SetValue(nPropId, value))
            return true;
    }
    return false;
}

// Same search as SetPropertyValue: the first object in list order that reports the id supplies the
// value.
bool CFODataModel::GetPropertyValue(FO_VALUE& value, int nPropId) const {
    for (const auto& pProps : m_properties) {
        if (pProps->GetValue(value, nPropId))
            return true;
    }
    return false;
}

CFOMultiModelPropAction* CFODataModel::CreateModelPropertyAction() {
    return new CFOMultiModelPropAction(this);
}

CFOMultiModelPropAction* CFODataModel::SetModelPropertyWithUndo(const FO_VALUE& value, int nPropId) {
    std::unique_ptr<CFOMultiModelPropAction> pAction(CreateModelPropertyAction());
    pAction->AddModelProperty(value, nPropId);
    // An empty macro (the value is already there) or a property no object holds records nothing; the action is
    // dropped here.
    if (!Execute(pAction.get(), true))
        return nullptr;
    // Set only after Execute recorded the step, so a refused change leaves the modified flag as it
    // was.
    SetModifiedFlag(true);
    return pAction.release(); // the undo core's
}

// Each typed setter fills one FO_VALUE member and its kind tag, then shares
// SetModelPropertyWithUndo and its null return when nothing is recorded.
CFOMultiModelPropAction* CFODataModel::SetModelBoolProperty(bool bValue, int nPropId) {
    FO_VALUE value;
    value.m_nType = FOValueKind::Bool;
    value.m_bValue = bValue ? 1 : 0;
    return SetModelPropertyWithUndo(value, nPropId);
}

CFOMultiModelPropAction* CFODataModel::SetModelStringProperty(const QString& strValue, int nPropId) {
    FO_VALUE value;
    value.m_nType = FOValueKind::String;
    value.m_strValue = strValue;
    return SetModelPropertyWithUndo(value, nPropId);
}

CFOMultiModelPropAction* CFODataModel::SetModelIntProperty(int32_t nValue, int nPropId) {
    FO_VALUE value;
    value.m_nType = FOValueKind::Int;
    value.m_nValue = nValue;
    return SetModelPropertyWithUndo(value, nPropId);
}

CFOMultiModelPropAction* CFODataModel::SetModelColorProperty(platform::COLORREF crValue, int nPropId) {
    FO_VALUE value;
    value.m_nType = FOValueKind::Color;
    value.m_crValue = crValue;
    return SetModelPropertyWithUndo(value, nPropId);
}

// Stores a clone, never props itself; an id already present is refused, which keeps ids unique in
// the list. Unlike AddPropertiesTake, it marks the model modified.
bool CFODataModel::AddProperties(const CFOBaseProperties& props) {
    if (FindProperties(props.GetId()))
        return false;
    m_properties.push_back(props.Clone());
    SetModifiedFlag(true);
    return true;
}

// On refusal (null, or the id already taken) the object is deleted when pProps goes out of scope.
bool CFODataModel::AddPropertiesTake(std::unique_ptr<CFOBaseProperties> pProps) {
    if (!pProps || FindProperties(pProps->GetId()))
        return false;
    m_properties.push_back(std::move(pProps));
    return true;
}

// Searches from the back; std::next(it).base() is the forward iterator of the same element, so
// only the last object with the id is erased.
bool CFODataModel::RemoveProperties(int nId) {
    for (auto it = m_properties.rbegin(); it != m_properties.rend(); ++it) {
        if ((*it)->GetId() == nId) {
            m_properties.erase(std::next(it).base());
            return true;
        }
    }
    return false;
}

// The pointer is not owned and stays valid only while the object is in the list.
CFOBaseProperties* CFODataModel::FindProperties(int nId) const {
    for (const auto& pProps : m_properties) {
        if (pProps->GetId() == nId)
            return pProps.get();
    }
    return nullptr;
}

// Null when no object has the canvas id or the one there is not a CFOFormProperties.
CFOFormProperties* CFODataModel::GetFormProperties() const {
    return dynamic_cast<CFOFormProperties*>(FindProperties(FORecordId::Canvas));
}
