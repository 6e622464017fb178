// The skins' schemes read their style-sheet template as outside input: a plain file in the styles folder of at most
// MaxStyleSheetSize bytes; anything else gives the plain look, and never blocks (a pipe is not opened).
#include "widgets/SkinSchemes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include <sys/stat.h>

namespace {

class SkinSchemesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir(m_dir.path()).mkpath("styles"));
        if (const char* old = std::getenv("ORV_RESOURCE_DIR"))
            m_oldResources = old;
        ::setenv("ORV_RESOURCE_DIR", QFile::encodeName(m_dir.path()).constData(), 1);
    }
    void TearDown() override {
        if (m_oldResources)
            ::setenv("ORV_RESOURCE_DIR", m_oldResources->c_str(), 1);
        else
            ::unsetenv("ORV_RESOURCE_DIR");
    }

    QString Styles(const QString& name) const { return m_dir.filePath("styles/" + name); }
    void Write(const QString& name, const QByteArray& bytes) const {
        QFile file(Styles(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    // A scheme whose template is the named file, with one colour.
    void WriteScheme(const QString& scheme, const QString& templateName) const {
        Write(scheme + ".ini", "[Skin]\nStyleSheet=" + templateName.toUtf8() + "\n[Colors]\nWindow=#102030\n");
    }

    QTemporaryDir m_dir;
    std::optional<std::string> m_oldResources;
};

TEST_F(SkinSchemesTest, TemplateUpToTheCapIsFilledAndOneByteMoreOrAPipeGivesThePlainLook) {
    const QByteArray rule = "QWidget { background: @Window@; }\n";
    QByteArray full = rule;
    full.append(QByteArray(SkinSchemes::MaxStyleSheetSize - full.size(), ' '));
    Write("full.qss", full);
    WriteScheme("Full", "full.qss");
    const QString filled = SkinSchemes::StyleSheet("Full");
    EXPECT_TRUE(filled.startsWith("QWidget { background: #102030; }")) << filled.left(60).toStdString();

    Write("over.qss", full + " ");
    WriteScheme("Over", "over.qss");
    EXPECT_TRUE(SkinSchemes::StyleSheet("Over").isEmpty());

    // Opening a pipe for reading waits for a writer: the template is never opened.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Styles("pipe.qss")).constData(), 0600), 0);
    WriteScheme("Pipe", "pipe.qss");
    EXPECT_TRUE(SkinSchemes::StyleSheet("Pipe").isEmpty());
}

} // namespace
