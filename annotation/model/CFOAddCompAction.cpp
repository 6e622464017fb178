/*
 * Adds one shape through the model. Undo and redo each build a new action on the same model and
 * shape, which removes or adds it again.
 */
#include "annotation/model/CFOAddCompAction.h"

#include "annotation/model/CFODataModel.h"
#include "annotation/model/CFORemoveCompAction.h"
#include "annotation/model/FOActionTexts.h"
#include "annotation/shapes/CFODrawShape.h"

ORV_IMPLEMENT_ABSTRACT(CFOAddCompAction, &CFOShapeAction::classInfo, 0)

bool CFOAddCompAction::Execute() {
    // False without a model or a shape; AddShape is then never called.
    return m_pModel && m_pShape && m_pModel->AddShape(m_pShape);
}

CFOBaseAction* CFOAddCompAction::GetUndoAction() const {
    return new CFORemoveCompAction(m_pModel, m_pShape);
}

CFOBaseAction* CFOAddCompAction::GetRedoAction() const {
    return new CFOAddCompAction(m_pModel, m_pShape);
}

void CFOAddCompAction::Sprint(QString& text) const {
    text = FOGetActionText(FOActionText::AddShape);
}
