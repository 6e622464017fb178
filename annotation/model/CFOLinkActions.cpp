/*
 * Implements the link actions: single add and remove actions that attach a link to both its ports
 * and put it into or take it out of the model, a batch action that owns one such child per link,
 * and break and join actions on one link end. Port pointers are always held with a reference
 * through HoldPort. Each inverse is built from the same link and the recorded ports, so an undo
 * reconnects the very ports the action noted. The batch checks its whole list before it changes
 * anything.
 */
#include "annotation/model/CFOLinkActions.h"

#include "annotation/model/CFODataModel.h"
#include "annotation/model/CFOMoveCompAction.h"
#include "annotation/model/FOActionTexts.h"
#include "annotation/shapes/CFOLinkShape.h"
#include "annotation/shapes/CFOPortShape.h"
#include "annotation/shapes/FOGeometry.h"
#include "annotation/shapes/FOPropertyIds.h"
#include "annotation/shapes/FO_VALUE.h"

#include <memory>
#include <unordered_set>

ORV_IMPLEMENT_ABSTRACT(CFOLinkEndsAction, &CFOShapeAction::classInfo, 0)
ORV_IMPLEMENT_ABSTRACT(CFOAddLinkAction, &CFOLinkEndsAction::classInfo, 0)
ORV_IMPLEMENT_ABSTRACT(CFORemoveLinkAction, &CFOLinkEndsAction::classInfo, 0)
ORV_IMPLEMENT_ABSTRACT(CFOLinksAction, &CFOAction::classInfo, 0)
ORV_IMPLEMENT_ABSTRACT(CFOLinkPortAction, &CFOShapeAction::classInfo, 0)
ORV_IMPLEMENT_ABSTRACT(CFOBreakLinkAction, &CFOLinkPortAction::classInfo, 0)
ORV_IMPLEMENT_ABSTRACT(CFOJoinLinkAction, &CFOLinkPortAction::classInfo, 0)

namespace {

// Takes a reference on the new port before releasing the old one, and returns at once when both
// are the same pointer, so setting the held port again leaves its count unchanged; passing null
// only releases.
void HoldPort(CFOPortShape*& pHeld, CFOPortShape* pPort) {
    if (pHeld == pPort)
        return;
    if (pPort)
        pPort->AddRef();
    if (pHeld)
        pHeld->Release();
    pHeld = pPort;
}

// The port's object name, or an empty string when the port is null or lacks that property.
QString PortName(const CFOPortShape* pPort) {
    FO_VALUE value;
    return pPort && pPort->GetPropValue(value, FOProp::ObjectName) ? value.m_strValue : QString();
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

// The counterpart takes its own references on both ports, so it stays usable after this action is
// deleted.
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
    // Connected before the model sees the link, so the route is laid from the ports it is added
    // with.
    pLink->ConnectStart(GetStartPort());
    pLink->ConnectEnd(GetEndPort());
    pLink->UpdateRoute();
    if (m_pModel->AddShape(pLink))
        return true;
    // Refused by the model: the ends come off again, so the ports keep no link that is not on the
    // page.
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
    // When the model does not hold the link, the ends stay connected and nothing changes.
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

CFOLinksAction::CFOLinksAction(CFODataModel* pModel, bool bRemove) : CFOAction(pModel), m_bRemove(bRemove) {}

CFOLinksAction::~CFOLinksAction() {
    for (CFOLinkEndsAction* pLink : m_links)
        delete pLink;
}

void CFOLinksAction::AddLink(CFOLinkShape* pLink) {
    if (!pLink)
        return;
    // The child kind follows m_bRemove, and the ports are read from the link now, so undoing a
    // removal reconnects each link to the same ports.
    CFOLinkEndsAction* pSingle = m_bRemove ? static_cast<CFOLinkEndsAction*>(new CFORemoveLinkAction(m_pModel, pLink))
                                           : static_cast<CFOLinkEndsAction*>(new CFOAddLinkAction(m_pModel, pLink));
    pSingle->SetEndPort(pLink->GetEndPort());
    pSingle->SetStartPort(pLink->GetStartPort());
    m_links.push_back(pSingle);
}

bool CFOLinksAction::Execute() {
    if (!m_pModel)
        return false;
    // Checked first, so that the batch is done whole or not at all.
    std::unordered_set<const CFOLinkShape*> seen;
    seen.reserve(m_links.size());
    for (const CFOLinkEndsAction* pSingle : m_links) {
        const CFOLinkShape* pLink = pSingle->GetLink();
        // Example: an add batch of A, B, A stops at the second A; a link already in the model when
        // adding, or absent when removing, also ends the check before anything has changed.
        if (!pLink || !seen.insert(pLink).second || bool(m_pModel->GetShapes().Find(pLink)) != m_bRemove)
            return false;
    }
    if (m_bRemove) {
        // A removal does not run the children; every listed link leaves in one call through
        // TakeOff.
        TakeOff(m_links.size());
        return true;
    }
    // The port names are recorded once for the page, after the last link went on.
    const CFODataModel::PortNamesBatch names(m_pModel);
    for (auto it = m_links.begin(); it != m_links.end(); ++it) {
        if ((*it)->Execute())
            continue;
        // Refused inside the model: the links added before it come off again.
        TakeOff(size_t(it - m_links.begin()));
        return false;
    }
    return true;
}

void CFOLinksAction::TakeOff(size_t nCount) const {
    CFOCompList links(10);
    for (size_t i = 0; i < nCount; ++i)
        links.AddTail(m_links[i]->GetLink());
    // One removal call for the whole list; the ends are disconnected only after the links have
    // left the model.
    m_pModel->RemoveShapesInTurn(links);
    for (size_t i = 0; i < nCount; ++i) {
        m_links[i]->GetLink()->ConnectStart(nullptr);
        m_links[i]->GetLink()->ConnectEnd(nullptr);
    }
}

CFOBaseAction* CFOLinksAction::GetUndoAction() const {
    // Opposite kind, with the children's undos in reverse order: undoing a removal of A then B
    // adds B then A. The unique_ptr deletes the new batch and its children should a push_back
    // throw.
    auto pInverse = std::make_unique<CFOLinksAction>(m_pModel, !m_bRemove);
    for (auto it = m_links.rbegin(); it != m_links.rend(); ++it)
        pInverse->m_links.push_back(static_cast<CFOLinkEndsAction*>((*it)->GetUndoAction()));
    return pInverse.release();
}

CFOBaseAction* CFOLinksAction::GetRedoAction() const {
    // A fresh batch of the same kind, with each child's redo copy in the same order.
    auto pCopy = std::make_unique<CFOLinksAction>(m_pModel, m_bRemove);
    for (const CFOLinkEndsAction* pSingle : m_links)
        pCopy->m_links.push_back(static_cast<CFOLinkEndsAction*>(pSingle->GetRedoAction()));
    return pCopy.release();
}

void CFOLinksAction::Sprint(QString& text) const {
    text = FOGetActionText(m_bRemove ? FOActionText::RemoveShape : FOActionText::AddShape);
}

// Any nEnd other than FOLinkEnd::End becomes the start; for example 5 gives FOLinkEnd::Start.
CFOLinkPortAction::CFOLinkPortAction(CFODataModel* pModel, CFOLinkShape* pLink, int nEnd)
    : CFOShapeAction(pModel, pLink), m_nEnd(nEnd == FOLinkEnd::End ? FOLinkEnd::End : FOLinkEnd::Start) {}

CFOLinkPortAction::~CFOLinkPortAction() {
    HoldPort(m_pPort, nullptr);
}

CFOLinkShape* CFOLinkPortAction::GetLink() const {
    return static_cast<CFOLinkShape*>(m_pShape);
}

void CFOLinkPortAction::SetPort(CFOPortShape* pPort) {
    HoldPort(m_pPort, pPort);
}

void CFOLinkPortAction::ConnectLinkEnd(CFOPortShape* pPort) {
    CFOLinkShape* pLink = GetLink();
    // Taken before the end moves, so the union with the rectangle afterwards covers both the old
    // and the new route.
    const platform::Rect before = FOGetShapeInvalidRect(*pLink);
    if (m_nEnd == FOLinkEnd::Start) {
        pLink->ConnectStart(pPort);
        pLink->SetStartPortName(PortName(pPort));
    } else {
        pLink->ConnectEnd(pPort);
        pLink->SetEndPortName(PortName(pPort));
    }
    pLink->UpdateRoute();
    SetInvalidRect(FOUnionRect(before, FOGetShapeInvalidRect(*pLink)));
}

bool CFOBreakLinkAction::Execute() {
    CFOLinkShape* pLink = GetLink();
    if (!pLink)
        return false;
    CFOPortShape* pPort = GetEnd() == FOLinkEnd::Start ? pLink->GetStartPort() : pLink->GetEndPort();
    // A free end fails and no port is noted.
    if (!pPort)
        return false;
    // The port is noted before the end comes off, so the undo can join the end to it again.
    SetPort(pPort);
    ConnectLinkEnd(nullptr);
    return true;
}

CFOBaseAction* CFOBreakLinkAction::GetUndoAction() const {
    // Uses the port that Execute noted.
    return new CFOJoinLinkAction(m_pModel, GetLink(), GetEnd(), GetPort());
}

CFOBaseAction* CFOBreakLinkAction::GetRedoAction() const {
    // The redo carries no port; its Execute looks the attached port up again.
    return new CFOBreakLinkAction(m_pModel, GetLink(), GetEnd());
}

void CFOBreakLinkAction::Sprint(QString& text) const {
    text = FOGetActionText(FOActionText::RemoveShape);
}

CFOJoinLinkAction::CFOJoinLinkAction(CFODataModel* pModel, CFOLinkShape* pLink, int nEnd, CFOPortShape* pPort)
    : CFOLinkPortAction(pModel, pLink, nEnd) {
    // The join holds its own reference on the port from construction on.
    SetPort(pPort);
}

bool CFOJoinLinkAction::Execute() {
    if (!GetLink() || !GetPort())
        return false;
    ConnectLinkEnd(GetPort());
    return true;
}

CFOBaseAction* CFOJoinLinkAction::GetUndoAction() const {
    return new CFOBreakLinkAction(m_pModel, GetLink(), GetEnd());
}

CFOBaseAction* CFOJoinLinkAction::GetRedoAction() const {
    return new CFOJoinLinkAction(m_pModel, GetLink(), GetEnd(), GetPort());
}

void CFOJoinLinkAction::Sprint(QString& text) const {
    text = FOGetActionText(FOActionText::AddShape);
}
