// The Tip of the Day dialog: the tips of a text file, one per line (empty lines and lines starting with ';' are
// skipped), shown one at a time as rich text under "Did you know...", with Next Tip and Close. A file that cannot be
// read, or holds no tip, gives no dialog. UI thread only.
#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;

class CTipOfTheDay : public QDialog {
    Q_OBJECT
public:
    // The tips of the file; empty when it cannot be read or holds none. Files over MaxFileSize are not read.
    static QStringList ReadTips(const QString& strPath);
    static constexpr qint64 MaxFileSize = 1024 * 1024;

    CTipOfTheDay(const QStringList& tips, QWidget* parent = nullptr);
    int CurrentTip() const { return m_nTip; }
    void ShowNextTip();

private:
    QStringList m_tips;
    int m_nTip = 0;
    QLabel* m_pText = nullptr;
};
