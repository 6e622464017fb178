#include "annotation/model/CFORemoveCompsAction.h"

#include "annotation/model/CFODataModel.h"
#include "annotation/model/CFOInsertCompsAction.h"
#include "annotation/model/FOActionTexts.h"
#include "annotation/shapes/FO_VALUE.h"

#include <unordered_map>

ORV_IMPLEMENT_ABSTRACT(CFORemoveCompsAction, &CFOShapeListAction::classInfo, 0)

bool CFORemoveCompsAction::Execute() {
    // Taken before the model changes, so that it covers the shapes where they are now.
    SetInvalidRect(GetShapeListRect(m_shapes));
    if (!m_pModel)
        return false;
    // The drawing positions are read in one walk over the page (a batch may be as long as the page).
    std::unordered_map<const FOIUnknown*, int> positions;
    int nIndex = 0;
    for (CFOCompList::POSITION at = m_pModel->GetShapes().GetHeadPosition(); at;)
        positions.emplace(m_pModel->GetShapes().GetNext(at), nIndex++);
    // The action keeps only the shapes it takes off the page, each once: a shape listed that is not on the page (a
    // member of a group there, or one gone already) stays where it is, and the undo must not put it on the page
    // beside its holder.
    m_formerPlaces.clear();
    CFOCompList::POSITION pos = m_shapes.GetHeadPosition();
    while (pos) {
        const CFOCompList::POSITION at = pos;
        auto* pShape = static_cast<CFODrawShape*>(m_shapes.GetNext(pos));
        const auto found = pShape ? positions.find(pShape) : positions.end();
        if (found == positions.end() || found->second < 0) {
            m_shapes.RemoveAt(at);
            continue;
        }
        CFOInsertCompsAction::Place place;
        FO_VALUE value;
        place.index = found->second;
        place.tab = pShape->GetPropValue(value, FOProp::TabOrder) ? value.m_nValue : 0;
        m_formerPlaces.push_back(place);
        found->second = -1; // taken
    }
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
