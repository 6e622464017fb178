// The view's undoable edit operations used by the clipboard: the deletable part of the selection and its removal as
// one step.
#include "annotation/canvas/CFODrawView.h"
#include "annotation/model/CFODataModel.h"
#include "annotation/model/CFODirectActionMacro.h"
#include "annotation/model/CFORemoveCompsAction.h"
#include "annotation/shapes/FOPropertyIds.h"

#include <memory>

void CFODrawView::GetDeletableSelection(CFOCompList& list) const {
    ShapeList::POSITION pos = m_selection.GetHeadPosition();
    while (pos) {
        CFODrawShape* pShape = m_selection.GetNext(pos);
        if (pShape && GetShapeStyle(pShape, FOProp::ProtectDelete) == 0)
            list.AddTail(pShape);
    }
}

int CFODrawView::DeleteShapes(const CFOCompList& list) {
    if (list.IsEmpty() || !m_currentModel)
        return 0;
    auto pMacro = std::make_unique<CFODirectActionMacro>(m_currentModel);
    CFOCompList kept;
    CFOCompList::POSITION pos = list.GetHeadPosition();
    while (pos) {
        auto* pShape = static_cast<CFODrawShape*>(list.GetNext(pos));
        if (pShape && GetShapeStyle(pShape, FOProp::ProtectDelete) == 0)
            kept.AddTail(pShape);
    }
    if (kept.IsEmpty())
        return 0;
    auto pRemove = std::make_unique<CFORemoveCompsAction>(m_currentModel, kept);
    if (pMacro->AddAction(pRemove.get()))
        pRemove.release();
    if (m_currentModel->Execute(pMacro.get(), true))
        pMacro.release(); // the undo core's now
    ClearSelection();
    return 0;
}
