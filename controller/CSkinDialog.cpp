/*
 * Gives dialogs their skin. The dialog runs its initialisation on its first show. On each show it
 * walks all child widgets and turns their looked-up styles into per-control style sheets, and
 * paintEvent fills the registered areas with their colours. A skin command maps to a scheme file
 * in the styles folder. That file names a style sheet template whose @name@ placeholders are
 * replaced by the scheme's colours.
 */
#include "controller/CSkinDialog.h"

#include "platform/Folders.h"
#include "text/IniFile.h"

#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QVariant>

using platform::COLORREF;

namespace {

// The style sheet text that OnCtlColor gave a control; a sheet that differs was set by someone else.
constexpr char kAppliedSheet[] = "orvSkinSheet";

QString ColorName(COLORREF color) {
    // Gives the "#rrggbb" form.
    return platform::ToQColor(color).name(QColor::HexRgb);
}

}  // namespace

CSkinDialog::CSkinDialog(unsigned templateId, QWidget* parent)
    : QDialog(parent), CSkinDialogBase(this), m_nTemplateId(templateId) {
    if (templateId != 0)
        setProperty("ctrlId", templateId);
}

bool CSkinDialog::OnInitDialog() {
    CreateFonts();
    return true;
}

void CSkinDialog::showEvent(QShowEvent* event) {
    // OnInitDialog is a virtual call that reaches the derived dialog's version; it runs once, on
    // the first show, while styles are reapplied on every show.
    if (!m_bInitialized) {
        m_bInitialized = true;
        OnInitDialog();
    }
    ApplyControlStyles();
    QDialog::showEvent(event);
}

void CSkinDialog::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    // The fills are painted after the base paint, on top of it.
    OnEraseBkgnd(painter);
}

bool CSkinDialog::OnEraseBkgnd(QPainter& painter) {
    bool painted = false;
    for (const auto& [controlId, color] : m_fills) {
        QRect area;
        // A fill registered for id 0 covers the whole dialog; a fill whose control is not found is
        // skipped.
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
        if (style->text != None)
            sheet += QStringLiteral("color: %1;").arg(ColorName(style->text));
        if (style->background != None) {
            brush = CachedBrush(style->background);
            if (brush)
                sheet += QStringLiteral("background-color: %1;").arg(ColorName(style->background));
        }
    }
    const QString applied = control->property(kAppliedSheet).toString();
    // A control's sheet is replaced only when it is empty or is still the one written here last
    // time, so a sheet set elsewhere is left alone; an unchanged sheet is not set again.
    const bool ours = control->styleSheet().isEmpty() || control->styleSheet() == applied;
    if (ours && control->styleSheet() != sheet) {
        control->setStyleSheet(sheet);
        control->setProperty(kAppliedSheet, sheet);
        // Without WA_StyledBackground, a plain QWidget does not paint a background-color from its
        // style sheet.
        if (brush)
            control->setAttribute(Qt::WA_StyledBackground, true);
    }
    return brush;
}

void CSkinDialog::ApplyControlStyles() {
    for (QWidget* child : findChildren<QWidget*>())
        OnCtlColor(child);
    update();
}

void CSkinDialog::SetSkin(int32_t skinCommand) {
    // An unknown command gives an empty sheet, which clears the dialog's skin.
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
    default:
        return QString();
    }
}

QString CSkinDialog::SkinStyleSheet(int32_t skinCommand) {
    const QString name = SkinName(skinCommand);
    if (name.isEmpty())
        return QString();
    const QString folder = platform::ResourceFolder() + QStringLiteral("styles/");
    const std::optional<IniFile> scheme = IniFile::Load(folder + name + QStringLiteral(".ini"));
    if (!scheme)
        return QString();
    const QString templateName = scheme->Value(QStringLiteral("Skin"), QStringLiteral("StyleSheet")).value_or(QString());
    // Only a file name inside the styles folder.
    if (templateName.isEmpty() || templateName.contains(u'/') || templateName.startsWith(u'.'))
        return QString();
    QFile file(folder + templateName);
    // The size is checked before reading, and the read takes one byte over the limit, so a file
    // that grew in between is still refused.
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxStyleSheetSize)
        return QString();
    const QByteArray bytes = file.read(MaxStyleSheetSize + 1);
    if (bytes.size() > MaxStyleSheetSize)
        return QString();
    return FillStyleSheet(QString::fromUtf8(bytes), *scheme);
}

QString CSkinDialog::FillStyleSheet(const QString& styleTemplate, const IniFile& scheme) {
    static const QRegularExpression placeholder(QStringLiteral("@([A-Za-z0-9_]+)@"));
    QString result;
    qsizetype from = 0;
    auto it = placeholder.globalMatch(styleTemplate);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const std::optional<QString> value = scheme.Value(QStringLiteral("Colors"), match.captured(1));
        // Only "#rgb"/"#rrggbb" forms: a colour name could not carry anything else into the sheet either, but a
        // fixed form keeps the schemes readable.
        static const QRegularExpression hex(QStringLiteral("^#([0-9A-Fa-f]{3}|[0-9A-Fa-f]{6})$"));
        // Any placeholder without a valid colour makes the whole result empty rather than leaving
        // a partly filled sheet; a valid value such as "#abc" is written as "#aabbcc".
        if (!value || !hex.match(*value).hasMatch())
            return QString();
        result += QStringView(styleTemplate).mid(from, match.capturedStart() - from);
        result += QColor(*value).name(QColor::HexRgb);
        from = match.capturedEnd();
    }
    result += QStringView(styleTemplate).mid(from);
    return result;
}
