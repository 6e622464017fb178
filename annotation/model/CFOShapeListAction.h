// The base of the single actions that concern a list of shapes (add list, remove list, move list): the action keeps
// its own copy of the list it is given (one reference per shape, same order; the given list stays the caller's), so
// removed shapes live while an action on a ring names them.
#pragma once

#include "annotation/model/CFOAction.h"
#include "annotation/shapes/CFODrawShape.h"
#include "annotation/shapes/CFOTypedShapeObList.h"

class CFOShapeListAction : public CFOAction {
    ORV_DECLARE_ABSTRACT(CFOShapeListAction)

public:
    CFOShapeListAction(CFODataModel* pModel, const CFOCompList& shapes);
    // The list releases its shapes.
    ~CFOShapeListAction() override = default;

    virtual CFOTypedShapeObList<CFODrawShape*>& GetShapes() { return m_shapes; }
    const CFOTypedShapeObList<CFODrawShape*>& GetShapes() const { return m_shapes; }
    // Appends the shape unless it is null or already listed.
    virtual void AddShape(CFODrawShape* pShape);
    // Appends every shape of the other list.
    virtual void AddShapes(const CFOCompList& shapes);
    // Removes the shape when listed (releasing it).
    virtual void RemoveShape(CFODrawShape* pShape);
    virtual void RemoveAllShapes();

protected:
    CFOTypedShapeObList<CFODrawShape*> m_shapes;
};
