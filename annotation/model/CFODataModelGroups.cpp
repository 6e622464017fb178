// Groups and ports of the model: shapes moved into a group and back, and every port shown or hidden.
#include "annotation/model/CFODataModel.h"

#include "annotation/model/CFOShapeValueAction.h"

#include "annotation/shapes/CFODrawPortsShape.h"
#include "annotation/shapes/CFOGroupShape.h"
#include "annotation/shapes/CFOPortShape.h"
#include "annotation/shapes/FOPropertyTable.h"
#include "platform/AtomicFile.h"

namespace {

int ShapeTypeOf(const CFODrawShape* pShape) {
    FO_VALUE value;
    return pShape->GetPropValue(value, FOProp::ShapeType) ? value.m_nValue : 0;
}

// The member files of groups are small: a cap well above any real one.
constexpr qint64 kMaxGroupFileSize = 64 * 1024 * 1024;

} // namespace

CFOGroupShape* CFODataModel::CreateEmptyComposite(const platform::Rect& rect) {
    auto* pGroup = new CFOGroupShape;
    pGroup->AddRef();
    pGroup->Create(rect, QString());
    return pGroup;
}

CFOGroupShape* CFODataModel::CreateComposite(int nType, const platform::Rect& rect, const QString& strFile, int) {
    CFOGroupShape* pGroup = CreateEmptyComposite(rect);
    pGroup->SetPropValue(FOProp::ShapeType, FOIntValue(nType));
    if (!strFile.isEmpty()) {
        const platform::BoundedFile file = platform::ReadFileBounded(strFile, kMaxGroupFileSize);
        if (file.ok())
            pGroup->LoadMembers(file.bytes);
    }
    return pGroup;
}

bool CFODataModel::GroupShapes(const CFOCompList& list, CFOGroupShape* pGroup) {
    if (list.IsEmpty() || !pGroup)
        return false;
    for (CFOCompList::POSITION pos = list.GetHeadPosition(); pos;) {
        auto* pShape = static_cast<CFODrawShape*>(list.GetNext(pos));
        if (!pShape || pShape == pGroup)
            continue;
        // Held across the move: leaving the model may drop its last other reference.
        pShape->AddRef();
        RemoveShape(pShape);
        pGroup->AddMember(pShape);
        pShape->Release();
    }
    const int nType = ShapeTypeOf(pGroup);
    pGroup->SetPropValue(FOProp::Caption, FOStringValue(GetUniqueCaption(nType)));
    pGroup->SetPropValue(FOProp::ObjectName, FOStringValue(GetUniqueName(nType)));
    pGroup->UpdateArea();
    return AddShape(pGroup);
}

bool CFODataModel::UngroupShape(CFOGroupShape* pGroup) {
    if (!pGroup)
        return false;
    if (pGroup->GetMemberCount() <= 0)
        return true;
    pGroup->AddRef();
    RemoveShape(pGroup);
    while (pGroup->GetMemberCount() > 0) {
        auto* pMember = static_cast<CFODrawShape*>(pGroup->GetMembers().GetHead());
        pMember->AddRef();
        pGroup->RemoveMember(pMember);
        AddShape(pMember);
        pMember->Release();
    }
    pGroup->Release();
    return true;
}

void CFODataModel::ShowAllPorts(bool bShow) {
    for (CFOCompList::POSITION pos = m_shapes.GetHeadPosition(); pos;) {
        const auto* pOwner = dynamic_cast<const CFODrawPortsShape*>(m_shapes.GetNext(pos));
        if (!pOwner)
            continue;
        for (int i = 0; i < pOwner->GetPortCount(); ++i) {
            if (CFOPortShape* pPort = pOwner->GetPortAt(i))
                pPort->SetPropValue(FOProp::Visible, FOMakeValue<FOBoolKind>(bShow));
        }
    }
}
