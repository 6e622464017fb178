// Tip of the Day: the tips file's lines (comments and empty lines skipped), a missing file gives none, and Next Tip
// goes round.
#include "controller/CTipOfTheDay.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(CTipOfTheDay, ReadsTheTipsAndGoesRound) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("tips.txt");
    EXPECT_TRUE(CTipOfTheDay::ReadTips(path).isEmpty()) << "no file";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("; the tips\n\nPress <b>Ctrl+Shift+9</b> to start.\r\n  Press Ctrl+Shift+0 to stop.  \n");
    file.close();
    const QStringList tips = CTipOfTheDay::ReadTips(path);
    ASSERT_EQ(tips, QStringList({"Press <b>Ctrl+Shift+9</b> to start.", "Press Ctrl+Shift+0 to stop."}));

    CTipOfTheDay dialog(tips);
    EXPECT_EQ(dialog.CurrentTip(), 0);
    dialog.ShowNextTip();
    EXPECT_EQ(dialog.CurrentTip(), 1);
    dialog.ShowNextTip();
    EXPECT_EQ(dialog.CurrentTip(), 0);
}

} // namespace
