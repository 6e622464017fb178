// Resizes one shape by two factors about a fixed point of its bounding rectangle (type 26, "Resize Shape"). The
// anchor code names that point like the eight bound handles: 0 top-left, 1 top-middle, 2 top-right, 3 right-middle,
// 4 bottom-right, 5 bottom-middle, 6 bottom-left, 7 left-middle; any other code the centre.
//
// The inverse scales by the reciprocal factors; where a factor is negative (a flip) the anchor is mirrored across
// that axis, since the fixed point is then on the other side of the flipped bounds. A factor of 0 (or one that is
// not finite) would flatten the shape beyond recovery: such an action refuses to run and is never recorded.
#pragma once

#include "annotation/model/CFOShapeStepAction.h"

class CFOScaleExtendAction : public CFOShapeStepAction<FOActionType::ScaleExtend, FOActionText::ResizeShape> {
    ORV_DECLARE_ABSTRACT(CFOScaleExtendAction)

public:
    CFOScaleExtendAction(CFODataModel* pModel, CFODrawShape* pShape, double sx, double sy, unsigned nAnchor);

    // The model's ScaleShape. False when both factors are 1 (nothing to do), when a factor has no inverse (0, not a
    // number, infinite) or when the model failed or refused (a scale past the coordinate bound is not made, so the
    // action is not recorded). The invalid rectangle covers the shape's bounds and margin before.
    bool Execute() override;
    // Reciprocal factors, the anchor mirrored across each axis whose factor is negative.
    CFOBaseAction* GetUndoAction() const override;
    CFOBaseAction* GetRedoAction() const override;

    double GetScaleX() const { return m_dScaleX; }
    double GetScaleY() const { return m_dScaleY; }
    unsigned GetAnchor() const { return m_nAnchor; }
    // Whether both factors have an inverse (finite and not 0).
    static bool IsInvertible(double sx, double sy);
    // The anchor code as seen after a flip of the given axes.
    static unsigned MirrorAnchor(unsigned nAnchor, bool bFlipX, bool bFlipY);

protected:
    double m_dScaleX;
    double m_dScaleY;
    uint32_t m_nAnchor;
};
