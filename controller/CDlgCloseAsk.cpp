/*
 * Asks whether closing the main window should hide the program or exit it, and records the answer.
 * The constructor builds the labels and three buttons, OnInitDialog enlarges the title once the
 * skin is set up, and AskAndRemember runs the dialog modally and copies the choice into the
 * options only when the dialog ends Accepted.
 */
#include "controller/CDlgCloseAsk.h"

#include "controller/CCoreAssist.h"
#include "shared/COptions.h"
#include "shared/Language.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CDlgCloseAsk::CDlgCloseAsk(QWidget* parent) : CSkinDialog(TemplateId, parent) {
    setWindowTitle(QStringLiteral("Orvanta"));
    auto* title = new QLabel(QStringLiteral("Exit or hide?"), this);
    auto* text = new QLabel(QStringLiteral("If you hide Orvanta, it will hides to the system tray. And you can also "
                                           "access all functions through hotkey or clicking the icon in system tray."),
                            this);
    text->setWordWrap(true);
    title->setProperty("ctrlId", int(IdTitle));
    text->setProperty("ctrlId", int(IdText));
    m_pHide = new QPushButton(QStringLiteral("Hide"), this);
    m_pExit = new QPushButton(QStringLiteral("Exit"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_pHide->setProperty("ctrlId", 1);
    m_pExit->setProperty("ctrlId", int(IdExit));
    cancel->setProperty("ctrlId", 2);
    m_pHide->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pHide);
    buttons->addWidget(m_pExit);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(text);
    layout->addLayout(buttons);
    connect(m_pHide, &QPushButton::clicked, this, [this] {
        m_nExitChoice = 0;
        accept();
    });
    connect(m_pExit, &QPushButton::clicked, this, &CDlgCloseAsk::OnExit);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    LocalizeDialog(this, TemplateId);
}

bool CDlgCloseAsk::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    CCoreAssist::MakeWindowLayered(this);
    const QFont bold = GetBoldFont();
    QFont larger = bold;
    // The scaled height of the bold font is negated and floored at 1, so setPixelSize always gets
    // a positive size, including when the scaled value is zero or positive.
    larger.setPixelSize(std::max(1, -ScaleFontHeight(FontHeight(bold), 1.3)));
    SetControlStyle(IdTitle, None, &larger, None);
    return true;
}

void CDlgCloseAsk::OnExit() {
    m_nExitChoice = 1;
    accept();
}

int32_t CDlgCloseAsk::AskAndRemember(COptions& options, QWidget* parent) {
    CDlgCloseAsk dialog(parent);
    // Cancel, Escape or closing the window end with Rejected: -1 is returned and m_nCloseAction is
    // left untouched.
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    options.m_nCloseAction = dialog.GetExitChoice();
    return dialog.GetExitChoice();
}
