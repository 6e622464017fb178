// A numbered marker drawn as a filled ellipse (kit type 6600) with its label, a number 1..99 or a letter A..Z, in white
// on it. The model gives the label when it creates the marker (CExtDataModel); it never changes afterwards.
//
// Record: the EllipseShape record, then the label as an archive string. UI thread only.
#pragma once

#include "annotation/shapes/CFOEllipseShape.h"
#include "viewer/MarkerLabel.h"

class CEllipseNumberShape : public CNumberShapeBase<CFOEllipseShape, true> {
    ORV_DECLARE_SERIAL(CEllipseNumberShape)

public:
    static constexpr int KitType = 6600;

    // The base's shape with kit type 6600 and the default draw style applied again; an empty label.
    CEllipseNumberShape();
    // Constructed as above, then the base's copy of the source and its label.
    CEllipseNumberShape(const CEllipseNumberShape& source);
    ~CEllipseNumberShape() override;

    CFODrawShape* Clone() const override;
};
