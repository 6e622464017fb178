/*
 * Builds the about dialog in code: an icon, a bold name-and-version label, a plain-text notice and
 * two link labels stacked beside the icon above an OK button. The constructor tags each widget
 * with a "ctrlId" property, then calls LocalizeDialog and finally OnInitDialog, which writes every
 * text and link into the labels it created. Clicked links go to the desktop's URL handler only for
 * web and mail schemes.
 */
#include "controller/CAboutDialog.h"

#include "controller/CCoreAssist.h"
#include "shared/CFAppAssist.h"
#include "shared/CFSysAssist.h"
#include "shared/Language.h"
#include "widgets/WebAddress.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QUrl>
#include <QVBoxLayout>

#include "widgets/ToolPictures.h"

namespace {

// A label that shows a link and opens it with the desktop's handler; only web and mail links are opened.
QLabel* LinkLabel(QWidget* parent, int id) {
    auto* label = new QLabel(parent);
    label->setProperty("ctrlId", id);
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Only http, https and mailto links are passed to QDesktopServices, whatever the letter case;
    // any other scheme is dropped without a word, and a failed open passes the link and its label
    // to SayNotOpened.
    QObject::connect(label, &QLabel::linkActivated, label, [label](const QString& link) {
        const QUrl url(link);
        const QString scheme = url.scheme().toLower();
        if ((scheme == u"http" || scheme == u"https" || scheme == u"mailto") && !QDesktopServices::openUrl(url))
            SayNotOpened(link, label);
    });
    return label;
}

void SetLink(QLabel* label, const QString& url, const QString& text) {
    // Both the href and the visible text are HTML-escaped because the label renders rich text: a
    // quote or angle bracket in the address would otherwise end the attribute or open a tag. The
    // tooltip shows the raw address.
    label->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toHtmlEscaped(), text.toHtmlEscaped()));
    label->setToolTip(url);
}

} // namespace

CAboutDialog::CAboutDialog(QWidget* parent) : QDialog(parent) {
    setProperty("ctrlId", TemplateId);
    setWindowTitle(QStringLiteral("About Orvanta"));
    auto* icon = new QLabel(this);
    icon->setProperty("ctrlId", 128);
    icon->setPixmap(widgets::ProgramIcon().pixmap(32, 32));
    m_pNameVersion = new QLabel(this);
    m_pNameVersion->setProperty("ctrlId", int(IdNameVersion));
    m_pNameVersion->setTextFormat(Qt::PlainText);
    m_pNotice = new QLabel(this);
    m_pNotice->setProperty("ctrlId", int(IdNotice));
    m_pNotice->setTextFormat(Qt::PlainText);
    m_pWebLink = LinkLabel(this, IdWebLink);
    m_pMailLink = LinkLabel(this, IdMailLink);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* texts = new QVBoxLayout;
    texts->addWidget(m_pNameVersion);
    texts->addWidget(m_pNotice);
    texts->addWidget(m_pWebLink);
    texts->addWidget(m_pMailLink);
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(texts, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    LocalizeDialog(this, TemplateId);
    CCoreAssist::MakeWindowLayered(this);
    // Runs last, once every member label exists, since it writes straight into them.
    OnInitDialog();
}

QString CAboutDialog::NameVersionText(const QString& productName, const QString& productVersion) {
    QStringList parts;
    // The version is split on ", ", so "1, 2, 3, 4" gives four parts and "Orvanta V1.2.3"; a
    // dotted version such as "1.2.3" stays one part and yields the name alone.
    CFSysAssist::SplitString(productVersion, QStringLiteral(", "), parts);
    if (parts.size() < 3)
        return productName;
    return QStringLiteral("%1 V%2.%3.%4").arg(productName, parts.at(0), parts.at(1), parts.at(2));
}

bool CAboutDialog::OnInitDialog() {
    // When the string table has no support mail string, the mail label falls back to the web page
    // as both target and text. Only the version output of GetVersionStrings is used; the bold font
    // copies the dialog's font so that only the weight changes.
    ORV_GUARDED("CAboutDialog", "OnInitDialog", {
        const QString web = QLatin1String(ProductWebPage);
        SetLink(m_pWebLink, web, web);
        const QString mail = GetString(SupportMailString);
        SetLink(m_pMailLink, mail.isEmpty() ? web : mail, mail.isEmpty() ? web : mail);
        QString name;
        QString internalName;
        QString version;
        CFSysAssist::GetVersionStrings(QString(), name, internalName, version);
        m_pNameVersion->setText(NameVersionText(QStringLiteral("Orvanta"), version));
        m_pNotice->setText(QLatin1String(NoticeLine));
        QFont bold = font();
        bold.setWeight(QFont::Bold);
        m_pNameVersion->setFont(bold);
    });
    // Always reports success.
    return true;
}
