// Notices of the controller's core: the notice balloon appears once per run, never when the options forbid it unless
// forced, one at a time, with the texts of the language module put together without using them as formats.
#include "controller/CCoreAssist.h"

#include "widgets/CBalloonHelp.h"
#include "shared/Language.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class TestCore : public CCoreAssist {};

// The notice balloons that are shown now.
std::vector<CBalloonHelp*> ShownBalloons() {
    std::vector<CBalloonHelp*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<CBalloonHelp*>(w); b && b->HasWindow() && b->isVisible())
            shown.push_back(b);
    return shown;
}

TEST(CCoreAssistNotice, AutoHideNoticeShowsOncePerRunAndOneAtATime) {
    TestCore core;
    core.ShowNotice(0, 400, 300, false, nullptr, 15000);
    std::vector<CBalloonHelp*> shown = ShownBalloons();
    ASSERT_EQ(shown.size(), 1u);
    CBalloonHelp* first = shown.front();
    EXPECT_EQ(first->GetTitle(), QStringLiteral("Orvanta has hidden"));
    EXPECT_EQ(first->GetContent(), QStringLiteral("Orvanta hides on the edge \n of the screen. Move the mouse cursor "
                                                  "over that \n location again to reshow it."));
    EXPECT_EQ(first->GetOptions() & 0xFFF, 0x481u);
    const CBalloonHelp::Placement& pl = first->GetPlacement();
    EXPECT_EQ(pl.window.TopLeft() + pl.tail[1], platform::Point(400, 300));

    // Shown in this run: a second request shows nothing and leaves the balloon alone.
    core.ShowNotice(0, 10, 10, false, nullptr, 15000);
    EXPECT_EQ(ShownBalloons(), shown);

    // Forbidden in the options: only a forced request shows it, and it replaces the balloon still open.
    core.GetOptions().SuppressNotice(0);
    core.GetOptions().m_mapNotices.SetAt(0, -1);
    core.ShowNotice(0, 10, 10, false, nullptr, 15000);
    EXPECT_EQ(ShownBalloons(), shown);
    core.ShowNotice(0, 500, 500, true, nullptr, 15000);
    shown = ShownBalloons();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front()->GetPlacement().window.TopLeft() + shown.front()->GetPlacement().tail[1],
              platform::Point(500, 500));
    shown.front()->close();
    EXPECT_TRUE(ShownBalloons().empty());

    // The bar it points at back in view: the notice still shown is closed.
    core.ShowNotice(0, 500, 500, true, nullptr, 15000);
    ASSERT_EQ(ShownBalloons().size(), 1u);
    core.CloseNotice();
    EXPECT_TRUE(ShownBalloons().empty());
    core.CloseNotice(); // none shown: nothing to do
}

TEST(CCoreAssistNotice, UnknownNoticeShowsNothing) {
    TestCore core;
    int icon = -1;
    QString title;
    QString content;
    EXPECT_FALSE(GetAutoHideNoticeTexts(5, icon, title, content));
    core.ShowNotice(5, 10, 10, true, nullptr, 0);
    EXPECT_TRUE(ShownBalloons().empty());
}

TEST(CCoreAssistNotice, LanguageTextsAreFilledInNotInterpreted) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QByteArray savedResources = qgetenv("ORV_RESOURCE_DIR");
    qputenv("ORV_RESOURCE_DIR", QFile::encodeName(root.filePath("res")));
    ASSERT_TRUE(QDir().mkpath(root.filePath("res/Language")));
    auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write(root.filePath("res/Language/Test.lng"),
          "[Language]\nLanguage=1031\n[Text]\n68=%s wurde ausgeblendet\n19=%s %n%d %s~zweite Zeile\n");
    write(root.filePath("Config.ini"), "[Main]\nLanguage=1031\n");
    ASSERT_EQ(InitLanguage(50000, 50000, QStringLiteral("Language"), QString(), root.path(), true), 1031u);

    int icon = 0;
    QString title;
    QString content;
    ASSERT_TRUE(GetAutoHideNoticeTexts(0, icon, title, content));
    EXPECT_EQ(icon, 128);
    EXPECT_EQ(title, QStringLiteral("Orvanta wurde ausgeblendet"));
    EXPECT_EQ(content, QStringLiteral("Orvanta  \nzweite Zeile"));

    write(root.filePath("Config.ini"), "[Main]\nLanguage=0\n");
    InitLanguage(50000, 50000, QStringLiteral("Language"), QString(), root.path(), true);
    qputenv("ORV_RESOURCE_DIR", savedResources);
}

}  // namespace
