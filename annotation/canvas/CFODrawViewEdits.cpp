// The undoable edit operations of the drawing view. Every finished edit of existing shapes (a drag's end, an arrow
// key, delete, align, the eraser) ends here: one action is built for the current model and handed to its undo core,
// which runs it and records it as one step. A refused action is deleted and leaves the rings as they were. None of
// these repaints: the model reports the recorded action and the view repaints what it touched.
#include "annotation/canvas/CFODrawView.h"

#include "annotation/model/CFOAddSpotAction.h"
#include "annotation/model/CFOAlignAction.h"
#include "annotation/model/CFODataModel.h"
#include "annotation/model/CFODirectActionMacro.h"
#include "annotation/model/CFOLinkActions.h"
#include "annotation/model/CFOMoveAnchorAction.h"
#include "annotation/model/CFOMoveCompsAction.h"
#include "annotation/model/CFOMoveExtAnchorAction.h"
#include "annotation/model/CFOMoveFiveAnchorAction.h"
#include "annotation/model/CFOMoveFourAnchorAction.h"
#include "annotation/model/CFOMoveThirdAnchorAction.h"
#include "annotation/model/CFORemoveCompsAction.h"
#include "annotation/model/CFORemoveSpotAction.h"
#include "annotation/model/CFOScaleExtendAction.h"
#include "annotation/model/CFOSizeSpotAction.h"
#include "annotation/shapes/CFODrawPortsShape.h"
#include "annotation/shapes/CFOLinkShape.h"
#include "annotation/shapes/CFOPortShape.h"
#include "annotation/shapes/FOPropertyIds.h"

#include <memory>
#include <set>
#include <utility>

namespace {

// Hands the action to the model's undo core: the recorded action, or null (the action deleted) when it was refused.
template <class Action> Action* Record(CFODataModel* pModel, Action* pAction) {
    if (pModel && pModel->Execute(pAction, true))
        return pAction;
    delete pAction;
    return nullptr;
}

// Alignment kinds of CFOAlignAction.
constexpr int kAlignTop = 1;
constexpr int kAlignBottom = 3;
constexpr int kAlignLeft = 4;
constexpr int kAlignRight = 6;

} // namespace

// ---- Selection filters ----

void CFODrawView::GetMovableSelection(CFOCompList& list) const {
    for (CFOCompList::POSITION pos = m_selection.GetHeadPosition(); pos;) {
        CFODrawShape* shape = m_selection.GetNext(pos);
        if (shape && !GetShapeStyle(shape, FOProp::ProtectMove) && !GetShapeStyle(shape, FOProp::Locked))
            list.AddTail(shape);
    }
}

void CFODrawView::GetDeletableSelection(CFOCompList& list) const {
    for (CFOCompList::POSITION pos = m_selection.GetHeadPosition(); pos;) {
        CFODrawShape* shape = m_selection.GetNext(pos);
        if (shape && !GetShapeStyle(shape, FOProp::ProtectDelete))
            list.AddTail(shape);
    }
}

// ---- Move ----

CFOMoveCompsAction* CFODrawView::MoveShapes(const CFOCompList& list, int dx, int dy) {
    if ((dx == 0 && dy == 0) || !m_currentModel)
        return nullptr;
    CFOMoveCompsAction* action = Record(m_currentModel, new CFOMoveCompsAction(m_currentModel, list, dx, dy));
    if (action)
        m_currentModel->SetModifiedFlag(true);
    return action;
}

// ---- Points and anchors ----

CFOSizeSpotAction* CFODrawView::SizeSpot(int nIndex, int dx, int dy) {
    CFODrawShape* shape = HitShapeOnPage();
    if (!shape)
        return nullptr;
    return Record(m_currentModel, new CFOSizeSpotAction(m_currentModel, shape, nIndex, dx, dy));
}

namespace {
template <class Action> Action* MoveHandleOf(CFODataModel* pModel, CFODrawShape* pShape, int dx, int dy) {
    if (!pShape || !pModel)
        return nullptr;
    return Record(pModel, new Action(pModel, pShape, dx, dy));
}
} // namespace

CFOMoveAnchorAction* CFODrawView::MoveAnchor(int dx, int dy) {
    return MoveHandleOf<CFOMoveAnchorAction>(m_currentModel, HitShapeOnPage(), dx, dy);
}

CFOMoveExtAnchorAction* CFODrawView::MoveExtAnchor(int dx, int dy) {
    return MoveHandleOf<CFOMoveExtAnchorAction>(m_currentModel, HitShapeOnPage(), dx, dy);
}

CFOMoveThirdAnchorAction* CFODrawView::MoveThirdAnchor(int dx, int dy) {
    return MoveHandleOf<CFOMoveThirdAnchorAction>(m_currentModel, HitShapeOnPage(), dx, dy);
}

CFOMoveFourAnchorAction* CFODrawView::MoveFourAnchor(int dx, int dy) {
    return MoveHandleOf<CFOMoveFourAnchorAction>(m_currentModel, HitShapeOnPage(), dx, dy);
}

CFOMoveFiveAnchorAction* CFODrawView::MoveFiveAnchor(int dx, int dy) {
    return MoveHandleOf<CFOMoveFiveAnchorAction>(m_currentModel, HitShapeOnPage(), dx, dy);
}

CFOAddSpotAction* CFODrawView::AddSpot(CFODrawShape* pShape, int nIndex, int x, int y) {
    if (!m_hitShape || !pShape || !m_currentModel)
        return nullptr;
    auto* action = new CFOAddSpotAction(m_currentModel, pShape);
    action->SetIndex(nIndex);
    action->SetPoint(platform::Point(x, y));
    return Record(m_currentModel, action);
}

CFORemoveSpotAction* CFODrawView::RemoveSpot(CFODrawShape* pShape, int nIndex) {
    if (!m_hitShape || !pShape || !m_currentModel)
        return nullptr;
    auto* action = new CFORemoveSpotAction(m_currentModel, pShape);
    action->SetIndex(nIndex);
    return Record(m_currentModel, action);
}

// ---- Resize ----

CFOScaleExtendAction* CFODrawView::ScaleExtend(double sx, double sy, int nAnchor) {
    if (sx == 1.0 && sy == 1.0)
        return nullptr;
    NormalizeScaleFactors(sx, sy);
    CFODrawShape* shape = HitShapeOnPage();
    if (!shape)
        return nullptr;
    return Record(m_currentModel,
                  new CFOScaleExtendAction(m_currentModel, shape, sx, sy, static_cast<unsigned>(nAnchor)));
}

// ---- Delete ----

namespace {
// The break steps of a delete macro: one per attached link end, each end once (a link deleted with the shape it is
// attached to is reached from both).
class LinkBreaks {
public:
    LinkBreaks(CFODataModel* pModel, CFODirectActionMacro& macro) : m_pModel(pModel), m_macro(macro) {}

    // Every link end attached to a port of the shape, and the attached ends of a link shape.
    void AddFor(CFODrawShape* shape) {
        if (auto* ports = dynamic_cast<CFODrawPortsShape*>(shape)) {
            const CFOCompList& portList = ports->GetPortList();
            for (CFOCompList::POSITION pos = portList.GetHeadPosition(); pos;) {
                auto* port = static_cast<CFOPortShape*>(portList.GetNext(pos));
                CFOCompList links(10);
                port->CollectOutLinks(links);
                AddEach(links, FOLinkEnd::Start);
                links.RemoveAll();
                port->CollectInLinks(links);
                AddEach(links, FOLinkEnd::End);
            }
        }
        if (auto* link = dynamic_cast<CFOLinkShape*>(shape)) {
            if (link->GetStartPort())
                Add(link, FOLinkEnd::Start);
            if (link->GetEndPort())
                Add(link, FOLinkEnd::End);
        }
    }

private:
    void AddEach(const CFOCompList& links, int nEnd) {
        for (CFOCompList::POSITION pos = links.GetHeadPosition(); pos;) {
            if (auto* link = dynamic_cast<CFOLinkShape*>(static_cast<CFODrawShape*>(links.GetNext(pos))))
                Add(link, nEnd);
        }
    }
    void Add(CFOLinkShape* link, int nEnd) {
        if (m_ends.insert({link, nEnd}).second)
            m_macro.AddAction(new CFOBreakLinkAction(m_pModel, link, nEnd));
    }

    CFODataModel* m_pModel;
    CFODirectActionMacro& m_macro;
    std::set<std::pair<const CFOLinkShape*, int>> m_ends;
};
} // namespace

int CFODrawView::DeleteShapes(const CFOCompList& list) {
    if (list.IsEmpty() || !m_currentModel)
        return 0;
    // The links' ends come off the removed shapes' ports first, so that no link stays attached to a removed shape;
    // undone, the shapes come back and then the ends go on again.
    auto macro = std::make_unique<CFODirectActionMacro>(m_currentModel);
    LinkBreaks breaks(m_currentModel, *macro);
    CFOCompList kept(10);
    for (CFOCompList::POSITION pos = list.GetHeadPosition(); pos;) {
        auto* shape = static_cast<CFODrawShape*>(list.GetNext(pos));
        if (!shape || GetShapeStyle(shape, FOProp::ProtectDelete))
            continue;
        kept.AddTail(shape);
        breaks.AddFor(shape);
    }
    if (kept.IsEmpty())
        return 0;
    // The removal's repaint and the emptied selection's, drawn once.
    const BufferHold hold(*this);
    macro->AddAction(new CFORemoveCompsAction(m_currentModel, kept));
    if (Record(m_currentModel, macro.release()))
        ClearSelection();
    return 0;
}

// ---- Align ----

namespace {
void AlignSelection(CFODrawView& view, CFODataModel* pModel, int nKind) {
    CFOCompList list(10);
    view.GetMovableSelection(list);
    CFODrawShape* primary = view.GetPrimarySelection();
    if (!pModel || !view.IsDesignMode() || list.GetCount() <= 1 || !primary)
        return;
    auto* action = new CFOAlignAction(pModel);
    action->SetAlignKind(nKind);
    action->SetShapes(list);
    action->SetAnchorShape(primary);
    Record(pModel, action);
}
} // namespace

void CFODrawView::AlignLeft() {
    AlignSelection(*this, m_currentModel, kAlignLeft);
}

void CFODrawView::AlignRight() {
    AlignSelection(*this, m_currentModel, kAlignRight);
}

void CFODrawView::AlignTop() {
    AlignSelection(*this, m_currentModel, kAlignTop);
}

void CFODrawView::AlignBottom() {
    AlignSelection(*this, m_currentModel, kAlignBottom);
}
