// The label of a numbered marker (a number 1..99 or a letter A..Z) and the font that draws it: both marker classes
// hold one. The label is set once by the model when it creates the marker and is part of the marker's record; the
// font is built for the size of the marker's bounds and rebuilt only when that size changes (the size key).
//
// Owned by its marker; UI thread only. A label read from a record is taken as it comes (any length): it is only ever
// drawn, clipped to the marker's box.
#pragma once

#include "platform/Archive.h"
#include "platform/GdiObjects.h"
#include "platform/Geometry.h"

#include <QString>

#include <optional>

class CFODrawShape;

namespace platform {
class DeviceContext;
}

class MarkerLabel {
public:
    // DT_CENTER | DT_VCENTER | DT_SINGLELINE: the label sits centred on one line.
    static constexpr unsigned LabelFormat = 37;
    static constexpr platform::COLORREF LabelColor = 0xFFFFFF;

    const QString& GetText() const { return m_strLabel; }
    void SetText(const QString& text) { m_strLabel = text; }

    // The label font as it stands (none until the first drawing, or after a size change until the next one).
    const std::optional<platform::Font>& GetFont() const { return m_font; }
    // The bounds' size the label font was built for.
    const platform::Size& GetSizeKey() const { return m_sizeKey; }

    // Draws the text white on a transparent background into the rectangle with the format. The font is built from
    // the bounds (height from CCoreAssist::GetMarkerFontHeight, weight 1037 and face 1033 of the shape); with
    // bNarrow and a text of two or more characters it is a third of the bounds wide and 2 units taller, so that
    // two characters fit a round marker. The context's mode, colour and font are restored.
    void Draw(const CFODrawShape& shape, platform::DeviceContext* pDC, const QString& text, const platform::Rect& rect,
              unsigned nFormat, const platform::Rect& bounds, bool bNarrow);

private:
    QString m_strLabel;
    std::optional<platform::Font> m_font;
    platform::Size m_sizeKey;
};

// What the two numbered markers share over their kit shape: the label stored after the base's record (as an archive
// string), and drawn after the base's body, centred in the normalised bounds (narrowed for two characters when the
// marker is round).
template <typename Base, bool bRound>
class CNumberShapeBase : public Base {
public:
    void Serialize(platform::Archive& ar) override {
        Base::Serialize(ar);
        if (ar.IsStoring()) {
            ar << m_label.GetText();
        } else {
            QString label;
            ar >> label;
            m_label.SetText(label);
        }
    }
    void DrawBodyAlt(platform::DeviceContext* pDC) override {
        Base::DrawBodyAlt(pDC);
        DrawLabel(pDC);
    }
    void DrawBody(platform::DeviceContext* pDC) override {
        Base::DrawBody(pDC);
        DrawLabel(pDC);
    }
    // The label in white with the marker's label font (MarkerLabel::Draw).
    void DrawText(platform::DeviceContext* pDC, const QString& text, const platform::Rect& rect,
                  unsigned nFormat) override {
        m_label.Draw(*this, pDC, text, rect, nFormat, this->GetBoundRect(), bRound);
    }

    const QString& GetLabel() const { return m_label.GetText(); }
    void SetLabel(const QString& label) { m_label.SetText(label); }
    const MarkerLabel& GetMarkerLabel() const { return m_label; }

protected:
    MarkerLabel m_label;

private:
    void DrawLabel(platform::DeviceContext* pDC) {
        platform::Rect bounds = this->GetBoundRect();
        bounds.NormalizeRect();
        DrawText(pDC, m_label.GetText(), bounds, MarkerLabel::LabelFormat);
    }
};
