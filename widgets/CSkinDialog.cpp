/*
 * Colours a dialog's controls and background from per-control styles, and maps skin commands to
 * scheme style sheets. On the first show OnInitDialog creates the fonts. Every show then runs each
 * descendant widget through OnCtlColor, which turns the Style looked up by control id and class
 * into a style sheet without overwriting sheets set elsewhere. paintEvent lays the m_fills
 * rectangles over the dialog's usual painting. SkinStyleSheet and FillStyleSheet forward to
 * SkinSchemes.
 */
#include "widgets/CSkinDialog.h"

#include "platform/Folders.h"
#include "text/IniFile.h"
#include "widgets/SkinSchemes.h"

#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QVariant>

using platform::COLORREF;

namespace {

// The style sheet text that OnCtlColor gave a control; a sheet that differs was set by someone else.
constexpr char kAppliedSheet[] = "orvSkinSheet";

// Gives the colour as "#rrggbb".
QString ColorName(COLORREF color) {
    return platform::ToQColor(color).name(QColor::HexRgb);
}

}  // namespace

CSkinDialog::CSkinDialog(unsigned templateId, QWidget* parent)
    : QDialog(parent), CSkinDialogBase(this), m_nTemplateId(templateId) {
    // A zero id sets no ctrlId property.
    if (templateId != 0)
        setProperty("ctrlId", templateId);
}

bool CSkinDialog::OnInitDialog() {
    CreateFonts();
    return true;
}

void CSkinDialog::showEvent(QShowEvent* event) {
    // OnInitDialog runs once, on the first show; control styles are applied again on every show.
    const bool bFirstShow = !m_bInitialized;
    if (bFirstShow) {
        m_bInitialized = true;
        OnInitDialog();
    }
    ApplyControlStyles();
    // The dialog was sized to its layout before OnInitDialog set its fonts; a dialog nobody sized fits them now,
    // so that a larger font does not cut its texts off.
    if (bFirstShow && layout() && !testAttribute(Qt::WA_Resized))
        adjustSize();
    QDialog::showEvent(event);
}

void CSkinDialog::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    OnEraseBkgnd(painter);
}

bool CSkinDialog::OnEraseBkgnd(QPainter& painter) {
    bool painted = false;
    // Id 0 fills the whole dialog; a control that cannot be found is skipped. Fills are painted in
    // map order over the base painting, so a later entry covers an earlier one. Returns whether
    // anything was painted.
    for (const auto& [controlId, color] : m_fills) {
        QRect area;
        if (controlId == 0) {
            area = rect();
        } else if (QWidget* control = FindControl(controlId)) {
            area = QRect(control->mapTo(this, QPoint(0, 0)), control->size());
        } else {
            continue;
        }
        painter.fillRect(area, platform::ToQColor(color));
        painted = true;
    }
    return painted;
}

const QBrush* CSkinDialog::OnCtlColor(QWidget* control) {
    const Style* style = LookupStyle(ControlId(control), ClassKind(control));
    const QBrush* brush = nullptr;
    QString sheet;
    if (style) {
        // None marks a colour the style leaves unset. A background reaches the sheet only when
        // CachedBrush produced a brush.
        if (style->text != None)
            sheet += QStringLiteral("color: %1;").arg(ColorName(style->text));
        if (style->background != None) {
            brush = CachedBrush(style->background);
            if (brush)
                sheet += QStringLiteral("background-color: %1;").arg(ColorName(style->background));
        }
    }
    const QString applied = control->property(kAppliedSheet).toString();
    // The sheet is replaced only when it is empty or is the one last written here, and only when
    // it differs from the new one. Styled background lets background-color paint on plain widgets.
    const bool ours = control->styleSheet().isEmpty() || control->styleSheet() == applied;
    if (ours && control->styleSheet() != sheet) {
        control->setStyleSheet(sheet);
        control->setProperty(kAppliedSheet, sheet);
        if (brush)
            control->setAttribute(Qt::WA_StyledBackground, true);
    }
    return brush;
}

void CSkinDialog::ApplyControlStyles() {
    // findChildren searches recursively, so every descendant is styled, not only the direct
    // children.
    for (QWidget* child : findChildren<QWidget*>())
        OnCtlColor(child);
    update();
}

void CSkinDialog::SetSkin(int32_t skinCommand) {
    setStyleSheet(SkinStyleSheet(skinCommand));
}

QString CSkinDialog::SkinName(int32_t skinCommand) {
    switch (skinCommand) {
    case 34203:
        return QStringLiteral("Default");
    case 34204:
        return QStringLiteral("Blue");
    case 34205:
        return QStringLiteral("LightBlue");
    case 34206:
        return QStringLiteral("Aqua");
    case 34207:
        return QStringLiteral("Silver");
    // Values other than the five listed give an empty name, which is passed on to SkinSchemes as
    // is.
    default:
        return QString();
    }
}

QString CSkinDialog::SkinStyleSheet(int32_t skinCommand) {
    return SkinSchemes::StyleSheet(SkinName(skinCommand));
}

QString CSkinDialog::FillStyleSheet(const QString& styleTemplate, const IniFile& scheme) {
    return SkinSchemes::Fill(styleTemplate, scheme);
}
