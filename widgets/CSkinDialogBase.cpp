/*
 * Keeps a dialog's per-target styles, its background fills and three bold fonts, and answers which
 * style a control gets. SetControlStyle stores a style under a control number or a class kind and
 * applies only its font at once. LookupStyle later resolves a control through its number, its kind
 * and KindAll, and CachedBrush hands out the brush made for a background colour.
 */
#include "widgets/CSkinDialogBase.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>

using platform::COLORREF;

CSkinDialogBase::CSkinDialogBase(QWidget* dialog) : m_pDialog(dialog) {}

// A pixel-sized font gives its negated pixel size; otherwise points are converted, so 9 points ×
// 96 / 72 = 12 gives -12.
int32_t CSkinDialogBase::FontHeight(const QFont& font) {
    if (font.pixelSize() > 0)
        return -font.pixelSize();
    return -int32_t(std::lround(font.pointSizeF() * 96.0 / 72.0));
}

int32_t CSkinDialogBase::ScaleFontHeight(int32_t height, double factor) {
    return int32_t(std::trunc(double(height) * factor));
}

void CSkinDialogBase::CreateFonts() {
    const QFont base = m_pDialog ? m_pDialog->font() : QFont();
    const int32_t h1 = FontHeight(base);
    const int32_t h2 = ScaleFontHeight(h1, 1.15);
    // The largest height scales the already truncated larger one, not the base: for a base of -12,
    // -13.8 truncates to -13, then -16.9 to -16, so the bold fonts are 12, 13 and 16 pixels.
    const int32_t h3 = ScaleFontHeight(h2, 1.3);
    auto bold = [&base](int32_t height) {
        QFont f = base;
        f.setWeight(QFont::Bold);
        // The height is negative, so its absolute value is the pixel size; the floor of 1 keeps a
        // zero height a valid size.
        f.setPixelSize(std::max(1, std::abs(height)));
        return f;
    };
    m_fontBold = bold(h1);
    m_fontLargerBold = bold(h2);
    m_fontLargestBold = bold(h3);
}

int32_t CSkinDialogBase::ControlId(const QWidget* widget) {
    bool ok = false;
    // A missing or non-numeric "ctrlId" property fails the conversion and gives 0, the same as no
    // number.
    const int id = widget ? widget->property("ctrlId").toInt(&ok) : 0;
    return ok ? id : 0;
}

int32_t CSkinDialogBase::ClassKind(const QWidget* widget) {
    if (qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QGroupBox*>(widget))
        return KindButton;
    if (qobject_cast<const QLabel*>(widget))
        return KindStatic;
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
        qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QComboBox*>(widget) ||
        qobject_cast<const QListView*>(widget))
        return KindEdit;
    return KindOther;
}

QWidget* CSkinDialogBase::FindControl(int32_t controlId) const {
    if (!m_pDialog || controlId == 0)
        return nullptr;
    for (QWidget* child : m_pDialog->findChildren<QWidget*>())
        if (ControlId(child) == controlId)
            return child;
    return nullptr;
}

void CSkinDialogBase::SetControlStyle(int32_t target, COLORREF background, const QFont* font, COLORREF text) {
    Style style;
    style.background = background;
    style.text = text;
    if (font)
        style.font = *font;
    // The whole style is replaced, so a call without a font drops a font stored earlier; the
    // colours are only stored here, for later painting.
    m_styles[target] = style;
    if (font && m_pDialog) {
        // A target of 0 or 21 to 24 is taken as a kind, any other value as a control number.
        const bool isKind = target == KindAll || (target >= KindButton && target <= KindOther);
        if (!isKind) {
            if (QWidget* control = FindControl(target)) {
                control->setFont(*font);
                control->update();
            }
        } else {
            for (QWidget* child : m_pDialog->findChildren<QWidget*>())
                if (target == KindAll || ClassKind(child) == target)
                    child->setFont(*font);
        }
    }
    if (background != None && !m_brushes.count(background))
        m_brushes.emplace(background, QBrush(platform::ToQColor(background)));
}

void CSkinDialogBase::AddBackgroundColor(int32_t controlId, COLORREF color) {
    m_fills.emplace_back(controlId, color);
}

const CSkinDialogBase::Style* CSkinDialogBase::LookupStyle(int32_t controlId, int32_t kind) const {
    // A control without a number (0) has only its kind and the style for every control.
    const int32_t targets[] = {controlId, kind, int32_t(KindAll)};
    // The number is skipped when it is 0 because KindAll is also 0: it would otherwise give the
    // every-control style before the kind's. The first target with a style wins whole; its fields
    // are not merged with those of later targets.
    for (const int32_t target : std::span(targets).subspan(controlId == 0 ? 1 : 0)) {
        const auto it = m_styles.find(target);
        if (it != m_styles.end())
            return &it->second;
    }
    return nullptr;
}

const QBrush* CSkinDialogBase::CachedBrush(COLORREF color) const {
    const auto it = m_brushes.find(color);
    return it == m_brushes.end() ? nullptr : &it->second;
}
