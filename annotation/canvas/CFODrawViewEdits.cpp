// The view's undoable edits that the keys and commands use: each finished edit becomes one action of the current
// model, run and recorded by the model's undo core as one step. The model notifies the view after each recorded
// action, and the view repaints what the action touched.
#include "annotation/canvas/CFODrawView.h"

#include "annotation/model/CFOAlignAction.h"
#include "annotation/model/CFODataModel.h"
#include "annotation/model/CFODirectActionMacro.h"
#include "annotation/model/CFOMoveCompsAction.h"
#include "annotation/model/CFORemoveCompsAction.h"
#include "annotation/shapes/FOPropertyIds.h"

namespace {

// Runs and records the action; a refused action is deleted. True when recorded.
bool Record(CFODataModel* pModel, CFOBaseAction* pAction) {
    if (pModel->Execute(pAction, true))
        return true;
    delete pAction;
    return false;
}

} // namespace

void CFODrawView::GetMovableSelection(CFOCompList* pList) const {
    for (CFOCompList::POSITION pos = m_selection.GetHeadPosition(); pos;) {
        CFODrawShape* shape = m_selection.GetNext(pos);
        if (!GetShapeStyle(shape, FOProp::ProtectMove) && !GetShapeStyle(shape, FOProp::Locked))
            pList->AddTail(shape);
    }
}

void CFODrawView::GetDeletableSelection(CFOCompList* pList) const {
    for (CFOCompList::POSITION pos = m_selection.GetHeadPosition(); pos;) {
        CFODrawShape* shape = m_selection.GetNext(pos);
        if (!GetShapeStyle(shape, FOProp::ProtectDelete))
            pList->AddTail(shape);
    }
}

CFOMoveCompsAction* CFODrawView::MoveShapes(const CFOCompList* pList, int dx, int dy) {
    if ((dx == 0 && dy == 0) || !pList || !m_currentModel)
        return nullptr;
    auto* action = new CFOMoveCompsAction(m_currentModel, *pList, dx, dy);
    if (!Record(m_currentModel, action))
        return nullptr;
    m_currentModel->SetModifiedFlag(true);
    return action;
}

int CFODrawView::DeleteShapes(const CFOCompList* pList) {
    if (!pList || pList->IsEmpty() || !m_currentModel)
        return 0;
    CFOCompList kept(10);
    for (CFOCompList::POSITION pos = pList->GetHeadPosition(); pos;) {
        auto* shape = static_cast<CFODrawShape*>(pList->GetNext(pos));
        if (!GetShapeStyle(shape, FOProp::ProtectDelete))
            kept.AddTail(shape);
    }
    if (kept.IsEmpty())
        return 0;
    auto* macro = new CFODirectActionMacro(m_currentModel);
    macro->AddAction(new CFORemoveCompsAction(m_currentModel, kept));
    if (Record(m_currentModel, macro))
        ClearSelection();
    return 0;
}

namespace {

void Align(CFODrawView& view, CFODataModel* pModel, int nKind) {
    CFOCompList list(10);
    view.GetMovableSelection(&list);
    CFODrawShape* primary = view.GetPrimarySelection();
    if (!pModel || !view.IsDesignMode() || list.GetCount() < 2 || !primary)
        return;
    auto* action = new CFOAlignAction(pModel);
    action->SetAlignKind(nKind);
    action->SetShapes(list);
    action->SetAnchorShape(primary);
    Record(pModel, action);
}

} // namespace

void CFODrawView::AlignLeft() {
    Align(*this, m_currentModel, CFOAlignAction::Left);
}

void CFODrawView::AlignRight() {
    Align(*this, m_currentModel, CFOAlignAction::Right);
}

void CFODrawView::AlignTop() {
    Align(*this, m_currentModel, CFOAlignAction::Top);
}

void CFODrawView::AlignBottom() {
    Align(*this, m_currentModel, CFOAlignAction::Bottom);
}
