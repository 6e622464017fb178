/*
 * Moves one shape by its offset through the model, and provides two helpers: a shape's repaint
 * rectangle and a link-shape test by class name.
 */
#include "annotation/model/CFOMoveCompAction.h"

#include "annotation/model/CFODataModel.h"
#include "annotation/model/FOActionTexts.h"
#include "annotation/shapes/CFODrawShape.h"

#include <string_view>

ORV_IMPLEMENT_ABSTRACT(CFOMoveCompAction, &CFOShapeAction::classInfo, 0)

platform::Rect FOGetShapeInvalidRect(const CFODrawShape& shape) {
    platform::Rect rect = shape.GetPointsBoundRect();
    const int nMargin = shape.GetExtraMargin();
    // Example: point bounds left 10, top 10, right 50, bottom 40 with margin 3 give 7, 7, 53, 43.
    rect.InflateRect(nMargin, nMargin);
    return rect;
}

bool FOIsLinkShape(const CFODrawShape* pShape) {
    if (!pShape)
        return false;
    // Walks up the base classes, so a subclass of a class named CFOLinkShape also counts.
    for (const platform::RuntimeClass* pClass = pShape->GetRuntimeClass(); pClass; pClass = pClass->base) {
        if (std::string_view(pClass->className) == "CFOLinkShape")
            return true;
    }
    return false;
}

CFOMoveCompAction::CFOMoveCompAction(CFODataModel* pModel, CFODrawShape* pShape, int dx, int dy)
    : CFOShapeAction(pModel, pShape), m_nOffsetX(dx), m_nOffsetY(dy) {}

bool CFOMoveCompAction::Execute() {
    if (!m_pModel || !m_pShape)
        return false;
    // Taken before the move, so the rectangle covers where the shape was.
    SetInvalidRect(FOGetShapeInvalidRect(*m_pShape));
    // Near the coordinate bound the shape takes a shorter step: that one is kept, for the inverse and the copy.
    CFODataModel::LimitMoveOffset(*m_pShape, m_nOffsetX, m_nOffsetY);
    // LimitMoveOffset has changed the stored offsets in place, so GetUndoAction negates the
    // shortened step actually taken.
    return m_pModel->OffsetShape(m_pShape, m_nOffsetX, m_nOffsetY);
}

CFOBaseAction* CFOMoveCompAction::GetUndoAction() const {
    return new CFOMoveCompAction(m_pModel, m_pShape, -m_nOffsetX, -m_nOffsetY);
}

CFOBaseAction* CFOMoveCompAction::GetRedoAction() const {
    return new CFOMoveCompAction(m_pModel, m_pShape, m_nOffsetX, m_nOffsetY);
}

void CFOMoveCompAction::Sprint(QString& text) const {
    text = FOGetActionText(FOActionText::MoveShape);
}
