// The shape collection of the model: adding and removing with tab numbers, drawing order, and the queries over it.
#include "annotation/model/CFOAddCompAction.h"
#include "annotation/model/CFODataModel.h"
#include "annotation/model/CFOMoveCompAction.h"
#include "annotation/shapes/CFOCompProperties.h"
#include "annotation/shapes/CFOGroupShape.h"
#include "annotation/shapes/FOGeometry.h"
#include "annotation/shapes/FOPropertyIds.h"
#include "annotation/shapes/FOPropertyTable.h"
#include "annotation/shapes/FO_VALUE.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {
FO_VALUE ShapeValue(const CFODrawShape* pShape, int nPropId) {
    FO_VALUE value;
    if (!pShape->GetPropValue(value, nPropId))
        value = FO_VALUE();
    return value;
}

bool ShapeFlag(const CFODrawShape* pShape, int nPropId) {
    FO_VALUE value;
    return pShape->GetPropValue(value, nPropId) && value.m_bValue != 0;
}

void SetShapeFlag(CFODrawShape* pShape, int nPropId, bool bFlag) {
    FO_VALUE value;
    value.m_nType = FOValueKind::Bool;
    value.m_bValue = bFlag ? 1 : 0;
    pShape->SetPropValue(nPropId, value);
}
} // namespace

int CFODataModel::GetTabOrderOf(const CFODrawShape* pShape) const {
    FO_VALUE value;
    return pShape->GetPropValue(value, FOProp::TabOrder) ? value.m_nValue : 0;
}

void CFODataModel::SetTabOrderOf(CFODrawShape* pShape, int nNumber) {
    // A shape outside the list changes no number of the list's: a known largest number stays known.
    KnownMaxTabOrder& known = m_maxTabOrder;
    const bool bKeepKnown = known.bKnown && known.nListChanges == m_shapes.GetChangeCount() &&
                            known.nTabEpoch == CFOCompProperties::GetTabOrderEpoch() && !m_shapes.Find(pShape);
    FO_VALUE value;
    value.m_nType = FOValueKind::Int;
    value.m_nValue = nNumber;
    pShape->SetPropValue(FOProp::TabOrder, value);
    if (bKeepKnown)
        known.nTabEpoch = CFOCompProperties::GetTabOrderEpoch();
}

// ---- Adding and removing ----

bool CFODataModel::AddShape(CFODrawShape* pShape) {
    // A shape is listed once: a second entry would make a later removal leave the shape behind.
    if (!pShape || m_shapes.Find(pShape))
        return false;
    try {
        pShape->UpdateArea();
        AppendNumbered(pShape);
        pShape->OnPortsChanged();
        if (m_nPortNamesHeld > 0)
            m_bPortNamesPending = true;
        else
            RecordLinkPortNames(m_shapes);
        SetModifiedFlag(true);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

CFODataModel::PortNamesBatch::PortNamesBatch(CFODataModel* pModel) : m_pModel(pModel) {
    if (m_pModel)
        ++m_pModel->m_nPortNamesHeld;
}

CFODataModel::PortNamesBatch::~PortNamesBatch() {
    if (!m_pModel || --m_pModel->m_nPortNamesHeld > 0 || !std::exchange(m_pModel->m_bPortNamesPending, false))
        return;
    try {
        m_pModel->RecordLinkPortNames(m_pModel->m_shapes);
    } catch (const std::exception&) {
    }
}

int CFODataModel::AddShapes(const CFOCompList& list) {
    int nAdded = 0;
    try {
        CFOCompList::POSITION pos = list.GetHeadPosition();
        while (pos) {
            auto* pShape = static_cast<CFODrawShape*>(list.GetNext(pos));
            if (!pShape)
                continue;
            // A shape already in the model takes the next number too, but is not listed twice.
            if (m_shapes.Find(pShape)) {
                SetTabOrderOf(pShape, GetMaxTabOrder() + 1);
                continue;
            }
            pShape->SetPropValue(FOProp::ObjectName,
                                 FOStringValue(GetUniqueName(ShapeValue(pShape, FOProp::ShapeType).m_nValue)));
            pShape->UpdateArea();
            AppendNumbered(pShape);
            pShape->OnPortsChanged();
            ++nAdded;
        }
        RecordLinkPortNames(m_shapes);
        SetModifiedFlag(true);
    } catch (const std::exception&) {
    }
    return nAdded;
}

bool CFODataModel::AddShapeWithUndo(CFODrawShape* pShape) {
    if (!pShape)
        return false;
    SetTabOrderOf(pShape, GetMaxTabOrder() + 1);
    auto pAction = std::make_unique<CFOAddCompAction>(this, pShape);
    if (!Execute(pAction.get(), true))
        return false;  // the refused action is deleted here
    pAction.release(); // the undo core's now
    SetModifiedFlag(true);
    return true;
}

bool CFODataModel::HoldsShape(const CFODrawShape* pShape) const {
    if (!pShape)
        return false;
    if (m_shapes.Find(pShape))
        return true;
    for (CFOCompList::POSITION pos = m_shapes.GetHeadPosition(); pos;) {
        const auto* pGroup = dynamic_cast<const CFOGroupShape*>(m_shapes.GetNext(pos));
        if (pGroup && pGroup->Holds(pShape))
            return true;
    }
    return false;
}

void CFODataModel::FitGroupsAround(const CFODrawShape* pShape) {
    if (m_groupFits.nOpen > 0) {
        NoteGroupsAround(pShape);
        return;
    }
    m_rcGroupsFitted = FOUnionRect(m_rcGroupsFitted, RefitGroupsAround(pShape));
}

CFODataModel::GroupFitBatch::GroupFitBatch(CFODataModel* pModel) : m_pModel(pModel) {
    if (m_pModel)
        ++m_pModel->m_groupFits.nOpen;
}

CFODataModel::GroupFitBatch::~GroupFitBatch() {
    if (m_pModel && --m_pModel->m_groupFits.nOpen == 0)
        m_pModel->FitNotedGroups();
}

void CFODataModel::MapGroupHolders() {
    auto& holders = m_groupFits.holders;
    // Depth first without recursion (a record may nest groups deeply). A shape met again is passed over with what it
    // holds: its first holder is the one RefitGroupsAround would fit.
    std::vector<std::pair<CFOGroupShape*, CFOCompList::POSITION>> open;
    for (CFOCompList::POSITION pos = m_shapes.GetHeadPosition(); pos;) {
        auto* pGroup = dynamic_cast<CFOGroupShape*>(m_shapes.GetNext(pos));
        if (!pGroup || !holders.emplace(pGroup, nullptr).second)
            continue;
        open.emplace_back(pGroup, pGroup->GetMembers().GetHeadPosition());
        while (!open.empty()) {
            CFOGroupShape* pHolder = open.back().first;
            CFOCompList::POSITION& next = open.back().second;
            if (!next) {
                open.pop_back();
                continue;
            }
            auto* pMember = static_cast<CFODrawShape*>(pHolder->GetMembers().GetNext(next));
            if (!holders.emplace(pMember, pHolder).second)
                continue;
            if (auto* pInner = dynamic_cast<CFOGroupShape*>(pMember))
                open.emplace_back(pInner, pInner->GetMembers().GetHeadPosition());
        }
    }
    m_groupFits.bHoldersMapped = true;
}

void CFODataModel::NoteGroupsAround(const CFODrawShape* pShape) {
    if (!pShape || m_shapes.Find(pShape))
        return;
    PendingGroupFits& fits = m_groupFits;
    if (!fits.bHoldersMapped)
        MapGroupHolders();
    const auto holderOf = [&fits](const CFODrawShape* pMember) -> CFOGroupShape* {
        const auto it = fits.holders.find(pMember);
        return it == fits.holders.end() ? nullptr : it->second;
    };
    // Up to the page, or to a group noted before (the groups above it are noted with it).
    for (CFOGroupShape* pGroup = holderOf(pShape); pGroup && fits.noted.insert(pGroup).second;) {
        fits.groups.push_back(pGroup);
        CFOGroupShape* pHolder = holderOf(pGroup);
        if (!pHolder)
            fits.outermost.push_back({pGroup, FOGetShapeInvalidRect(*pGroup), pGroup->GetExtraMargin()});
        pGroup = pHolder;
    }
}

void CFODataModel::FitNotedGroups() {
    PendingGroupFits fits = std::exchange(m_groupFits, PendingGroupFits());
    // Each group's depth below the page, known ones reused, so that the inner groups fit before their holders.
    std::unordered_map<const CFOGroupShape*, int> depths;
    std::vector<CFOGroupShape*> path;
    for (CFOGroupShape* pGroup : fits.groups) {
        int nDepth = 0;
        for (CFOGroupShape* pUp = pGroup; pUp;) {
            if (const auto it = depths.find(pUp); it != depths.end()) {
                nDepth = it->second;
                break;
            }
            path.push_back(pUp);
            const auto it = fits.holders.find(pUp);
            pUp = it == fits.holders.end() ? nullptr : it->second;
        }
        for (auto it = path.rbegin(); it != path.rend(); ++it)
            depths[*it] = ++nDepth;
        path.clear();
    }
    std::stable_sort(fits.groups.begin(), fits.groups.end(),
                     [&depths](const CFOGroupShape* a, const CFOGroupShape* b) { return depths[a] > depths[b]; });
    for (CFOGroupShape* pGroup : fits.groups)
        pGroup->FitFrame();
    // Shape by shape, each fit joined where the outermost group was and where it went, under the margin it had when
    // its first member changed (its own change comes after its members' in a step, before them in the undo) or the
    // one its members' drawing gives it now, whichever is wider; every frame it took on the way lies inside its first
    // and last together.
    for (const PendingGroupFits::Outermost& group : fits.outermost) {
        platform::Rect after = group.pGroup->GetPointsBoundRect();
        const int nMargin = std::max(group.nMargin, group.pGroup->GetExtraMargin());
        after.InflateRect(nMargin, nMargin);
        m_rcGroupsFitted = FOUnionRect(m_rcGroupsFitted, FOUnionRect(group.rcBefore, after));
    }
}

platform::Rect CFODataModel::RefitGroupsAround(const CFODrawShape* pShape) {
    if (!pShape || m_shapes.Find(pShape))
        return {};
    // A shape has one holder (a record read gives each shape one), so the first group of the page that holds it is
    // the only one.
    for (CFOCompList::POSITION pos = m_shapes.GetHeadPosition(); pos;) {
        auto* pGroup = dynamic_cast<CFOGroupShape*>(m_shapes.GetNext(pos));
        if (!pGroup)
            continue;
        const platform::Rect before = FOGetShapeInvalidRect(*pGroup);
        if (pGroup->FitFrameAround(pShape))
            return FOUnionRect(before, FOGetShapeInvalidRect(*pGroup));
    }
    return {};
}

platform::Rect CFODataModel::RefitGroupsAround(const std::vector<CFODrawShape*>& shapes) {
    // These fits are the caller's to repaint, not the next action's.
    const platform::Rect rcPending = std::exchange(m_rcGroupsFitted, platform::Rect());
    {
        const GroupFitBatch fits(this);
        for (const CFODrawShape* pShape : shapes)
            FitGroupsAround(pShape);
    }
    return std::exchange(m_rcGroupsFitted, rcPending);
}

void CFODataModel::CollectGroupMembers(std::unordered_set<const CFODrawShape*>& members) const {
    std::vector<const CFOGroupShape*> groups;
    for (CFOCompList::POSITION pos = m_shapes.GetHeadPosition(); pos;)
        if (const auto* pGroup = dynamic_cast<const CFOGroupShape*>(m_shapes.GetNext(pos)))
            groups.push_back(pGroup);
    while (!groups.empty()) {
        const CFOCompList& list = groups.back()->GetMembers();
        groups.pop_back();
        for (CFOCompList::POSITION pos = list.GetHeadPosition(); pos;) {
            const auto* pMember = static_cast<const CFODrawShape*>(list.GetNext(pos));
            if (!members.insert(pMember).second)
                continue;
            if (const auto* pGroup = dynamic_cast<const CFOGroupShape*>(pMember))
                groups.push_back(pGroup);
        }
    }
}

bool CFODataModel::RemoveShape(CFODrawShape* pShape) {
    CFOCompList::POSITION pos = pShape ? m_shapes.Find(pShape) : nullptr;
    if (!pos)
        return false;
    try {
        const int nTab = GetTabOrderOf(pShape);
        m_shapes.RemoveAt(pos); // may delete the shape: it is not used after this
        RenumberTabOrder(nTab);
        SetModifiedFlag(true);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

int CFODataModel::RemoveShapes(const CFOCompList& list) {
    const int nRemoved = RemoveShapesInTurn(list);
    SetModifiedFlag(true);
    return nRemoved;
}

void CFODataModel::AttachShape(CFODrawShape* pShape) {
    if (pShape)
        pShape->SetModel(this);
}

int CFODataModel::RemoveShapesInTurn(const CFOCompList& list, bool bNumberRemoved) {
    // Closing up once for the batch leaves what closing up after each removal leaves only while no two shapes of the
    // page share a number: a shared number makes two numbers one on the way.
    std::vector<int> pageTabs;
    pageTabs.reserve(size_t(m_shapes.GetCount()));
    for (CFOCompList::POSITION pos = m_shapes.GetHeadPosition(); pos;)
        pageTabs.push_back(GetTabOrderOf(m_shapes.GetNext(pos)));
    std::sort(pageTabs.begin(), pageTabs.end());
    if (std::adjacent_find(pageTabs.begin(), pageTabs.end()) != pageTabs.end()) {
        int nRemoved = 0;
        for (CFOCompList::POSITION pos = list.GetHeadPosition(); pos;) {
            if (RemoveShape(static_cast<CFODrawShape*>(list.GetNext(pos))))
                ++nRemoved;
        }
        return nRemoved;
    }
    std::vector<int> removedTabs;
    std::vector<CFODrawShape*> removed;
    try {
        for (CFOCompList::POSITION pos = list.GetHeadPosition(); pos;) {
            auto* pShape = static_cast<CFODrawShape*>(list.GetNext(pos));
            const CFOCompList::POSITION at = pShape ? m_shapes.Find(pShape) : nullptr;
            if (!at)
                continue;
            removedTabs.push_back(GetTabOrderOf(pShape));
            if (bNumberRemoved)
                removed.push_back(pShape);
            m_shapes.RemoveAt(at); // may delete the shape: it is not used after this (unless the caller holds it)
        }
    } catch (const std::exception&) {
    }
    if (bNumberRemoved) {
        try {
            NumberAsRemovedInTurn(removed, removedTabs);
        } catch (const std::exception&) {
        }
    }
    // The numbers of what did leave close up also after a failure on the way.
    try {
        CloseUpTabNumbers(removedTabs);
    } catch (const std::exception&) {
    }
    if (!removedTabs.empty())
        SetModifiedFlag(true);
    return int(removedTabs.size());
}

void CFODataModel::NumberAsRemovedInTurn(const std::vector<CFODrawShape*>& removed, const std::vector<int>& tabs) {
    // Removed one by one, each shape leaves with its number less the count of those removed before it with lower
    // numbers (the numbers being distinct, closing up keeps them distinct and in order). The count over the
    // numbers' ranks, in a binary indexed tree.
    std::vector<int> ranks(tabs);
    std::sort(ranks.begin(), ranks.end());
    std::vector<int> lower(ranks.size() + 1, 0);
    for (size_t j = 0; j < removed.size() && j < tabs.size(); ++j) {
        const size_t rank = size_t(std::lower_bound(ranks.begin(), ranks.end(), tabs[j]) - ranks.begin());
        int nBelow = 0;
        for (size_t i = rank; i > 0; i -= i & (~i + 1))
            nBelow += lower[i];
        for (size_t i = rank + 1; i < lower.size(); i += i & (~i + 1))
            ++lower[i];
        if (nBelow > 0)
            SetTabOrderOf(removed[j], tabs[j] - nBelow);
    }
}

void CFODataModel::CloseUpTabNumbers(std::vector<int> removedTabs) {
    if (removedTabs.empty())
        return;
    std::sort(removedTabs.begin(), removedTabs.end());
    for (CFOCompList::POSITION pos = m_shapes.GetHeadPosition(); pos;) {
        CFODrawShape* pShape = m_shapes.GetNext(pos);
        const int nTab = GetTabOrderOf(pShape);
        const auto below = std::lower_bound(removedTabs.begin(), removedTabs.end(), nTab) - removedTabs.begin();
        if (below > 0)
            SetTabOrderOf(pShape, nTab - int(below));
    }
}

// ---- Tab numbers ----

void CFODataModel::RenumberTabOrder(int n) {
    CFOCompList::POSITION pos = m_shapes.GetHeadPosition();
    while (pos) {
        CFODrawShape* pShape = m_shapes.GetNext(pos);
        const int nTab = GetTabOrderOf(pShape);
        if (nTab > n)
            SetTabOrderOf(pShape, nTab - 1);
    }
    SetModifiedFlag(true);
}

int CFODataModel::GetMaxTabOrder() const {
    const KnownMaxTabOrder& known = m_maxTabOrder;
    if (known.bKnown && known.nListChanges == m_shapes.GetChangeCount() &&
        known.nTabEpoch == CFOCompProperties::GetTabOrderEpoch())
        return known.nMax;
    int nMax = 0;
    CFOCompList::POSITION pos = m_shapes.GetHeadPosition();
    while (pos)
        nMax = std::max(nMax, GetTabOrderOf(m_shapes.GetNext(pos)));
    m_maxTabOrder = {nMax, m_shapes.GetChangeCount(), CFOCompProperties::GetTabOrderEpoch(), true};
    return nMax;
}

void CFODataModel::AppendNumbered(CFODrawShape* pShape) {
    const int nTab = GetMaxTabOrder() + 1;
    SetTabOrderOf(pShape, nTab);
    m_shapes.AddTail(pShape);
    // The new shape holds the largest number now; nothing else changed since the number was known.
    m_maxTabOrder = {nTab, m_shapes.GetChangeCount(), CFOCompProperties::GetTabOrderEpoch(), true};
}

CFODrawShape* CFODataModel::SetTabOrder(int nNumber, CFODrawShape* pShape) {
    if (!pShape)
        return nullptr;
    CFOCompList::POSITION pos = m_shapes.GetHeadPosition();
    while (pos) {
        CFODrawShape* pOther = m_shapes.GetNext(pos);
        if (pOther != pShape && GetTabOrderOf(pOther) == nNumber) {
            SetTabOrderOf(pOther, GetTabOrderOf(pShape));
            SetTabOrderOf(pShape, nNumber);
            return pOther;
        }
    }
    SetModifiedFlag(true);
    return nullptr;
}

// ---- Drawing order ----

template <class Insert> bool CFODataModel::MoveShapeNode(CFODrawShape* pShape, Insert insert) {
    CFOCompList::POSITION pos = pShape ? m_shapes.Find(pShape) : nullptr;
    if (!pos)
        return false;
    // Removing the node releases the list's reference, which may be the last one: hold the shape meanwhile.
    pShape->AddRef();
    insert(pos);
    pShape->Release();
    return true;
}

bool CFODataModel::SendToBack(CFODrawShape* pShape) {
    return MoveShapeNode(pShape, [&](CFOCompList::POSITION pos) {
        if (pos == m_shapes.GetHeadPosition())
            return;
        m_shapes.RemoveAt(pos);
        m_shapes.AddHead(pShape);
    });
}

bool CFODataModel::BringToFront(CFODrawShape* pShape) {
    return MoveShapeNode(pShape, [&](CFOCompList::POSITION pos) {
        if (pos == m_shapes.GetTailPosition())
            return;
        m_shapes.RemoveAt(pos);
        m_shapes.AddTail(pShape);
    });
}

bool CFODataModel::BringForward(CFODrawShape* pShape) {
    return MoveShapeNode(pShape, [&](CFOCompList::POSITION pos) {
        CFOCompList::POSITION next = pos;
        m_shapes.GetNext(next);
        if (!next)
            return; // already on top
        m_shapes.RemoveAt(pos);
        m_shapes.InsertAfter(next, pShape);
    });
}

bool CFODataModel::SendBackward(CFODrawShape* pShape) {
    return MoveShapeNode(pShape, [&](CFOCompList::POSITION pos) {
        CFOCompList::POSITION prev = pos;
        m_shapes.GetPrev(prev);
        if (!prev)
            return; // already at the bottom
        m_shapes.RemoveAt(pos);
        m_shapes.InsertBefore(prev, pShape);
    });
}

// ---- Queries ----

void CFODataModel::GetDeletableShapes(CFOCompList& list) const {
    CFOCompList::POSITION pos = m_shapes.GetHeadPosition();
    while (pos) {
        CFODrawShape* pShape = m_shapes.GetNext(pos);
        if (!ShapeFlag(pShape, FOProp::ProtectDelete))
            list.AddTail(pShape);
    }
}

void CFODataModel::GetPrintableShapes(CFOCompList& list) const {
    CFOCompList::POSITION pos = m_shapes.GetHeadPosition();
    while (pos) {
        CFODrawShape* pShape = m_shapes.GetNext(pos);
        if (!ShapeFlag(pShape, FOProp::ProtectPrint))
            list.AddTail(pShape);
    }
}

CFODrawShape* CFODataModel::SetMarkedShape(const CFOCompList& list, CFODrawShape* pShape) {
    CFOCompList::POSITION pos = list.GetHeadPosition();
    while (pos) {
        if (auto* pListed = static_cast<CFODrawShape*>(list.GetNext(pos)))
            SetShapeFlag(pListed, FOProp::AnchorMark, false);
    }
    if (pShape)
        SetShapeFlag(pShape, FOProp::AnchorMark, true);
    return static_cast<CFODrawShape*>(list.GetHead());
}

int CFODataModel::GetShapeIndex(const CFODrawShape* pShape) const {
    int nIndex = 0;
    CFOCompList::POSITION pos = m_shapes.GetHeadPosition();
    while (pos) {
        if (m_shapes.GetNext(pos) == pShape)
            return nIndex;
        ++nIndex;
    }
    return -1;
}

int CFODataModel::GetSelectableShapeCount() const {
    int nCount = 0;
    CFOCompList::POSITION pos = m_shapes.GetHeadPosition();
    while (pos) {
        if (ShapeFlag(m_shapes.GetNext(pos), FOProp::Visible))
            ++nCount;
    }
    return nCount;
}

platform::Rect CFODataModel::GetListBoundRect(const CFOCompList& list) const {
    platform::Rect rect;
    CFOCompList::POSITION pos = list.GetHeadPosition();
    while (pos) {
        if (auto* pShape = static_cast<CFODrawShape*>(list.GetNext(pos)))
            rect = FOUnionRect(rect, pShape->GetPointsBoundRect());
    }
    return rect;
}

bool CFODataModel::IsCaptionUsed(const QString& text) const {
    CFOCompList::POSITION pos = m_shapes.GetHeadPosition();
    while (pos) {
        if (m_shapes.GetNext(pos)->GetCaption() == text)
            return true;
    }
    return false;
}

bool CFODataModel::IsNameUsed(const QString& text) const {
    CFOCompList::POSITION pos = m_shapes.GetHeadPosition();
    while (pos) {
        if (ShapeValue(m_shapes.GetNext(pos), FOProp::ObjectName).m_strValue == text)
            return true;
    }
    return false;
}

platform::Point CFODataModel::GetShapesExtent() const {
    platform::Rect rect;
    CFOCompList::POSITION pos = m_shapes.GetTailPosition();
    while (pos)
        rect = FOUnionRect(rect, m_shapes.GetPrev(pos)->GetBoundRect());
    return platform::Point(rect.right, rect.bottom);
}
