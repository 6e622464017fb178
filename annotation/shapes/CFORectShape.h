// The rectangle of the annotation: four points in the order (left, top), (right, top), (right, bottom), (left,
// bottom) of the dragged rectangle, filled with the style's fill and outlined with its pen. A filled and a hollow
// rectangle are the same class and differ only in the fill type (1043). The rounded rectangle draws its body with the
// same routine; the viewer's rectangle marker calls DrawBody before drawing its label.
//
// Record: the ports-shape record, nothing more.
#pragma once

#include "annotation/shapes/CFODrawPortsShape.h"

class CFORectShape : public CFODrawPortsShape {
    ORV_DECLARE_SERIAL(CFORectShape)

public:
    static constexpr int KitType = 30;

    // A ports shape; kit type 30, fill colour white, free transform on; then the default draw style.
    CFORectShape();
    // Constructed as above, then the ports-shape copy of the source.
    CFORectShape(const CFORectShape& source);
    ~CFORectShape() override;

    void Serialize(platform::Archive& ar) override;
    CFODrawShape* Clone() const override;

    // Four points of the rectangle as given (not normalised), the caption as the text, the ports-shape Create, a
    // centre port, UpdateArea.
    void Create(const platform::Rect& rect, QString caption) override;
    void OnEditChanged() override;

    // The polygon of the current points in the fill colour, pattern colour and fill type of the style.
    void DrawBodyAlt(platform::DeviceContext* pDC) override;
    void DrawBody(platform::DeviceContext* pDC) override;
};
