#include "annotation/model/CFOAddCompsAction.h"

#include "annotation/model/CFODataModel.h"
#include "annotation/model/CFORemoveCompsAction.h"
#include "annotation/model/FOActionTexts.h"

ORV_IMPLEMENT_ABSTRACT(CFOAddCompsAction, &CFOShapeListAction::classInfo, 0)

bool CFOAddCompsAction::Execute() {
    // Taken before the model changes, so that it covers the shapes where they are now.
    SetInvalidRect(GetShapeListRect(m_shapes));
    return m_pModel && m_pModel->AddShapes(m_shapes) > 0;
}

CFOBaseAction* CFOAddCompsAction::GetUndoAction() const {
    return new CFORemoveCompsAction(m_pModel, m_shapes);
}

CFOBaseAction* CFOAddCompsAction::GetRedoAction() const {
    return new CFOAddCompsAction(m_pModel, m_shapes);
}

void CFOAddCompsAction::Sprint(QString& text) const {
    text = FOGetActionText(FOActionText::AddShapes);
}
