/*
 * Builds a macro's inverse or copy by walking children and shapes together, asking each child for
 * its inverse or copy and pairing it with the shape at the same place.
 */
#include "annotation/model/CFOShapeListMacro.h"

#include <memory>

ORV_IMPLEMENT_ABSTRACT(CFOShapeListMacro, &CFOActionMacro::classInfo, 0)

CFOShapeListMacro::CFOShapeListMacro(CFODataModel* pModel) : CFOActionMacro(pModel) {}

CFOShapeListMacro::~CFOShapeListMacro() {
    // The shape references go first; the base destructor deletes the children after this.
    m_shapes.RemoveAll();
}

CFOBaseAction* CFOShapeListMacro::MakePaired(bool bInverse) const {
    // If a child returns null, the unique_ptr deletes the half-built macro together with the
    // children already added to it.
    std::unique_ptr<CFOShapeListMacro> pMacro(NewEmpty(bInverse));
    if (!pMacro)
        return nullptr;
    if (bInverse) {
        // The inverse takes the children from last to first, so undo reverses the order in which
        // they ran.
        auto it = m_actions.rbegin();
        CFOCompList::POSITION pos = m_shapes.GetTailPosition();
        for (; pos && it != m_actions.rend(); ++it) {
            CFODrawShape* pShape = m_shapes.GetPrev(pos);
            CFOBaseAction* pInverse = (*it)->GetUndoAction();
            if (!pInverse)
                return nullptr;
            pMacro->m_actions.push_back(pInverse);
            pMacro->m_shapes.AddTail(pShape);
        }
    } else {
        auto it = m_actions.begin();
        CFOCompList::POSITION pos = m_shapes.GetHeadPosition();
        for (; pos && it != m_actions.end(); ++it) {
            CFODrawShape* pShape = m_shapes.GetNext(pos);
            CFOBaseAction* pCopy = (*it)->GetRedoAction();
            if (!pCopy)
                return nullptr;
            pMacro->m_actions.push_back(pCopy);
            pMacro->m_shapes.AddTail(pShape);
        }
    }
    return pMacro.release();
}

CFOBaseAction* CFOShapeListMacro::GetUndoAction() const {
    return MakePaired(true);
}

CFOBaseAction* CFOShapeListMacro::GetRedoAction() const {
    return MakePaired(false);
}
