/*
 * Keeps the action's own shape list: the constructor and AddShapes append without checks, AddShape
 * skips null or listed shapes, and RemoveShape drops one entry.
 */
#include "annotation/model/CFOShapeListAction.h"

ORV_IMPLEMENT_ABSTRACT(CFOShapeListAction, &CFOAction::classInfo, 0)

CFOShapeListAction::CFOShapeListAction(CFODataModel* pModel, const CFOCompList& shapes) : CFOAction(pModel) {
    m_shapes.AddTailList(shapes);
}

void CFOShapeListAction::AddShape(CFODrawShape* pShape) {
    // Only this path checks for duplicates; a list passed to the constructor or to AddShapes can
    // name a shape twice.
    if (pShape && !m_shapes.Find(pShape))
        m_shapes.AddTail(pShape);
}

void CFOShapeListAction::AddShapes(const CFOCompList& shapes) {
    m_shapes.AddTailList(shapes);
}

void CFOShapeListAction::RemoveShape(CFODrawShape* pShape) {
    if (CFOCompList::POSITION pos = m_shapes.Find(pShape))
        m_shapes.RemoveAt(pos);
}

void CFOShapeListAction::RemoveAllShapes() {
    m_shapes.RemoveAll();
}
