#include "annotation/model/CFOMultiShapePropAction.h"

#include "annotation/model/CFOShapeBoolAction.h"
#include "annotation/model/CFOShapeColorAction.h"
#include "annotation/model/CFOShapeDWordAction.h"
#include "annotation/model/CFOShapeDateTimeAction.h"
#include "annotation/model/CFOShapeDoubleAction.h"
#include "annotation/model/CFOShapeFloatAction.h"
#include "annotation/model/CFOShapeIntAction.h"
#include "annotation/model/CFOShapeStringAction.h"
#include "annotation/model/FOActionTexts.h"
#include "annotation/shapes/FO_VALUE.h"

ORV_IMPLEMENT_ABSTRACT(CFOMultiShapePropAction, &CFOShapeListMacro::classInfo, 0)

namespace {
// The value under the tag, in the member of that tag.
template <class T> FO_VALUE Tagged(int nType, T FO_VALUE::*member, T v) {
    FO_VALUE value;
    value.m_nType = nType;
    value.*member = v;
    return value;
}

// A new, empty single property action of the tag; null for a tag outside 0..7.
CFOShapePropAction* NewPropAction(int nTag, CFODataModel* pModel, CFODrawShape* pShape) {
    switch (nTag) {
    case FOValueKind::Bool:
        return new CFOShapeBoolAction(pModel, pShape);
    case FOValueKind::String:
        return new CFOShapeStringAction(pModel, pShape);
    case FOValueKind::Int:
        return new CFOShapeIntAction(pModel, pShape);
    case FOValueKind::Float:
        return new CFOShapeFloatAction(pModel, pShape);
    case FOValueKind::Double:
        return new CFOShapeDoubleAction(pModel, pShape);
    case FOValueKind::DWord:
        return new CFOShapeDWordAction(pModel, pShape);
    case FOValueKind::DateTime:
        return new CFOShapeDateTimeAction(pModel, pShape);
    case FOValueKind::Color:
        return new CFOShapeColorAction(pModel, pShape);
    default:
        return nullptr;
    }
}
} // namespace

CFOMultiShapePropAction::CFOMultiShapePropAction(CFODataModel* pModel) : CFOShapeListMacro(pModel) {}

CFOShapeListMacro* CFOMultiShapePropAction::NewEmpty(bool) const {
    return new CFOMultiShapePropAction(m_pModel);
}

bool CFOMultiShapePropAction::Execute() {
    if (!m_shapes.IsEmpty())
        SetInvalidRect(GetShapeListRect(m_shapes));
    return CFOShapeListMacro::Execute();
}

void CFOMultiShapePropAction::Sprint(QString& text) const {
    text = FOGetActionText(FOActionText::ChangeShapeProperty);
}

bool CFOMultiShapePropAction::AddShapeProperty(CFODrawShape* pShape, const FO_VALUE& value, int nPropId) {
    if (!pShape || value.m_nType < FOValueKind::Bool || value.m_nType > FOValueKind::Color)
        return false;
    // Composite, grid and group shapes would pass the change on to their members first; this system has none.
    FO_VALUE current;
    if (!pShape->GetPropValue(current, nPropId))
        return false; // the shape does not hold the property: setting it would change nothing
    // The shape's value with the new member, as the action will set it. The property objects read the member of the
    // property's own kind (the tag GetPropValue reported), so that member tells whether anything would change.
    FO_VALUE candidate = current;
    CFOShapePropAction::CopyMember(candidate, value, value.m_nType);
    if (current.IsEqual(candidate))
        return false;
    candidate.m_nType = value.m_nType;
    if (!CFOShapePropAction::IsAcceptedByShape(*pShape, nPropId, candidate))
        return false;
    CFOShapePropAction* pChild = NewPropAction(value.m_nType, m_pModel, pShape);
    pChild->SetPropId(nPropId);
    pChild->SetNewPropValue(value);
    m_actions.push_back(pChild);
    m_shapes.AddTail(pShape);
    return true;
}

bool CFOMultiShapePropAction::AddShapeBoolProperty(CFODrawShape* pShape, bool bValue, int nPropId) {
    return AddShapeProperty(pShape, Tagged<int32_t>(FOValueKind::Bool, &FO_VALUE::m_bValue, bValue ? 1 : 0), nPropId);
}

bool CFOMultiShapePropAction::AddShapeIntProperty(CFODrawShape* pShape, int32_t nValue, int nPropId) {
    return AddShapeProperty(pShape, Tagged(FOValueKind::Int, &FO_VALUE::m_nValue, nValue), nPropId);
}

bool CFOMultiShapePropAction::AddShapeIntProperty2(CFODrawShape* pShape, int32_t nValue, int nPropId) {
    return AddShapeIntProperty(pShape, nValue, nPropId);
}

bool CFOMultiShapePropAction::AddShapeStringProperty(CFODrawShape* pShape, const QString& strValue, int nPropId) {
    return AddShapeProperty(pShape, Tagged(FOValueKind::String, &FO_VALUE::m_strValue, strValue), nPropId);
}

bool CFOMultiShapePropAction::AddShapeFloatProperty(CFODrawShape* pShape, float fValue, int nPropId) {
    return AddShapeProperty(pShape, Tagged(FOValueKind::Float, &FO_VALUE::m_fValue, fValue), nPropId);
}

bool CFOMultiShapePropAction::AddShapeDoubleProperty(CFODrawShape* pShape, double dValue, int nPropId) {
    return AddShapeProperty(pShape, Tagged(FOValueKind::Double, &FO_VALUE::m_dValue, dValue), nPropId);
}

bool CFOMultiShapePropAction::AddShapeDWordProperty(CFODrawShape* pShape, uint32_t dwValue, int nPropId) {
    return AddShapeProperty(pShape, Tagged(FOValueKind::DWord, &FO_VALUE::m_dwValue, dwValue), nPropId);
}

bool CFOMultiShapePropAction::AddShapeDateTimeProperty(CFODrawShape* pShape, const FODateTime& dtValue, int nPropId) {
    return AddShapeProperty(pShape, Tagged<FOValueDateTime>(FOValueKind::DateTime, &FO_VALUE::m_dtValue, dtValue), nPropId);
}

bool CFOMultiShapePropAction::AddShapeColorProperty(CFODrawShape* pShape, platform::COLORREF crValue, int nPropId) {
    return AddShapeProperty(pShape, Tagged(FOValueKind::Color, &FO_VALUE::m_crValue, crValue), nPropId);
}

int CFOMultiShapePropAction::AddShapesProperty(const CFOCompList& shapes, const FO_VALUE& value, int nPropId) {
    int nAdded = 0;
    CFOCompList::POSITION pos = shapes.GetHeadPosition();
    while (pos) {
        // Every entry of a shape list is a draw shape.
        if (AddShapeProperty(static_cast<CFODrawShape*>(shapes.GetNext(pos)), value, nPropId))
            ++nAdded;
    }
    return nAdded;
}

int CFOMultiShapePropAction::AddShapesBoolProperty(const CFOCompList& shapes, bool bValue, int nPropId) {
    return AddShapesProperty(shapes, Tagged<int32_t>(FOValueKind::Bool, &FO_VALUE::m_bValue, bValue ? 1 : 0), nPropId);
}

int CFOMultiShapePropAction::AddShapesIntProperty(const CFOCompList& shapes, int32_t nValue, int nPropId) {
    return AddShapesProperty(shapes, Tagged(FOValueKind::Int, &FO_VALUE::m_nValue, nValue), nPropId);
}

int CFOMultiShapePropAction::AddShapesIntProperty2(const CFOCompList& shapes, int32_t nValue, int nPropId) {
    return AddShapesIntProperty(shapes, nValue, nPropId);
}

int CFOMultiShapePropAction::AddShapesStringProperty(const CFOCompList& shapes, const QString& strValue, int nPropId) {
    return AddShapesProperty(shapes, Tagged(FOValueKind::String, &FO_VALUE::m_strValue, strValue), nPropId);
}

int CFOMultiShapePropAction::AddShapesFloatProperty(const CFOCompList& shapes, float fValue, int nPropId) {
    return AddShapesProperty(shapes, Tagged(FOValueKind::Float, &FO_VALUE::m_fValue, fValue), nPropId);
}

int CFOMultiShapePropAction::AddShapesDoubleProperty(const CFOCompList& shapes, double dValue, int nPropId) {
    return AddShapesProperty(shapes, Tagged(FOValueKind::Double, &FO_VALUE::m_dValue, dValue), nPropId);
}

int CFOMultiShapePropAction::AddShapesDWordProperty(const CFOCompList& shapes, uint32_t dwValue, int nPropId) {
    return AddShapesProperty(shapes, Tagged(FOValueKind::DWord, &FO_VALUE::m_dwValue, dwValue), nPropId);
}

int CFOMultiShapePropAction::AddShapesDateTimeProperty(const CFOCompList& shapes, const FODateTime& dtValue,
                                                       int nPropId) {
    return AddShapesProperty(shapes, Tagged<FOValueDateTime>(FOValueKind::DateTime, &FO_VALUE::m_dtValue, dtValue), nPropId);
}

int CFOMultiShapePropAction::AddShapesColorProperty(const CFOCompList& shapes, platform::COLORREF crValue,
                                                    int nPropId) {
    return AddShapesProperty(shapes, Tagged(FOValueKind::Color, &FO_VALUE::m_crValue, crValue), nPropId);
}
