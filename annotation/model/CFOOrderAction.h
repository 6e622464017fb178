// Changes the drawing order of several shapes as one step (type 14, "Order Shape"): one order-single child per shape,
// each paired with its shape in the shape list. Undone child by child in reverse, which puts every shape back where
// it was.
#pragma once

#include "annotation/model/CFOShapeListMacro.h"

class CFOOrderAction : public CFOShapeListMacro {
    ORV_DECLARE_ABSTRACT(CFOOrderAction)

public:
    explicit CFOOrderAction(CFODataModel* pModel);

    int GetType() const override { return FOActionType::Order; }
    // Every macro's Execute: false without children.
    void Sprint(QString& text) const override;

    // Ignores null and a shape already listed; otherwise appends the shape and a child of the kind.
    virtual void AddShape(CFODrawShape* pShape, int nKind);
    // A child of the kind for every shape of the list, head to tail; then the whole list joins the shape list.
    virtual void AddShapes(const CFOCompList& shapes, int nKind);

protected:
    CFOShapeListMacro* NewEmpty(bool bInverse) const override;
};
