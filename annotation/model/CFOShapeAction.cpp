/*
 * Keeps one counted reference on the action's shape; SetShape swaps the reference and the
 * destructor drops it.
 */
#include "annotation/model/CFOShapeAction.h"

#include "annotation/shapes/CFODrawShape.h"

ORV_IMPLEMENT_ABSTRACT(CFOShapeAction, &CFOAction::classInfo, 0)

CFOShapeAction::CFOShapeAction(CFODataModel* pModel, CFODrawShape* pShape) : CFOAction(pModel) {
    SetShape(pShape);
}

CFOShapeAction::~CFOShapeAction() {
    SetShape(nullptr);
}

void CFOShapeAction::SetShape(CFODrawShape* pShape) {
    // Returning early when the shape is the same keeps its count from rising twice.
    if (pShape == m_pShape)
        return;
    CFODrawShape* pOld = m_pShape;
    m_pShape = pShape;
    if (m_pShape)
        m_pShape->AddRef();
    if (pOld)
        pOld->Release();
}
