// The enhanced-metafile shape of the kit: a picture shape of kit type 35. Pictures that other programs offer as
// drawings arrive here as images, so the "metafile" this shape adopts is an image.
//
// Record: the picture shape's record.
#pragma once

#include "annotation/shapes/CFOImageShape.h"

class CFOEMFShape : public CFOImageShape {
    ORV_DECLARE_SERIAL(CFOEMFShape)

public:
    static constexpr int KitType = 35;

    CFOEMFShape();
    CFOEMFShape(const CFOEMFShape& source);
    ~CFOEMFShape() override;

    void Serialize(platform::Archive& ar) override;
    CFODrawShape* Clone() const override;

    // Takes the picture when the shape holds none yet and sizes itself to it; false when it already holds one or the
    // picture cannot be taken.
    virtual bool SetMetaFile(const QImage& picture);
};
