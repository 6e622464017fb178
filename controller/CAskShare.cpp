#include "controller/CAskShare.h"

#include "controller/CommandPictures.h"
#include "shared/Language.h"
#include "widgets/ToolPictures.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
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
    m_pShare->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setProperty("ctrlId", 2);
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

QMenu* CAskShare::BuildNetworkMenu(QWidget* parent) const {
    static const char* const kNetworks[NetworkCount] = {"Facebook", "Twitter",     "Email",    "Google+",   "Tumblr",
                                                        "Myspace",  "StumbleUpon", "LinkedIn", "Pinterest", "Digg"};
    auto* menu = new QMenu(parent);
    for (int i = 0; i < NetworkCount; ++i) {
        QAction* action = menu->addAction(QLatin1String(kNetworks[i]));
        action->setData(FirstNetwork + i);
        action->setIcon(widgets::ToolPicture(ControlDlg::PictureOf(unsigned(FirstNetwork + i))));
    }
    LocalizeMenu(menu, QStringLiteral("SocialMedia"));
    return menu;
}

void CAskShare::OnShareButton() {
    QMenu* menu = BuildNetworkMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu, &QMenu::triggered, this, [this](QAction* action) {
        if (m_onShare)
            m_onShare(action->data().toInt());
    });
    menu->popup(m_pShare->mapToGlobal(QPoint(0, m_pShare->height())));
}
