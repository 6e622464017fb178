// The model's grids and links: the grid maker, the link maker and the link bookkeeping that keeps links tied to their
// ports by name across records, copies and pastes.
#include "annotation/model/CFODataModel.h"

#include "annotation/model/CFOLinkActions.h"
#include "annotation/model/CFOMoveCompAction.h"
#include "annotation/model/FOShapeTypes.h"
#include "annotation/shapes/CFOGridShape.h"
#include "annotation/shapes/CFOLinkShape.h"
#include "annotation/shapes/CFOPortShape.h"
#include "annotation/shapes/FOGeometry.h"
#include "annotation/shapes/FOPropertyTable.h"

#include <memory>
#include <unordered_map>

using platform::Rect;

namespace {

// The solid arrow head of the link modes.
constexpr int kArrowHeadKind = 3;

CFOLinkShape* NewLinkOfType(int nType) {
    switch (nType) {
    case CFOLinkShape::ShapeType:
        return new CFOLinkShape;
    case CFOUpRightLinkShape::ShapeType:
        return new CFOUpRightLinkShape;
    case CFOCornerLinkShape::ShapeType:
        return new CFOCornerLinkShape;
    case CFOBezierLinkShape::ShapeType:
        return new CFOBezierLinkShape;
    default:
        return nullptr;
    }
}

template <class Fn> void ForEachLink(const CFOCompList& list, Fn fn) {
    if (CFOLinkShape::GetLiveCount() == 0)
        return;
    for (CFOCompList::POSITION pos = list.GetHeadPosition(); pos;) {
        if (auto* pLink = dynamic_cast<CFOLinkShape*>(static_cast<CFODrawShape*>(list.GetNext(pos))))
            fn(pLink);
    }
}

QString PortName(const CFOPortShape* pPort) {
    FO_VALUE value;
    return pPort && pPort->GetPropValue(value, FOProp::ObjectName) ? value.m_strValue : QString();
}

// The ports of a gathered list by name, each name to the first port that has it: the port FindPortByName finds, without
// a walk of the whole list for every link end (a paste of n linked shapes would walk n ports for each of its links).
class PortsByName {
public:
    explicit PortsByName(const CFOCompList& ports) {
        for (CFOCompList::POSITION pos = ports.GetHeadPosition(); pos;) {
            if (auto* pPort = dynamic_cast<CFOPortShape*>(static_cast<CFODrawShape*>(ports.GetNext(pos))))
                m_ports.try_emplace(PortName(pPort), pPort);
        }
    }
    // As FindPortByName: the found port takes its points as its tracking copy and rebuilds its area.
    CFOPortShape* Find(const QString& strName) const {
        const auto found = m_ports.find(strName);
        if (found == m_ports.end())
            return nullptr;
        found->second->BeginTracking();
        found->second->UpdateArea();
        return found->second;
    }

private:
    std::unordered_map<QString, CFOPortShape*> m_ports;
};

} // namespace

void CFODataModel::CreateGrid(int nType, const Rect& rect, int nRows, int nColumns, int nLayout1, int nLayout2,
                              int nLayout3) {
    Rect r = rect;
    r.NormalizeRect();
    if (r.IsRectEmpty() || (r.Width() <= 10 && r.Height() < 20)) {
        using platform::detail::Add;
        r = Rect(Add(rect.left, -100), Add(rect.top, -75), Add(rect.left, 100), Add(rect.top, 75));
    }
    auto* pGrid = new CFOGridShape;
    pGrid->AddRef();
    pGrid->Create(r, nRows, nColumns, QString());
    pGrid->RecalcBounds();
    pGrid->SetPropValue(FOProp::Caption, FOStringValue(GetUniqueCaption(nType)));
    pGrid->SetPropValue(FOProp::ObjectName, FOStringValue(GetUniqueName(nType)));
    pGrid->SetLayoutValue(0, nLayout1);
    pGrid->SetLayoutValue(1, nLayout2);
    pGrid->SetLayoutValue(2, nLayout3);
    AttachShape(pGrid);
    AddShapeWithUndo(pGrid);
    pGrid->Release();
    SetModifiedFlag(true);
}

void CFODataModel::CreateLink(int nType, const CFODrawShape::PointArray& route, CFOPortShape* pStartPort,
                              CFOPortShape* pEndPort, int nMode) {
    CFOLinkShape* pLink = NewLinkOfType(nType);
    if (!pLink)
        return;
    pLink->AddRef();
    pLink->SetPointsFromArray(route);
    pLink->SetPropValue(FOProp::ObjectName, FOStringValue(GetUniqueName(nType)));
    if (nMode == 1 || nMode == 2)
        pLink->SetEndArrowType(kArrowHeadKind);
    if (nMode == 2)
        pLink->SetStartArrowType(kArrowHeadKind);
    AttachShape(pLink);
    std::unique_ptr<CFOAddLinkAction> pAction(new CFOAddLinkAction(this, pLink));
    pAction->SetEndPort(pEndPort);
    pAction->SetStartPort(pStartPort);
    if (Execute(pAction.get(), true))
        pAction.release(); // the undo core's
    SetModifiedFlag(true);
    pLink->Release();
}

Rect CFODataModel::GetLinksBoundRect() const {
    Rect rect;
    ForEachLink(m_shapes, [&](const CFOLinkShape* pLink) { rect = FOUnionRect(rect, FOGetShapeInvalidRect(*pLink)); });
    return rect;
}

void CFODataModel::RecordLinkPortNames(const CFOCompList& list) {
    ForEachLink(list, [](CFOLinkShape* pLink) {
        pLink->SetStartPortName(PortName(pLink->GetStartPort()));
        pLink->SetEndPortName(PortName(pLink->GetEndPort()));
    });
}

void CFODataModel::FixupLinks(const CFOCompList& list) {
    if (list.IsEmpty())
        return;
    ShapeList ports;
    CollectPortsOfList(list, ports);
    const PortsByName byName(ports);
    ForEachLink(list, [&](CFOLinkShape* pLink) {
        if (!pLink->GetStartPortName().isEmpty())
            pLink->ConnectStart(byName.Find(pLink->GetStartPortName()));
        if (!pLink->GetEndPortName().isEmpty())
            pLink->ConnectEnd(byName.Find(pLink->GetEndPortName()));
    });
    ports.RemoveAll();
}

void CFODataModel::RelinkToShape(CFOPortShape* pPort) {
    if (!pPort)
        return;
    // A port without a name is no end a link can have recorded: an empty recorded name means a free end.
    const QString strName = PortName(pPort);
    if (!strName.isEmpty()) {
        ForEachLink(m_shapes, [&](CFOLinkShape* pLink) {
            // Connecting adds the link to the port's list unless it is there already.
            if (pLink->GetStartPortName() == strName)
                pLink->ConnectStart(pPort);
            if (pLink->GetEndPortName() == strName)
                pLink->ConnectEnd(pPort);
        });
    }
    // The port's links, those just connected among them, follow it.
    pPort->UpdateLinks();
}

int CFODataModel::RelinkPastedShapes(const CFOCompList& list) {
    if (list.IsEmpty())
        return 0;
    ShapeList ports;
    CollectPortsOfList(list, ports);
    const PortsByName byName(ports);
    ForEachLink(list, [&](CFOLinkShape* pLink) {
        // A name that finds no port among the pasted shapes leaves that end free.
        CFOPortShape* pStart =
            pLink->GetStartPortName().isEmpty() ? nullptr : byName.Find(pLink->GetStartPortName());
        pLink->ConnectStart(pStart);
        pLink->SetStartPortName(PortName(pStart));
        CFOPortShape* pEnd = pLink->GetEndPortName().isEmpty() ? nullptr : byName.Find(pLink->GetEndPortName());
        pLink->ConnectEnd(pEnd);
        pLink->SetEndPortName(PortName(pEnd));
        pLink->UpdateRoute();
    });
    ports.RemoveAll();
    return int(list.GetCount());
}
