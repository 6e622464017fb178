// Groups and ports of the model: shapes moved into a group and back, and every port shown or hidden.
#include "annotation/model/CFODataModel.h"

#include "annotation/model/CFOShapeValueAction.h"

#include "annotation/shapes/CFODrawPortsShape.h"
#include "annotation/shapes/CFOGroupShape.h"
#include "annotation/shapes/CFOPortShape.h"
#include "annotation/shapes/FOPropertyTable.h"
#include "platform/AtomicFile.h"

#include <algorithm>

namespace {

int ShapeTypeOf(const CFODrawShape* pShape) {
    FO_VALUE value;
    return pShape->GetPropValue(value, FOProp::ShapeType) ? value.m_nValue : 0;
}

// The member files of groups are small: a cap well above any real one.
constexpr qint64 kMaxGroupFileSize = 64 * 1024 * 1024;

} // namespace

CFOCompositeShape* CFODataModel::CreateEmptyComposite(const platform::Rect& rect) {
    auto* pGroup = new CFOCompositeShape;
    pGroup->AddRef();
    pGroup->Create(rect, QString());
    return pGroup;
}

CFOCompositeShape* CFODataModel::CreateComposite(int nType, const platform::Rect& rect, const QString& strFile,
                                                 int) {
    CFOCompositeShape* pGroup = CreateEmptyComposite(rect);
    pGroup->SetPropValue(FOProp::ShapeType, FOIntValue(nType));
    if (!strFile.isEmpty()) {
        const platform::BoundedFile file = platform::ReadFileBounded(strFile, kMaxGroupFileSize);
        if (file.ok())
            pGroup->LoadMembers(file.bytes);
    }
    return pGroup;
}

void CFODataModel::CreateCompositeWithPorts(int nType, platform::Rect& rect, const std::vector<QPointF>& positions,
                                            const QString& strFile, int nResource) {
    CFOCompositeShape* pGroup = CreateComposite(nType, rect, strFile, nResource);
    for (const QPointF& position : positions)
        pGroup->CreatePortAt(position.x(), position.y());
    pGroup->RecalcBounds();
    pGroup->SetPropValue(FOProp::Caption, FOStringValue(GetUniqueCaption(nType)));
    pGroup->SetPropValue(FOProp::ObjectName, FOStringValue(GetUniqueName(nType)));

    platform::Rect bounds = pGroup->GetBoundRect();
    bounds.NormalizeRect();
    const int64_t w = std::max<int64_t>(bounds.Width(), 1);
    const int64_t h = std::max<int64_t>(bounds.Height(), 1);
    const int x = rect.left;
    const int y = rect.top;
    rect.NormalizeRect();
    platform::Rect target = rect;
    if (rect.IsRectEmpty() || (rect.Width() <= 10 && rect.Height() < 20)) {
        using platform::detail::Add;
        target = platform::Rect(Add(x, -(w / 2)), Add(y, -(h / 2)), Add(x, w / 2), Add(y, h / 2));
    }
    if (target.Width() == 0)
        target.right = platform::detail::Add(target.right, 1);
    if (target.Height() == 0)
        target.bottom = platform::detail::Add(target.bottom, 1);
    pGroup->FitToRect(target);
    AttachShape(pGroup);
    AddShapeWithUndo(pGroup);
    pGroup->Release();
    SetModifiedFlag(true);
}

bool CFODataModel::GroupShapes(const CFOCompList& list, CFOGroupShape* pGroup) {
    if (list.IsEmpty() || !pGroup)
        return false;
    // Held across the move (the list's references): leaving the model may drop a shape's last other reference. The
    // shapes leave the page in turn as RemoveShape would take them one by one, with the tab numbers closed up once
    // for the batch (closing up at each would go over the page for every shape), then the group takes each.
    CFOCompList moved;
    for (CFOCompList::POSITION pos = list.GetHeadPosition(); pos;) {
        auto* pShape = static_cast<CFODrawShape*>(list.GetNext(pos));
        if (pShape && pShape != pGroup)
            moved.AddTail(pShape);
    }
    RemoveShapesInTurn(moved, true);
    for (CFOCompList::POSITION pos = moved.GetHeadPosition(); pos;)
        pGroup->AddMember(static_cast<CFODrawShape*>(moved.GetNext(pos)));
    moved.RemoveAll();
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
