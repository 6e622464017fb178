// The dialog base of the controller's small dialogs: a QDialog with the styles of CSkinDialogBase and the
// program's skin.
//
// Qt has no per-control colour message: the style that applies to a control (see CSkinDialogBase) becomes the
// control's own style sheet (text colour, and the background when the style has one), which wins over the skin's
// sheet of the dialog. The styles are applied each time the dialog is shown; a style set while it is shown takes
// effect at ApplyControlStyles or the next show (its font is applied at once). The background fills are painted
// over the dialog's own background (the skin's, or the palette's) before the controls paint.
//
// Skins: the skin command stored in the options (34203 Default, 34204 Blue, 34205 Light Blue, 34206 Aqua,
// 34207 Silver) names a colour scheme "<name>.ini" in the "styles" folder of the resource folder. A scheme names
// its style sheet template ([Skin] StyleSheet) and its colours ([Colors] Name=#rrggbb); every "@Name@" in the
// template is replaced by that colour. The Default scheme names no template: the plain look. A scheme or template
// that is missing, too large, names a colour it does not give or gives a value that is not a colour gives the plain
// look as well (scheme files are outside input: only colours validated as such reach the style sheet).
#pragma once

#include "widgets/CSkinDialogBase.h"

#include <QDialog>
#include <QString>

#include <cstdint>

class IniFile;
class QPainter;

class CSkinDialog : public QDialog, public CSkinDialogBase {
    Q_OBJECT
public:
    static constexpr int32_t SkinDefault = 34203;
    static constexpr int32_t SkinSilver = 34207;
    static constexpr qint64 MaxStyleSheetSize = 256 * 1024; // as SkinSchemes::MaxStyleSheetSize

    // templateId: the dialog's number (its "ctrlId"), the section of its texts in a language file; as a window of
    // its own it takes its caption from key 0 there.
    explicit CSkinDialog(unsigned templateId = 0, QWidget* parent = nullptr);

    unsigned GetTemplateId() const { return m_nTemplateId; }

    // Called once, when the dialog is first shown: makes the bold fonts. A derived dialog that overrides it calls
    // this first and then sets its styles.
    virtual bool OnInitDialog();
    // Paints the fills in order; true when at least one was painted.
    bool OnEraseBkgnd(QPainter& painter);
    // Applies the style that the lookup gives for the control; the brush of its background, null for none.
    const QBrush* OnCtlColor(QWidget* control);
    // Applies the styles to every control of the dialog.
    void ApplyControlStyles();

    // The skin of the options' skin command: the dialog's style sheet (empty for the plain look).
    void SetSkin(int32_t skinCommand);

    // The scheme name of a skin command ("Default", "Blue", "LightBlue", "Aqua", "Silver"); empty for any other.
    static QString SkinName(int32_t skinCommand);
    // The filled style sheet of a skin command from the resource folder; empty for the plain look.
    static QString SkinStyleSheet(int32_t skinCommand);
    // The template with every "@Name@" replaced by the scheme's colour Name; empty when one is missing or invalid.
    static QString FillStyleSheet(const QString& styleTemplate, const IniFile& scheme);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    unsigned m_nTemplateId;
    bool m_bInitialized = false;
};
