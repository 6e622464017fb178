/*
 * Builds one undo step that reorders several shapes. Each added shape gets an order-single child
 * of the requested kind, and the shape is listed beside it. NewEmpty returns a fresh macro on the
 * same model. The step's text names the ordering change.
 */
#include "annotation/model/CFOOrderAction.h"

#include "annotation/model/CFOOrderSingleAction.h"
#include "annotation/model/FOActionTexts.h"

ORV_IMPLEMENT_ABSTRACT(CFOOrderAction, &CFOShapeListMacro::classInfo, 0)

CFOOrderAction::CFOOrderAction(CFODataModel* pModel) : CFOShapeListMacro(pModel) {}

CFOShapeListMacro* CFOOrderAction::NewEmpty(bool) const {
    return new CFOOrderAction(m_pModel);
}

void CFOOrderAction::Sprint(QString& text) const {
    text = FOGetActionText(FOActionText::OrderShape);
}

void CFOOrderAction::AddShape(CFODrawShape* pShape, int nKind) {
    // Find stops a shape that is added twice from getting a second child. The shape is listed
    // before its child is created.
    if (!pShape || m_shapes.Find(pShape))
        return;
    m_shapes.AddTail(pShape);
    auto* pChild = new CFOOrderSingleAction(m_pModel, pShape);
    pChild->SetKind(nKind);
    m_actions.push_back(pChild);
}

// Nulls get no child, but the whole list, nulls included, is still appended after the loop.
void CFOOrderAction::AddShapes(const CFOCompList& shapes, int nKind) {
    CFOCompList::POSITION pos = shapes.GetHeadPosition();
    while (pos) {
        // Every entry of a shape list is a draw shape.
        auto* pShape = static_cast<CFODrawShape*>(shapes.GetNext(pos));
        if (!pShape)
            continue;
        auto* pChild = new CFOOrderSingleAction(m_pModel, pShape);
        pChild->SetKind(nKind);
        m_actions.push_back(pChild);
    }
    m_shapes.AddTailList(shapes);
}
