#include "annotation/model/CFOMultiShapePropAction.h"

#include "annotation/model/CFODataModel.h"
#include "annotation/model/CFOShapeValueAction.h"

#include "annotation/model/FOActionTexts.h"
#include "annotation/shapes/CFOGroupShape.h"
#include "annotation/shapes/FO_VALUE.h"

ORV_IMPLEMENT_ABSTRACT(CFOMultiShapePropAction, &CFOShapeListMacro::classInfo, 0)

namespace {
// A new, empty single property action of the tag; null for a tag outside 0..7.
CFOShapePropAction* NewPropAction(int nTag, CFODataModel* pModel, CFODrawShape* pShape) {
    CFOShapePropAction* pAction = nullptr;
    FOForValueKind(nTag, [&](auto kind) { pAction = new CFOShapeValueAction<decltype(kind)>(pModel, pShape); });
    return pAction;
}
} // namespace

CFOMultiShapePropAction::CFOMultiShapePropAction(CFODataModel* pModel) : CFOShapeListMacro(pModel) {}

CFOShapeListMacro* CFOMultiShapePropAction::NewEmpty(bool) const {
    return new CFOMultiShapePropAction(m_pModel);
}

bool CFOMultiShapePropAction::Execute() {
    if (m_shapes.IsEmpty())
        return true; // every shape already had the value: still one step, which changes nothing
    SetInvalidRect(GetShapeListRect(m_shapes));
    // A group's members all change here: each group holding them fits its frame once, when every child has run.
    const CFODataModel::GroupFitBatch fits(m_pModel);
    return CFOShapeListMacro::Execute();
}

void CFOMultiShapePropAction::Sprint(QString& text) const {
    text = FOGetActionText(FOActionText::ChangeShapeProperty);
}

bool CFOMultiShapePropAction::AddShapeProperty(CFODrawShape* pShape, const FO_VALUE& value, int nPropId) {
    if (!pShape || value.m_nType < FOValueKind::Bool || value.m_nType > FOValueKind::Color)
        return false;
    // A group passes the change on to its members first.
    if (const auto* pGroup = dynamic_cast<const CFOGroupShape*>(pShape)) {
        const CFOCompList& members = pGroup->GetMembers();
        for (CFOCompList::POSITION pos = members.GetHeadPosition(); pos;)
            AddShapeProperty(static_cast<CFODrawShape*>(members.GetNext(pos)), value, nPropId);
    }
    FO_VALUE current;
    if (pShape->GetPropValue(current, nPropId)) {
        // The shape's value with the new member, as the action will set it. The property objects read the member of
        // the property's own kind (the tag GetPropValue reported), so that member tells whether anything would
        // change.
        FO_VALUE candidate = current;
        CFOShapePropAction::CopyMember(candidate, value, value.m_nType);
        if (current.IsEqual(candidate))
            return false;
    }
    // A shape without the property, and a value that the property's range rule will ignore, still get their child:
    // it sets nothing and undoes to nothing.
    CFOShapePropAction* pChild = NewPropAction(value.m_nType, m_pModel, pShape);
    pChild->SetPropId(nPropId);
    pChild->SetNewPropValue(value);
    m_actions.push_back(pChild);
    m_shapes.AddTail(pShape);
    return true;
}

bool CFOMultiShapePropAction::AddShapeBoolProperty(CFODrawShape* pShape, bool bValue, int nPropId) {
    return AddShapeProperty(pShape, FOMakeValue<FOBoolKind>(bValue), nPropId);
}

bool CFOMultiShapePropAction::AddShapeIntProperty(CFODrawShape* pShape, int32_t nValue, int nPropId) {
    return AddShapeProperty(pShape, FOMakeValue<FOIntKind>(nValue), nPropId);
}

bool CFOMultiShapePropAction::AddShapeIntProperty2(CFODrawShape* pShape, int32_t nValue, int nPropId) {
    return AddShapeIntProperty(pShape, nValue, nPropId);
}

bool CFOMultiShapePropAction::AddShapeStringProperty(CFODrawShape* pShape, const QString& strValue, int nPropId) {
    return AddShapeProperty(pShape, FOMakeValue<FOStringKind>(strValue), nPropId);
}

bool CFOMultiShapePropAction::AddShapeFloatProperty(CFODrawShape* pShape, float fValue, int nPropId) {
    return AddShapeProperty(pShape, FOMakeValue<FOFloatKind>(fValue), nPropId);
}

bool CFOMultiShapePropAction::AddShapeDoubleProperty(CFODrawShape* pShape, double dValue, int nPropId) {
    return AddShapeProperty(pShape, FOMakeValue<FODoubleKind>(dValue), nPropId);
}

bool CFOMultiShapePropAction::AddShapeDWordProperty(CFODrawShape* pShape, uint32_t dwValue, int nPropId) {
    return AddShapeProperty(pShape, FOMakeValue<FODWordKind>(dwValue), nPropId);
}

bool CFOMultiShapePropAction::AddShapeDateTimeProperty(CFODrawShape* pShape, const FODateTime& dtValue, int nPropId) {
    return AddShapeProperty(pShape, FOMakeValue<FODateTimeKind>(dtValue), nPropId);
}

bool CFOMultiShapePropAction::AddShapeColorProperty(CFODrawShape* pShape, platform::COLORREF crValue, int nPropId) {
    return AddShapeProperty(pShape, FOMakeValue<FOColorKind>(crValue), nPropId);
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
    return AddShapesProperty(shapes, FOMakeValue<FOBoolKind>(bValue), nPropId);
}

int CFOMultiShapePropAction::AddShapesIntProperty(const CFOCompList& shapes, int32_t nValue, int nPropId) {
    return AddShapesProperty(shapes, FOMakeValue<FOIntKind>(nValue), nPropId);
}

int CFOMultiShapePropAction::AddShapesIntProperty2(const CFOCompList& shapes, int32_t nValue, int nPropId) {
    return AddShapesIntProperty(shapes, nValue, nPropId);
}

int CFOMultiShapePropAction::AddShapesStringProperty(const CFOCompList& shapes, const QString& strValue, int nPropId) {
    return AddShapesProperty(shapes, FOMakeValue<FOStringKind>(strValue), nPropId);
}

int CFOMultiShapePropAction::AddShapesFloatProperty(const CFOCompList& shapes, float fValue, int nPropId) {
    return AddShapesProperty(shapes, FOMakeValue<FOFloatKind>(fValue), nPropId);
}

int CFOMultiShapePropAction::AddShapesDoubleProperty(const CFOCompList& shapes, double dValue, int nPropId) {
    return AddShapesProperty(shapes, FOMakeValue<FODoubleKind>(dValue), nPropId);
}

int CFOMultiShapePropAction::AddShapesDWordProperty(const CFOCompList& shapes, uint32_t dwValue, int nPropId) {
    return AddShapesProperty(shapes, FOMakeValue<FODWordKind>(dwValue), nPropId);
}

int CFOMultiShapePropAction::AddShapesDateTimeProperty(const CFOCompList& shapes, const FODateTime& dtValue,
                                                       int nPropId) {
    return AddShapesProperty(shapes, FOMakeValue<FODateTimeKind>(dtValue), nPropId);
}

int CFOMultiShapePropAction::AddShapesColorProperty(const CFOCompList& shapes, platform::COLORREF crValue,
                                                    int nPropId) {
    return AddShapesProperty(shapes, FOMakeValue<FOColorKind>(crValue), nPropId);
}
