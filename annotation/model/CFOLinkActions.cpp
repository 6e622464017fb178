#include "annotation/model/CFOLinkActions.h"

#include "annotation/model/CFODataModel.h"
#include "annotation/model/FOActionTexts.h"
#include "annotation/shapes/CFOLinkShape.h"
#include "annotation/shapes/CFOPortShape.h"

ORV_IMPLEMENT_ABSTRACT(CFOLinkEndsAction, &CFOShapeAction::classInfo, 0)
ORV_IMPLEMENT_ABSTRACT(CFOAddLinkAction, &CFOLinkEndsAction::classInfo, 0)
ORV_IMPLEMENT_ABSTRACT(CFORemoveLinkAction, &CFOLinkEndsAction::classInfo, 0)

namespace {

void HoldPort(CFOPortShape*& pHeld, CFOPortShape* pPort) {
    if (pHeld == pPort)
        return;
    if (pPort)
        pPort->AddRef();
    if (pHeld)
        pHeld->Release();
    pHeld = pPort;
}

} // namespace

CFOLinkEndsAction::CFOLinkEndsAction(CFODataModel* pModel, CFOLinkShape* pLink) : CFOShapeAction(pModel, pLink) {}

CFOLinkEndsAction::~CFOLinkEndsAction() {
    HoldPort(m_pStartPort, nullptr);
    HoldPort(m_pEndPort, nullptr);
}

CFOLinkShape* CFOLinkEndsAction::GetLink() const {
    return static_cast<CFOLinkShape*>(m_pShape);
}

void CFOLinkEndsAction::SetEndPort(CFOPortShape* pPort) {
    HoldPort(m_pEndPort, pPort);
}

void CFOLinkEndsAction::SetStartPort(CFOPortShape* pPort) {
    HoldPort(m_pStartPort, pPort);
}

template <class Action> CFOBaseAction* CFOLinkEndsAction::MakeWithEnds() const {
    auto* pAction = new Action(m_pModel, GetLink());
    pAction->SetEndPort(m_pEndPort);
    pAction->SetStartPort(m_pStartPort);
    return pAction;
}

bool CFOAddLinkAction::Execute() {
    CFOLinkShape* pLink = GetLink();
    if (!m_pModel || !pLink)
        return false;
    pLink->ConnectStart(GetStartPort());
    pLink->ConnectEnd(GetEndPort());
    pLink->UpdateRoute();
    if (m_pModel->AddShape(pLink))
        return true;
    pLink->ConnectStart(nullptr);
    pLink->ConnectEnd(nullptr);
    return false;
}

CFOBaseAction* CFOAddLinkAction::GetUndoAction() const {
    return MakeWithEnds<CFORemoveLinkAction>();
}

CFOBaseAction* CFOAddLinkAction::GetRedoAction() const {
    return MakeWithEnds<CFOAddLinkAction>();
}

void CFOAddLinkAction::Sprint(QString& text) const {
    text = FOGetActionText(FOActionText::AddShape);
}

bool CFORemoveLinkAction::Execute() {
    CFOLinkShape* pLink = GetLink();
    if (!m_pModel || !pLink || !m_pModel->RemoveShape(pLink))
        return false;
    pLink->ConnectStart(nullptr);
    pLink->ConnectEnd(nullptr);
    return true;
}

CFOBaseAction* CFORemoveLinkAction::GetUndoAction() const {
    return MakeWithEnds<CFOAddLinkAction>();
}

CFOBaseAction* CFORemoveLinkAction::GetRedoAction() const {
    return MakeWithEnds<CFORemoveLinkAction>();
}

void CFORemoveLinkAction::Sprint(QString& text) const {
    text = FOGetActionText(FOActionText::RemoveShape);
}
