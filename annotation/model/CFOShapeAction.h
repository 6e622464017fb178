// The base of the single actions that concern one shape (add one, remove one, and the move, point, order and
// property actions): the action holds one reference on its shape from construction to destruction, whether or not
// the shape is in the model, so a removed shape lives while an action on a ring names it.
#pragma once

#include "annotation/model/CFOAction.h"

class CFODrawShape;

class CFOShapeAction : public CFOAction {
    ORV_DECLARE_ABSTRACT(CFOShapeAction)

public:
    // Takes a reference on the shape (when not null).
    CFOShapeAction(CFODataModel* pModel, CFODrawShape* pShape);
    // Releases the shape.
    ~CFOShapeAction() override;

    // Nothing when it is the same shape; else the old one is released and the new one (when not null) referenced.
    virtual void SetShape(CFODrawShape* pShape);
    virtual CFODrawShape* GetShape() const { return m_pShape; }

protected:
    CFODrawShape* m_pShape = nullptr;
};
