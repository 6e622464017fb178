#include "annotation/model/CFORemoveCompsAction.h"

#include "annotation/model/CFODataModel.h"
#include "annotation/model/CFOInsertCompsAction.h"
#include "annotation/model/FOActionTexts.h"

ORV_IMPLEMENT_ABSTRACT(CFORemoveCompsAction, &CFOShapeListAction::classInfo, 0)

bool CFORemoveCompsAction::Execute() {
    // Taken before the model changes, so that it covers the shapes where they are now.
    SetInvalidRect(GetShapeListRect(m_shapes));
    if (!m_pModel)
        return false;
    m_formerPlaces.clear();
    CFOCompList::POSITION pos = m_shapes.GetHeadPosition();
    while (pos)
        m_formerPlaces.push_back(CFOInsertCompsAction::PlaceOf(m_pModel, m_shapes.GetNext(pos)));
    return m_pModel->RemoveShapes(m_shapes) > 0;
}

CFOBaseAction* CFORemoveCompsAction::GetUndoAction() const {
    // Back where they were in the drawing order, not on top of the others.
    return new CFOInsertCompsAction(m_pModel, m_shapes, m_formerPlaces);
}

CFOBaseAction* CFORemoveCompsAction::GetRedoAction() const {
    return new CFORemoveCompsAction(m_pModel, m_shapes);
}

void CFORemoveCompsAction::Sprint(QString& text) const {
    text = FOGetActionText(FOActionText::RemoveShapes);
}
