#include "annotation/model/CFOInsertCompsAction.h"

#include "annotation/model/CFODataModel.h"
#include "annotation/model/CFOOrderSingleAction.h"
#include "annotation/shapes/FO_VALUE.h"

#include <algorithm>

ORV_IMPLEMENT_ABSTRACT(CFOInsertCompsAction, &CFOAddCompsAction::classInfo, 0)

namespace {
int TabOf(const CFODrawShape* pShape) {
    FO_VALUE value;
    return pShape->GetPropValue(value, FOProp::TabOrder) ? value.m_nValue : 0;
}

void SetTab(CFODrawShape* pShape, int nTab) {
    FO_VALUE value;
    value.m_nType = FOValueKind::Int;
    value.m_nValue = nTab;
    pShape->SetPropValue(FOProp::TabOrder, value);
}
} // namespace

CFOInsertCompsAction::CFOInsertCompsAction(CFODataModel* pModel, const CFOCompList& shapes, std::vector<Place> places)
    : CFOAddCompsAction(pModel, shapes), m_places(std::move(places)) {}

CFOInsertCompsAction::Place CFOInsertCompsAction::PlaceOf(CFODataModel* pModel, CFODrawShape* pShape) {
    Place place;
    if (pModel && pShape) {
        place.index = pModel->GetShapeIndex(pShape);
        if (place.index >= 0)
            place.tab = TabOf(pShape);
    }
    return place;
}

void CFOInsertCompsAction::Restore(CFODataModel* pModel, std::vector<std::pair<Place, CFODrawShape*>> shapes) {
    std::stable_sort(shapes.begin(), shapes.end(),
                     [](const auto& a, const auto& b) { return a.first.index < b.first.index; });
    for (const auto& [place, pShape] : shapes) {
        if (place.index >= 0)
            CFOOrderSingleAction::MoveToIndex(pModel, pShape, place.index);
    }

    std::stable_sort(shapes.begin(), shapes.end(),
                     [](const auto& a, const auto& b) { return a.first.tab < b.first.tab; });
    // The shapes to renumber leave the numbering first; each then opens its number up again among the others.
    for (const auto& [place, pShape] : shapes) {
        if (place.tab > 0)
            SetTab(pShape, 0);
    }
    for (const auto& [place, pShape] : shapes) {
        if (place.tab <= 0)
            continue;
        CFOCompList::POSITION pos = pModel->GetShapes().GetHeadPosition();
        while (pos) {
            CFODrawShape* pOther = pModel->GetShapes().GetNext(pos);
            const int nTab = TabOf(pOther);
            if (pOther != pShape && nTab >= place.tab)
                SetTab(pOther, nTab + 1);
        }
        SetTab(pShape, place.tab);
    }
}

bool CFOInsertCompsAction::Execute() {
    if (!m_pModel)
        return false;
    // Only the shapes this add brings back are placed; one that is in the model already keeps its place.
    std::vector<std::pair<Place, CFODrawShape*>> placed;
    size_t i = 0;
    CFOCompList::POSITION pos = m_shapes.GetHeadPosition();
    for (; pos; ++i) {
        CFODrawShape* pShape = m_shapes.GetNext(pos);
        if (pShape && i < m_places.size() && m_pModel->GetShapeIndex(pShape) < 0)
            placed.emplace_back(m_places[i], pShape);
    }
    if (!CFOAddCompsAction::Execute())
        return false;
    Restore(m_pModel, std::move(placed));
    return true;
}

CFOBaseAction* CFOInsertCompsAction::GetRedoAction() const {
    return new CFOInsertCompsAction(m_pModel, m_shapes, m_places);
}
