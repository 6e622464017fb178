// The styles of a skinned dialog: per control (by its number, the dynamic property "ctrlId") or per class of
// control, a text colour, a background colour and a font; rectangles of the dialog filled with colours; and three
// bold fonts derived from the dialog's font.
//
// Targets: a control number, or a class kind (KindAll every control, KindButton buttons, check boxes, radio buttons
// and group boxes, KindStatic labels, KindEdit line and text edits, combo and list boxes, KindOther every other
// widget). A colour of None means no colour. The lookup for a control: its number (none for a control without
// one), else its class kind, else KindAll, else no style.
//
// Font heights are kept as the signed character heights of the dialog's font description (negative: pixels of the
// character without the internal leading), the bold fonts at 1, 1.15 and 1.15 × 1.3 times it, truncated toward zero.
#pragma once

#include "platform/Geometry.h"

#include <QBrush>
#include <QFont>

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

class QWidget;

class CSkinDialogBase {
public:
    enum : int32_t { KindAll = 0, KindButton = 21, KindStatic = 22, KindEdit = 23, KindOther = 24 };
    static constexpr platform::COLORREF None = 0xFFFFFFFF;

    struct Style {
        platform::COLORREF background = None;
        platform::COLORREF text = None;
        std::optional<QFont> font;
    };

    // dialog: the dialog served (not owned).
    explicit CSkinDialogBase(QWidget* dialog);

    // Makes the three bold fonts from the dialog's font.
    void CreateFonts();
    // Stores or replaces the style of the target; a font is applied at once (to the control of that number, or to
    // every widget of the dialog of the kind, at all levels); a background colour gets a brush in the cache.
    void SetControlStyle(int32_t target, platform::COLORREF background, const QFont* font, platform::COLORREF text);
    void AddBackgroundColor(int32_t controlId, platform::COLORREF color);

    // The style that applies to a control of that number and kind; null for none.
    const Style* LookupStyle(int32_t controlId, int32_t kind) const;
    // The cached brush of a background colour; null when none is cached.
    const QBrush* CachedBrush(platform::COLORREF color) const;

    static int32_t ClassKind(const QWidget* widget);
    // The control number of a widget, 0 when it has none.
    static int32_t ControlId(const QWidget* widget);
    // The first widget of the dialog, at any level, with that control number; null for none.
    QWidget* FindControl(int32_t controlId) const;
    // The signed height of a font description for the font (negative: the character height in pixels; points
    // converted at 96 dots per inch).
    static int32_t FontHeight(const QFont& font);
    static int32_t ScaleFontHeight(int32_t height, double factor);

    const QFont& GetBoldFont() const { return m_fontBold; }
    const QFont& GetLargerBoldFont() const { return m_fontLargerBold; }
    const QFont& GetLargestBoldFont() const { return m_fontLargestBold; }
    const std::vector<std::pair<int32_t, platform::COLORREF>>& GetBackgroundFills() const { return m_fills; }

protected:
    QWidget* m_pDialog;
    std::vector<std::pair<int32_t, platform::COLORREF>> m_fills;
    std::map<int32_t, Style> m_styles;
    QFont m_fontBold;
    QFont m_fontLargerBold;
    QFont m_fontLargestBold;
    std::map<platform::COLORREF, QBrush> m_brushes;
};
