/*
 * Aligns shapes by giving each move child an offset measured against the reference shape, then
 * runs the children as the base macro does. Execute first maps every shape to its last move child,
 * then walks the shape list from the tail and sets offsets by kind. The Replay kind measures
 * nothing and keeps the children's offsets. NewEmpty carries the reference shape into the inverse
 * and the copy.
 */
#include "annotation/model/CFOAlignAction.h"

#include "annotation/model/CFOMoveCompAction.h"
#include "annotation/model/FOActionTexts.h"

#include <unordered_map>

ORV_IMPLEMENT_ABSTRACT(CFOAlignAction, &CFOShapeListMacro::classInfo, 0)

namespace {
// Integer halves toward zero, without overflow.
int32_t Mid(int32_t a, int32_t b) {
    // The sum is taken in 64 bits, so a + b cannot overflow. For example, Mid(-3, 0) is -1 and
    // Mid(INT32_MAX, INT32_MAX) is INT32_MAX.
    return static_cast<int32_t>((int64_t(a) + b) / 2);
}
} // namespace

CFOAlignAction::CFOAlignAction(CFODataModel* pModel) : CFOShapeListMacro(pModel) {}

CFOAlignAction::~CFOAlignAction() {
    SetReferenceShape(nullptr);
}

void CFOAlignAction::SetReferenceShape(CFODrawShape* pShape) {
    // The same shape again changes nothing, so its reference count stays as it is.
    if (pShape == m_pReferenceShape)
        return;
    CFODrawShape* pOld = m_pReferenceShape;
    m_pReferenceShape = pShape;
    // The macro holds one reference at a time: the new shape gains its reference, then the old one
    // is released.
    if (m_pReferenceShape)
        m_pReferenceShape->AddRef();
    if (pOld)
        pOld->Release();
}

CFOShapeListMacro* CFOAlignAction::NewEmpty(bool) const {
    auto* pMacro = new CFOAlignAction(m_pModel);
    // The new macro takes its own reference on the same reference shape; its kind stays Replay, so
    // it replays the children's offsets.
    pMacro->SetReferenceShape(m_pReferenceShape);
    return pMacro;
}

bool CFOAlignAction::Execute() {
    // Taken before any move, so it covers the shapes where they stand now.
    SetInvalidRect(GetShapeListRect(m_shapes));
    if (m_shapes.IsEmpty())
        return true;
    // Only kinds 1 to 6 measure; Replay or any other value leaves the children's offsets as they
    // are.
    const bool bMeasure = m_nAlignKind >= Top && m_nAlignKind <= Right;
    if (bMeasure && !m_pReferenceShape)
        return false;
    const platform::Rect ref = m_pReferenceShape ? m_pReferenceShape->GetBoundRect() : platform::Rect();
    const int32_t nRefCenterX = Mid(ref.left, ref.right);
    const int32_t nRefCenterY = Mid(ref.top, ref.bottom);

    // Each shape's child is the last move child naming it, as a search of the children from the tail finds it;
    // gathered in one walk over the children (the macro may hold the whole page).
    std::unordered_map<const CFODrawShape*, CFOMoveCompAction*> children;
    if (bMeasure) {
        children.reserve(m_actions.size());
        for (CFOBaseAction* pAction : m_actions) {
            // Later children overwrite earlier ones, so the map ends on the last move child of
            // each shape.
            if (auto* pMove = dynamic_cast<CFOMoveCompAction*>(pAction))
                children.insert_or_assign(pMove->GetShape(), pMove);
        }
    }
    CFOCompList::POSITION pos = m_shapes.GetTailPosition();
    // The walk happens only when measuring; link shapes and shapes without a move child are
    // skipped.
    while (bMeasure && pos) {
        CFODrawShape* pShape = m_shapes.GetPrev(pos);
        if (!pShape || FOIsLinkShape(pShape))
            continue;
        const auto found = children.find(pShape);
        if (found == children.end())
            continue;
        CFOMoveCompAction* pChild = found->second;
        const platform::Rect r = pShape->GetBoundRect();
        int dx = 0;
        int dy = 0;
        switch (m_nAlignKind) {
        case Top:
            dy = ref.top - r.top;
            break;
        // For example, a reference from top 0 to bottom 100 has centre 50; a shape from 20 to 40
        // has centre 30, so dy = 20.
        case Middle:
            dy = nRefCenterY - Mid(r.top, r.bottom);
            break;
        case Bottom:
            dy = ref.bottom - r.bottom;
            break;
        // For example, a reference left of 100 and a shape left of 130 give dx = -30, with dy
        // staying 0.
        case Left:
            dx = ref.left - r.left;
            break;
        case Center:
            dx = nRefCenterX - Mid(r.left, r.right);
            break;
        case Right:
            dx = ref.right - r.right;
            break;
        default:
            break;
        }
        if (dx != 0 || dy != 0)
            pChild->SetOffset(dx, dy);
    }
    // The children run with the offsets just set; the base macro's result is the action's result.
    return CFOShapeListMacro::Execute();
}

void CFOAlignAction::Sprint(QString& text) const {
    switch (m_nAlignKind) {
    case Top:
        text = FOGetActionText(FOActionText::AlignTop);
        break;
    case Middle:
        text = FOGetActionText(FOActionText::AlignMiddle);
        break;
    case Bottom:
        text = FOGetActionText(FOActionText::AlignBottom);
        break;
    case Left:
        text = FOGetActionText(FOActionText::AlignLeft);
        break;
    case Center:
        text = FOGetActionText(FOActionText::AlignCenter);
        break;
    case Right:
        text = FOGetActionText(FOActionText::AlignRight);
        break;
    default:
        text = FOGetActionText(FOActionText::UnknownAction);
        break;
    }
}

void CFOAlignAction::AddShape(CFODrawShape* pShape) {
    // Duplicates are refused, so each shape gets one move child here; AddShapes below does no such
    // check.
    if (!pShape || m_shapes.Find(pShape))
        return;
    m_shapes.AddTail(pShape);
    m_actions.push_back(new CFOMoveCompAction(m_pModel, pShape, 0, 0));
}

void CFOAlignAction::AddShapes(const CFOCompList& shapes) {
    CFOCompList::POSITION pos = shapes.GetHeadPosition();
    while (pos) {
        // Every entry of a shape list is a draw shape.
        if (auto* pShape = static_cast<CFODrawShape*>(shapes.GetNext(pos)))
            m_actions.push_back(new CFOMoveCompAction(m_pModel, pShape, 0, 0));
    }
    // The list is appended after its children are made, so shapes and children grow in the same
    // head-to-tail order.
    m_shapes.AddTailList(shapes);
}
