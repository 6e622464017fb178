/*
 * Builds a skinned dialog: a white frame holding a title and wrapped text, above a right-aligned
 * row of Share and Close buttons. Each control carries a ctrlId property with the ids that
 * OnInitDialog passes to the style calls. The first Share click makes the networks' pop-up bar,
 * and the command picked there goes to the handler given to the constructor.
 */
#include "controller/CAskShare.h"

#include "controller/CSharePopupBar.h"
#include "controller/CommandPictures.h"
#include "shared/Language.h"
#include "widgets/ToolPictures.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CAskShare::CAskShare(ShareHandler onShare, QWidget* parent)
    : CSkinDialog(TemplateId, parent), m_onShare(std::move(onShare)) {
    setWindowTitle(QStringLiteral("Orvanta"));
    auto* frame = new QFrame(this);
    frame->setProperty("ctrlId", int(IdFrame));
    auto* title = new QLabel(QStringLiteral("Help us spread the word"), frame);
    title->setProperty("ctrlId", int(IdTitle));
    auto* text = new QLabel(QStringLiteral("Do you know of any teachers, trainers, or business persons that could "
                                           "benefit from Orvanta? Kindly help us to share it to your friends and we "
                                           "thank you in advance! "),
                            frame);
    text->setProperty("ctrlId", int(IdText));
    text->setWordWrap(true);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(title);
    frameLayout->addWidget(text);
    m_pShare = new QPushButton(QStringLiteral("Share"), this);
    m_pShare->setProperty("ctrlId", int(IdShare));
    m_pShare->setIcon(widgets::ToolPicture(ControlDlg::SharePicture));
    // As default button, Share is what Enter presses.
    m_pShare->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setProperty("ctrlId", 2);
    // The row is made without a parent; addLayout below takes it into the dialog's layout.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pShare);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    connect(m_pShare, &QPushButton::clicked, this, &CAskShare::OnShareButton);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

bool CAskShare::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    QFont titleFont = font();
    titleFont.setWeight(QFont::Bold);
    // The negated scaled height becomes the pixel size, held at 1 or more because QFont ignores a
    // pixel size below 1.
    titleFont.setPixelSize(std::max(1, -ScaleFontHeight(FontHeight(font()), 2.0)));
    QFont bodyFont = font();
    bodyFont.setWeight(QFont::Normal);
    bodyFont.setPixelSize(std::max(1, -ScaleFontHeight(FontHeight(font()), 1.2)));
    AddBackgroundColor(0, BackgroundColor);
    AddBackgroundColor(IdFrame, FrameColor);
    SetControlStyle(KindOther, BackgroundColor, nullptr, None);
    SetControlStyle(IdTitle, FrameColor, &titleFont, TitleColor);
    SetControlStyle(IdText, FrameColor, &bodyFont, None);
    return true;
}

void CAskShare::OnShareButton() {
    // Made once, with the dialog as parent, so later clicks reuse the same bar.
    if (!m_pNetworks) {
        m_pNetworks = new CSharePopupBar(
            [this](unsigned command) {
                if (m_onShare)
                    m_onShare(int(command));
            },
            this);
    }
    // The point is the button's bottom-left corner in screen coordinates: a button 30 pixels high
    // whose top-left is at (400, 300) pops the bar up at (400, 330).
    m_pNetworks->PopupAt(m_pShare->mapToGlobal(QPoint(0, m_pShare->height())));
}
