// "About Orvanta": the program's name and version, a notice line, and two links (the product's web page, and the
// support mail address when the string table has one, else the web page again). Modal, no result.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;

class CAboutDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr unsigned TemplateId = 20102;
    static constexpr unsigned SupportMailString = 20099;
    enum : int { IdWebLink = 20096, IdMailLink = 20097, IdNameVersion = 24105, IdNotice = 24106 };

    static constexpr const char* ProductWebPage = "https://orvanta.example/";
    static constexpr const char* NoticeLine = "Free to present, free to share. No warranty of any kind.";

    explicit CAboutDialog(QWidget* parent = nullptr);

    // "Orvanta V1.2.3" for the product version "1, 2, 3, 4": the name, and the first three parts of the version
    // joined by dots; the name alone when the version has fewer than three parts.
    static QString NameVersionText(const QString& productName, const QString& productVersion);

    QLabel* NameVersionLabel() const { return m_pNameVersion; }
    QLabel* WebLink() const { return m_pWebLink; }
    QLabel* MailLink() const { return m_pMailLink; }

private:
    bool OnInitDialog();

    QLabel* m_pNameVersion;
    QLabel* m_pNotice;
    QLabel* m_pWebLink;
    QLabel* m_pMailLink;
};
