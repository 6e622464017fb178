// The Windows-metafile shape of the kit: a picture shape of kit type 33 (the picture held as an image).
//
// Record: the picture shape's record.
#pragma once

#include "annotation/shapes/CFOImageShape.h"

class CFOWMFShape : public CFOImageShape {
    ORV_DECLARE_SERIAL(CFOWMFShape)

public:
    static constexpr int KitType = 33;

    CFOWMFShape();
    CFOWMFShape(const CFOWMFShape& source);
    ~CFOWMFShape() override;

    void Serialize(platform::Archive& ar) override;
    CFODrawShape* Clone() const override;
};
