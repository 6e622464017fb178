// A numbered marker drawn as a filled rounded rectangle (kit type 6500) with its label, a number 1..99 or a letter
// A..Z, in white on it. The model gives the label when it creates the marker (CExtDataModel); it never changes
// afterwards.
//
// Record: the RoundRectShape record, then the label as an archive string. UI thread only.
#pragma once

#include "annotation/shapes/CFORoundRectShape.h"
#include "viewer/MarkerLabel.h"

class CRectNumberShape : public CNumberShapeBase<CFORoundRectShape, false> {
    ORV_DECLARE_SERIAL(CRectNumberShape)

public:
    static constexpr int KitType = 6500;

    // The base's shape with kit type 6500 and the default draw style applied again; an empty label.
    CRectNumberShape();
    // Constructed as above, then the base's copy of the source and its label.
    CRectNumberShape(const CRectNumberShape& source);
    ~CRectNumberShape() override;

    CFODrawShape* Clone() const override;
};
