/*
 * Holds what every page shares: the options reference, the template number, the localised caption,
 * and the initialised and modified flags. Initialisation is lazy: showEvent or the sheet calls
 * EnsureInitialized, which runs OnInitDialog once. modifiedChanged is emitted only when the flag
 * actually changes.
 */
#include "controller/CPreferencePage.h"

#include "controller/CCoreAssist.h"
#include "controller/Help.h"
#include "shared/Language.h"

#include <QKeyEvent>

CPreferencePage::CPreferencePage(COptions& options, unsigned templateId, const QString& defaultCaption, QWidget* parent)
    : QWidget(parent), m_options(options), m_nTemplateId(templateId) {
    setProperty("ctrlId", templateId);
    const QString caption = GetControlText(templateId, 0);
    m_strCaption = caption.isEmpty() ? defaultCaption : caption;
}

void CPreferencePage::SetModified(bool bModified) {
    if (m_bModified == bModified)
        return;
    m_bModified = bModified;
    emit modifiedChanged(bModified);
}

void CPreferencePage::EnsureInitialized() {
    if (m_bInitialized)
        return;
    m_bInitialized = true;
    OnInitDialog();
}

bool CPreferencePage::OnInitDialog() {
    LocalizeDialog(this, m_nTemplateId);
    return true;
}

bool CPreferencePage::OnApply() {
    SetModified(false);
    return true;
}

void CPreferencePage::showEvent(QShowEvent* event) {
    EnsureInitialized();
    QWidget::showEvent(event);
}

bool CPreferencePage::event(QEvent* event) {
    // F1 is consumed only when the page has a help context; otherwise it goes on through normal
    // handling.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 && OpenOwnHelp())
        return true;
    return QWidget::event(event);
}

bool CPreferencePage::OpenOwnHelp() {
    if (HelpContext() == 0)
        return false;
    OpenHelp(HelpContext());
    return true;
}

void CPreferencePage::OpenHelp(int context) {
    ShowHelp(::HelpContext, context, this);
}

bool ReadNumber(const QString& text, int& value) {
    bool ok = false;
    // Surrounding spaces are ignored: " 7 " gives 7, while "" or "7a" fail and leave value
    // unchanged.
    const int number = text.trimmed().toInt(&ok);
    if (ok)
        value = number;
    return ok;
}
