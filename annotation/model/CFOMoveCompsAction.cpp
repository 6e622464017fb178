#include "annotation/model/CFOMoveCompsAction.h"

#include "annotation/model/CFODataModel.h"
#include "annotation/model/FOActionTexts.h"

ORV_IMPLEMENT_ABSTRACT(CFOMoveCompsAction, &CFOShapeListAction::classInfo, 0)

CFOMoveCompsAction::CFOMoveCompsAction(CFODataModel* pModel, const CFOCompList& shapes, int dx, int dy)
    : CFOShapeListAction(pModel, shapes), m_nOffsetX(dx), m_nOffsetY(dy) {}

bool CFOMoveCompsAction::Execute() {
    SetInvalidRect(GetShapeListRect(m_shapes));
    if (!m_pModel)
        return false;
    int dx = m_nOffsetX;
    int dy = m_nOffsetY;
    // Its answer is not needed: it corrects what it can and the move goes ahead either way.
    m_pModel->AdjustPasteOffset(m_shapes, dx, dy);
    // Near the coordinate bound the shapes take a shorter step, all of them the same one.
    CFODataModel::LimitMoveOffset(m_shapes, dx, dy);
    // Kept before the move, so that the inverse and the copy use what was applied.
    m_nOffsetX = dx;
    m_nOffsetY = dy;
    return m_pModel->OffsetShapes(m_shapes, dx, dy) > 0;
}

CFOBaseAction* CFOMoveCompsAction::GetUndoAction() const {
    return new CFOMoveCompsAction(m_pModel, m_shapes, -m_nOffsetX, -m_nOffsetY);
}

CFOBaseAction* CFOMoveCompsAction::GetRedoAction() const {
    return new CFOMoveCompsAction(m_pModel, m_shapes, m_nOffsetX, m_nOffsetY);
}

void CFOMoveCompsAction::Sprint(QString& text) const {
    text = FOGetActionText(FOActionText::MoveShapes);
}
