/*
 * Reads tips from a UTF-8 text file capped at MaxFileSize and shows them in a small dialog,
 * starting at the first tip and moving on with Next Tip.
 */
#include "controller/CTipOfTheDay.h"

#include "text/KitTexts.h"
#include "text/StringTable.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QStringList CTipOfTheDay::ReadTips(const QString& strPath) {
    QFile file(strPath);
    // The size is taken before opening; a missing file gives 0 here and then fails to open.
    if (file.size() > MaxFileSize || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList tips;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QString tip = line.trimmed();
        if (!tip.isEmpty() && !tip.startsWith(u';'))
            tips << tip;
    }
    return tips;
}

CTipOfTheDay::CTipOfTheDay(const QStringList& tips, QWidget* parent) : QDialog(parent), m_tips(tips) {
    setWindowTitle(QStringLiteral("Orvanta"));
    // String 108 is the heading; when it is empty, the translated default is used.
    const QString heading = GetString(108);
    auto* title = new QLabel(QStringLiteral("<b>%1</b>").arg(heading.isEmpty() ? tr("Did you know...") : heading),
                             this);
    m_pText = new QLabel(this);
    m_pText->setTextFormat(Qt::RichText);
    m_pText->setWordWrap(true);
    m_pText->setMinimumWidth(360);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(KitText::Get(KitText::Close));
    QPushButton* next = buttons->addButton(KitText::Get(KitText::NextTip), QDialogButtonBox::ActionRole);
    connect(next, &QPushButton::clicked, this, &CTipOfTheDay::ShowNextTip);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(m_pText, 1);
    layout->addWidget(buttons);
    // With no tips, value(0) gives an empty text.
    m_pText->setText(m_tips.value(0));
}

void CTipOfTheDay::ShowNextTip() {
    if (m_tips.isEmpty())
        return;
    // The index wraps around: with three tips, tip 2 is followed by tip 0.
    m_nTip = (m_nTip + 1) % m_tips.size();
    m_pText->setText(m_tips.at(m_nTip));
}
