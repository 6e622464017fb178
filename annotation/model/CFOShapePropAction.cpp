#include "annotation/model/CFOShapePropAction.h"

#include "annotation/model/CFODataModel.h"
#include "annotation/shapes/CFODrawShape.h"

#include <utility>

ORV_IMPLEMENT_ABSTRACT(CFOShapePropAction, &CFOShapeAction::classInfo, 0)

CFOShapePropAction::CFOShapePropAction(CFODataModel* pModel, CFODrawShape* pShape, int nTag, const FO_VALUE& initial)
    : CFOShapeAction(pModel, pShape), m_nTag(nTag), m_newValue(initial), m_oldValue(initial) {
    m_newValue.m_nType = nTag;
    m_oldValue.m_nType = nTag;
}

void CFOShapePropAction::SetNewPropValue(const FO_VALUE& value) {
    CopyMember(m_newValue, value, m_nTag);
}

void CFOShapePropAction::CopyMember(FO_VALUE& target, const FO_VALUE& source, int nTag) {
    switch (nTag) {
    case FOValueKind::Bool:
        target.m_bValue = source.m_bValue;
        break;
    case FOValueKind::String:
        target.m_strValue = source.m_strValue;
        break;
    case FOValueKind::Int:
        target.m_nValue = source.m_nValue;
        break;
    case FOValueKind::Float:
        target.m_fValue = source.m_fValue;
        break;
    case FOValueKind::Double:
        target.m_dValue = source.m_dValue;
        break;
    case FOValueKind::DWord:
        target.m_dwValue = source.m_dwValue;
        break;
    case FOValueKind::DateTime:
        target.m_dtValue = source.m_dtValue;
        break;
    case FOValueKind::Color:
        target.m_crValue = source.m_crValue;
        break;
    default:
        break;
    }
}

bool CFOShapePropAction::Execute() {
    if (!m_pModel || !m_pShape)
        return false;
    auto* pLine = dynamic_cast<FOLineShapeCore*>(m_pShape);
    // An inverse puts the ends back only onto the ends its forward run left.
    const bool bPutBack =
        pLine && m_bPutsEndsBack && m_pReplacedEnds && pLine->GetEndsStamp() == m_pReplacedEnds->nStamp;
    FOLineShapeCore::EndsState before;
    if (pLine && !m_bPutsEndsBack)
        before = pLine->GetEndsState();
    FO_VALUE value = m_pModel->GetShapeValue(m_pShape, m_nPropId);
    m_oldValue = value;
    m_oldValue.m_nType = m_nTag;
    // The shape's value with this action's member replaced, under this action's tag; the property objects read the
    // member of the property's own kind, which the other members keep as it was. A shape without the property, or
    // whose range rule ignores the value, keeps what it had, and the step still counts as done.
    CopyMember(value, m_newValue, m_nTag);
    value.m_nType = m_nTag;
    m_pModel->SetShapeValueDirect(m_pShape, m_nPropId, value);
    if (bPutBack) {
        pLine->SetEndsState(m_pReplacedEnds->ends);
        // The groups holding the line reach as far as its ends draw again.
        m_pModel->FitGroupsAround(m_pShape);
    } else if (pLine && !m_bPutsEndsBack) {
        const bool bReplaced = !before.DrawsAlike(pLine->GetEndsState());
        if (bReplaced && !m_pReplacedEnds)
            m_pReplacedEnds = std::make_shared<ReplacedEnds>();
        if (m_pReplacedEnds) {
            m_pReplacedEnds->ends = bReplaced ? std::move(before) : FOLineShapeCore::EndsState();
            m_pReplacedEnds->nStamp = bReplaced ? pLine->GetEndsStamp() : 0;
        }
    }
    return true;
}

CFOShapePropAction* CFOShapePropAction::NewStep(const FO_VALUE& value, bool bPutsEndsBack) const {
    CFOShapePropAction* pAction = NewAction();
    pAction->SetPropId(m_nPropId);
    pAction->SetNewPropValue(value);
    pAction->m_bPutsEndsBack = bPutsEndsBack;
    // The inverse of an inverse starts afresh.
    if (bPutsEndsBack || !m_bPutsEndsBack)
        pAction->m_pReplacedEnds = m_pReplacedEnds;
    return pAction;
}

CFOBaseAction* CFOShapePropAction::GetUndoAction() const {
    return NewStep(m_oldValue, !m_bPutsEndsBack);
}

CFOBaseAction* CFOShapePropAction::GetRedoAction() const {
    return NewStep(m_newValue, m_bPutsEndsBack);
}
