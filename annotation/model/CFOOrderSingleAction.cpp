/*
 * Moves one shape within the model's drawing order and keeps what is needed to reverse the move.
 * Execute records the shape's current position. It then either walks the shape step by step to a
 * restore position or makes the model call for its kind, and finally flips the kind. GetUndoAction
 * builds an action that restores the recorded position; GetRedoAction builds one that replays the
 * executed kind. Both read members that Execute sets.
 */
#include "annotation/model/CFOOrderSingleAction.h"

#include "annotation/model/CFODataModel.h"
#include "annotation/model/FOActionTexts.h"

#include <algorithm>

ORV_IMPLEMENT_ABSTRACT(CFOOrderSingleAction, &CFOShapeAction::classInfo, 0)

CFOOrderSingleAction::CFOOrderSingleAction(CFODataModel* pModel, CFODrawShape* pShape)
    : CFOShapeAction(pModel, pShape) {}

bool CFOOrderSingleAction::MoveToIndex(CFODataModel* pModel, CFODrawShape* pShape, int nIndex) {
    if (!pModel || !pShape)
        return false;
    int nCurrent = pModel->GetShapeIndex(pShape);
    if (nCurrent < 0)
        return false;
    // The shape was found, so the count is at least 1 and the upper bound never drops below 0.
    // With 5 shapes, a target of 9 becomes 4.
    nIndex = std::clamp(nIndex, 0, pModel->GetShapeCount() - 1);
    // Each loop also stops when the model's step call returns false, so the shape may end short of
    // the target while the method still returns true.
    while (nCurrent < nIndex && pModel->BringForward(pShape))
        ++nCurrent;
    while (nCurrent > nIndex && pModel->SendBackward(pShape))
        --nCurrent;
    return true;
}

bool CFOOrderSingleAction::Execute() {
    if (!m_pModel || !m_pShape)
        return false;
    const int nFormer = m_pModel->GetShapeIndex(m_pShape);
    if (nFormer < 0)
        return false;
    // Stored before any move, so the undo can send the shape back here.
    m_nFormerIndex = nFormer;
    m_nExecutedKind = m_nKind;
    // A restore position, which the undo and redo builders set, overrides the kind's own step.
    if (m_nRestoreIndex >= 0) {
        MoveToIndex(m_pModel, m_pShape, m_nRestoreIndex);
    } else {
        switch (m_nKind) {
        case BringToFront:
            m_pModel->BringToFront(m_pShape);
            break;
        case SendToBack:
            m_pModel->SendToBack(m_pShape);
            break;
        case BringForward:
            m_pModel->BringForward(m_pShape);
            break;
        case SendBackward:
            m_pModel->SendBackward(m_pShape);
            break;
        default:
            break;
        }
    }
    // The kind is flipped only after the move, so GetUndoAction and Sprint both see the reverse
    // step.
    switch (m_nKind) {
    case BringToFront:
        m_nKind = SendToBack;
        break;
    case SendToBack:
        m_nKind = BringToFront;
        break;
    case BringForward:
        m_nKind = SendBackward;
        break;
    case SendBackward:
        m_nKind = BringForward;
        break;
    default:
        m_nKind = None;
        break;
    }
    return true;
}

CFOBaseAction* CFOOrderSingleAction::GetUndoAction() const {
    auto* pAction = new CFOOrderSingleAction(m_pModel, m_pShape);
    pAction->SetKind(m_nKind);
    // Moving by index rather than by the flipped kind means a shape brought to front from position
    // 2 of 5 returns to 2, not to 0.
    pAction->SetRestoreIndex(m_nFormerIndex);
    return pAction;
}

CFOBaseAction* CFOOrderSingleAction::GetRedoAction() const {
    auto* pAction = new CFOOrderSingleAction(m_pModel, m_pShape);
    // m_nKind has already been flipped, so the kind that actually ran is replayed instead.
    pAction->SetKind(m_nExecutedKind);
    pAction->SetRestoreIndex(m_nRestoreIndex);
    return pAction;
}

void CFOOrderSingleAction::Sprint(QString& text) const {
    switch (m_nKind) {
    case None:
        text = FOGetActionText(FOActionText::OrderNone);
        break;
    case BringToFront:
        text = FOGetActionText(FOActionText::BringToFront);
        break;
    case SendToBack:
        text = FOGetActionText(FOActionText::SendToBack);
        break;
    case BringForward:
        text = FOGetActionText(FOActionText::BringForward);
        break;
    case SendBackward:
        text = FOGetActionText(FOActionText::SendBackward);
        break;
    default:
        text = FOGetActionText(FOActionText::UnknownAction);
        break;
    }
}
