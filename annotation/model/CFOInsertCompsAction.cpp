#include "annotation/model/CFOInsertCompsAction.h"

#include "annotation/model/CFODataModel.h"
#include "annotation/shapes/FO_VALUE.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <unordered_set>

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
    if (!pModel || shapes.empty())
        return;
    // Lowest position first; among equal numbers, too, the shape of the lower position opens its number up first.
    std::stable_sort(shapes.begin(), shapes.end(),
                     [](const auto& a, const auto& b) { return a.first.index < b.first.index; });
    RestoreDrawingOrder(pModel->GetShapes(), shapes);
    RestoreTabOrder(pModel->GetShapes(), shapes);
}

void CFOInsertCompsAction::RestoreDrawingOrder(CFOTypedShapeObList<CFODrawShape*>& list,
                                               const std::vector<std::pair<Place, CFODrawShape*>>& shapes) {
    // The placed shapes (sorted by position; a shape once, at its first place) taken out of the list; then one
    // walk up the list puts each back where its position comes, the others keeping their order between them. This is
    // what moving each in turn, lowest first, from the top down to its position does: each goes below the ones still
    // on top and over the ones already placed; a position past the top leaves the shape on top.
    std::vector<std::pair<int, CFODrawShape*>> moving;
    std::unordered_set<const CFODrawShape*> seen;
    for (const auto& [place, pShape] : shapes) {
        if (place.index >= 0 && pShape && list.Find(pShape) && seen.insert(pShape).second)
            moving.emplace_back(place.index, pShape);
    }
    if (moving.empty())
        return;
    // Taking a shape out of the list releases the list's reference: each is held meanwhile.
    for (const auto& [nIndex, pShape] : moving) {
        pShape->AddRef();
        list.RemoveAt(list.Find(pShape));
    }
    CFOCompList::POSITION pos = list.GetHeadPosition();
    int nAt = 0;
    for (const auto& [nIndex, pShape] : moving) {
        for (; pos && nAt < nIndex; ++nAt)
            list.GetNext(pos);
        if (pos)
            list.InsertBefore(pos, pShape);
        else
            list.AddTail(pShape);
        ++nAt;
        pShape->Release();
    }
}

void CFOInsertCompsAction::RestoreTabOrder(const CFOTypedShapeObList<CFODrawShape*>& list,
                                           const std::vector<std::pair<Place, CFODrawShape*>>& shapes) {
    // The numbers are opened up again as if for each placed shape in turn, lowest number first: every other shape of
    // the page numbered at or above it takes one more, then the shape takes its number (a shape being placed has no
    // number until its turn). Worked out in one walk over the page:
    // - with q(1) <= ... <= q(m) the numbers and f(i) = q(i) - i, another shape numbered v takes one more at turn i as
    //   long as it took one at every turn before (it has v + i - 1 then), so while f(i) < v for every turn so far: it
    //   gains the count of turns whose running maximum of f is below v;
    // - the shape of turn j has q(j) after its turn and takes one more at each later turn l while f(l) < f(j): it
    //   gains the count of turns up to the first later one with f(l) >= f(j).
    std::vector<std::pair<int, CFODrawShape*>> placed;
    std::unordered_set<const CFODrawShape*> seen;
    for (const auto& [place, pShape] : shapes) {
        if (place.tab > 0 && pShape && seen.insert(pShape).second)
            placed.emplace_back(place.tab, pShape);
    }
    if (placed.empty())
        return;
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const size_t m = placed.size();
    std::vector<int64_t> f(m);
    std::vector<int64_t> runningMax(m);
    for (size_t i = 0; i < m; ++i) {
        f[i] = int64_t(placed[i].first) - int64_t(i + 1);
        runningMax[i] = i ? std::max(runningMax[i - 1], f[i]) : f[i];
    }
    const auto clampTab = [](int64_t n) { return static_cast<int>(std::min<int64_t>(n, INT_MAX)); };

    for (CFOCompList::POSITION pos = list.GetHeadPosition(); pos;) {
        CFODrawShape* pOther = list.GetNext(pos);
        if (!pOther || seen.count(pOther))
            continue;
        const int nTab = TabOf(pOther);
        const auto gained = std::lower_bound(runningMax.begin(), runningMax.end(), int64_t(nTab)) - runningMax.begin();
        if (gained > 0)
            SetTab(pOther, clampTab(int64_t(nTab) + gained));
    }

    // The next later turn with f at least the turn's own, from the last turn down (a stack of the turns whose f
    // exceeds every f between them and the turn looked at).
    std::vector<size_t> later;
    for (size_t j = m; j-- > 0;) {
        while (!later.empty() && f[later.back()] < f[j])
            later.pop_back();
        const size_t next = later.empty() ? m : later.back();
        SetTab(placed[j].second, clampTab(int64_t(placed[j].first) + int64_t(next - j - 1)));
        later.push_back(j);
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
        if (pShape && i < m_places.size() && !m_pModel->GetShapes().Find(pShape))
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
