#include "annotation/model/CFOScaleAction.h"

#include "annotation/model/CFOMoveCompAction.h"
#include "annotation/model/CFOScaleExtendAction.h"
#include "annotation/model/FOActionTexts.h"
#include "annotation/shapes/FOGeometry.h"

ORV_IMPLEMENT_ABSTRACT(CFOScaleAction, &CFOShapeListMacro::classInfo, 0)

CFOScaleAction::CFOScaleAction(CFODataModel* pModel) : CFOShapeListMacro(pModel) {}

bool CFOScaleAction::Execute() {
    platform::Rect rect;
    CFOCompList::POSITION pos = m_shapes.GetHeadPosition();
    while (pos) {
        if (CFODrawShape* pShape = m_shapes.GetNext(pos))
            rect = FOUnionRect(rect, pShape->GetBoundRect());
    }
    SetInvalidRect(rect);
    // A macro with nothing to scale (no shapes, or only link shapes) is still one step. The base refuses one whose
    // child failed, after undoing the others.
    if (m_actions.empty())
        return true;
    return CFOShapeListMacro::Execute();
}

CFOShapeListMacro* CFOScaleAction::NewEmpty(bool) const {
    return new CFOScaleAction(m_pModel);
}

void CFOScaleAction::Sprint(QString& text) const {
    text = FOGetActionText(FOActionText::ResizeShape);
}

void CFOScaleAction::AddShapes(const CFOCompList& shapes, double sx, double sy, unsigned nAnchor) {
    CFOCompList::POSITION pos = shapes.GetHeadPosition();
    while (pos) {
        // Every entry of a shape list is a draw shape.
        auto* pShape = static_cast<CFODrawShape*>(shapes.GetNext(pos));
        if (pShape && !FOIsLinkShape(pShape))
            m_actions.push_back(new CFOScaleExtendAction(m_pModel, pShape, sx, sy, nAnchor));
    }
    m_shapes.AddTailList(shapes);
}
