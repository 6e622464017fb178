// Tip of the Day: the tips file's lines (comments and empty lines skipped), a missing file gives none, Next Tip goes
// round, and the buttons' texts come from the language file.
#include "controller/CTipOfTheDay.h"

#include "text/StringTable.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(CTipOfTheDay, ReadsTheTipsAndGoesRound) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("tips.txt");
    // ReadTips is first called before the file exists, and it must give an empty list rather than
    // fail.
    EXPECT_TRUE(CTipOfTheDay::ReadTips(path).isEmpty()) << "no file";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The content mixes a line starting with ';', an empty line, a tip ending in CRLF and a tip
    // padded with spaces. The expected list shows the first two dropped, the CR and outer spaces
    // trimmed, and the markup kept as it is.
    file.write("; the tips\n\nPress <b>Ctrl+Shift+9</b> to start.\r\n  Press Ctrl+Shift+0 to stop.  \n");
    file.close();
    const QStringList tips = CTipOfTheDay::ReadTips(path);
    ASSERT_EQ(tips, QStringList({"Press <b>Ctrl+Shift+9</b> to start.", "Press Ctrl+Shift+0 to stop."}));

    CTipOfTheDay dialog(tips);
    // With two tips, ShowNextTip goes 0 → 1 → 0, wrapping back to the first tip after the last.
    EXPECT_EQ(dialog.CurrentTip(), 0);
    dialog.ShowNextTip();
    EXPECT_EQ(dialog.CurrentTip(), 1);
    dialog.ShowNextTip();
    EXPECT_EQ(dialog.CurrentTip(), 0);
}

TEST(CTipOfTheDay, ButtonTextsComeFromTheLanguageFile) {
    const auto buttonTexts = [] {
        CTipOfTheDay dialog({QStringLiteral("A tip.")});
        QStringList texts;
        for (const QPushButton* button : dialog.findChildren<QPushButton*>())
            texts << button->text();
        texts.sort();
        return texts;
    };
    // With no language file set, the built-in English texts are expected. They are sorted, so the
    // buttons' order does not matter.
    EXPECT_EQ(buttonTexts(), QStringList({"&Next Tip", "Close"}));

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("German.lng"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // String ids 9952 and 9954 carry UTF-8 texts. The literal is split because a hex escape would
    // otherwise swallow the following 'e' or 'c' as more hex digits.
    file.write("[Language]\nLanguage=1031\n[String]\n9952=Schlie\xc3\x9f"
               "en\n9954=&N\xc3\xa4"
               "chster Tipp\n");
    file.close();
    SetCurrentLanguageFile(path);
    const QStringList localized = buttonTexts();
    // The language file is reset before the check, so later tests get the built-in texts even if
    // this check fails.
    SetCurrentLanguageFile(QString());
    EXPECT_EQ(localized, QStringList({QStringLiteral("&Nächster Tipp"), QStringLiteral("Schließen")}));
}

} // namespace
