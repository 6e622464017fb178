// Resizes a list of shapes as one step (type 7, "Resize Shape"): one scale-one child (CFOScaleExtendAction) per shape
// that is not a link shape, and the list of the shapes. The inverse holds the children's inverses, the copy their
// copies, each paired with its shape.
#pragma once

#include "annotation/model/CFOShapeListMacro.h"

class CFOScaleAction : public CFOShapeListMacro {
    ORV_DECLARE_ABSTRACT(CFOScaleAction)

public:
    explicit CFOScaleAction(CFODataModel* pModel);

    int GetType() const override { return FOActionType::Scale; }
    // The invalid rectangle becomes the union of the listed shapes' bounding rectangles; then the children run. True,
    // also when there is nothing to scale (no child); false when a child refused (factors 1 on both axes, or a factor
    // of 0): nothing is recorded, and the children that had already run are put back.
    bool Execute() override;
    void Sprint(QString& text) const override;

    // A scale-one child for every shape of the list that is not a link shape, head to tail; then every shape of the
    // list joins the shape list.
    virtual void AddShapes(const CFOCompList& shapes, double sx, double sy, unsigned nAnchor);

protected:
    CFOShapeListMacro* NewEmpty(bool bInverse) const override;
};
