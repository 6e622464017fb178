/*
 * Removes one shape from the model and records where it sat, so that the inverse can reinsert it
 * there. Undo builds an insert action with that place; redo builds a fresh removal of the same
 * shape.
 */
#include "annotation/model/CFORemoveCompAction.h"

#include "annotation/model/CFODataModel.h"
#include "annotation/model/CFOInsertCompAction.h"
#include "annotation/model/FOActionTexts.h"
#include "annotation/shapes/CFODrawShape.h"

ORV_IMPLEMENT_ABSTRACT(CFORemoveCompAction, &CFOShapeAction::classInfo, 0)

bool CFORemoveCompAction::Execute() {
    if (!m_pModel || !m_pShape)
        return false;
    // Read before RemoveShape, since afterwards the shape has no position in the model to look up.
    m_formerPlace = CFOInsertCompsAction::PlaceOf(m_pModel, m_pShape);
    return m_pModel->RemoveShape(m_pShape);
}

CFOBaseAction* CFORemoveCompAction::GetUndoAction() const {
    // Back where it was in the drawing order, not on top of the others.
    return new CFOInsertCompAction(m_pModel, m_pShape, m_formerPlace);
}

CFOBaseAction* CFORemoveCompAction::GetRedoAction() const {
    return new CFORemoveCompAction(m_pModel, m_pShape);
}

void CFORemoveCompAction::Sprint(QString& text) const {
    text = FOGetActionText(FOActionText::RemoveShape);
}
