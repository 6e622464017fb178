// A numbered marker drawn as a filled ellipse (kit type 6600) with its label, a number 1..99 or a letter A..Z, in white
// on it. The model gives the label when it creates the marker (CExtDataModel); it never changes afterwards.
//
// Record: the EllipseShape record, then the label as an archive string. UI thread only.
#pragma once

#include "annotation/shapes/CFOEllipseShape.h"
#include "viewer/MarkerLabel.h"

class CEllipseNumberShape : public CFOEllipseShape {
    ORV_DECLARE_SERIAL(CEllipseNumberShape)

public:
    static constexpr int KitType = 6600;

    // The base's shape with kit type 6600 and the default draw style applied again; an empty label.
    CEllipseNumberShape();
    // Constructed as above, then the base's copy of the source and its label.
    CEllipseNumberShape(const CEllipseNumberShape& source);
    ~CEllipseNumberShape() override;

    void Serialize(platform::Archive& ar) override;
    CFODrawShape* Clone() const override;
    // The base's body, then the label centred in the normalised bounds.
    void DrawBodyAlt(platform::DeviceContext* pDC) override;
    void DrawBody(platform::DeviceContext* pDC) override;
    // The label in white with the marker's label font (MarkerLabel::Draw).
    void DrawText(platform::DeviceContext* pDC, const QString& text, const platform::Rect& rect,
                  unsigned nFormat) override;

    const QString& GetLabel() const { return m_label.GetText(); }
    void SetLabel(const QString& label) { m_label.SetText(label); }
    const MarkerLabel& GetMarkerLabel() const { return m_label; }

private:
    void DrawLabel(platform::DeviceContext* pDC);

    MarkerLabel m_label;
};
