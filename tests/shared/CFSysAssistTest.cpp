// Splitting texts and paths, the last-error text and the program's version strings.
#include "shared/CFSysAssist.h"
#include "shared/CFFileAssist.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// Pieces are expected after a "kept" entry already in the list.
struct SplitCase {
    QString text;
    QString separator;
    QStringList pieces;
};

TEST(CFSysAssistTest, SplitStringTable) {
    const SplitCase cases[] = {
        {"1, 0, 0, 0", ", ", {"1", "0", "0", "0"}},
        {"a, b, c", ", ", {"a", "b", "c"}},
        {"a, b, ", ", ", {"a", "b"}},     // no empty last piece
        {"a, , b", ", ", {"a", "", "b"}}, // two separators in a row: an empty middle piece
        {", a", ", ", {"", "a"}},         // a leading separator gives an empty first piece
        {", ", ", ", {""}},
        {"", ", ", {}},
        {"word", ", ", {"word"}},
        {"a,b", "", {"a,b"}}, // an empty separator splits nothing
    };
    for (const SplitCase& c : cases) {
        // The list is seeded so the check proves SplitString appends to it rather than replacing
        // it.
        QStringList list{"kept"};
        CFSysAssist::SplitString(c.text, c.separator, list);
        EXPECT_EQ(list, QStringList{"kept"} + c.pieces) << c.text.toStdString();
    }
}

struct PathCase {
    const char* path;
    int flags;
    const char* result;
};

// The rows show the flags as bits: 2 keeps the folder with its trailing slash, 4 the name, 8 the
// extension from the last dot of the name, and 1 adds nothing to any path here. Combinations
// concatenate in that order, so 10 gives folder plus extension.
TEST(CFSysAssistTest, SplitPathTable) {
    const PathCase cases[] = {
        {"/usr/bin/ORVControl", 3, "/usr/bin/"},
        {"/usr/bin/ORVControl", 1, ""},
        {"/opt/orv/help/page.html", 12, "page.html"},
        {"/opt/orv/help/page.html", 4, "page"},
        {"/opt/orv/help/page.html", 8, ".html"},
        {"/opt/orv/help/page.html", 15, "/opt/orv/help/page.html"},
        {"/opt/orv/help/page.html", 10, "/opt/orv/help/.html"},
        {"archive.tar.gz", 4, "archive.tar"},
        {"archive.tar.gz", 8, ".gz"},
        {"bare", 3, ""},
        {"bare", 12, "bare"},
        {"/a.b/file", 8, ""}, // a dot in the folder is not an extension
        {"/a.b/file", 2, "/a.b/"},
        {"/", 2, "/"},
        {"", 15, ""},
    };
    for (const PathCase& c : cases)
        EXPECT_EQ(CFFileAssist::SplitPath(c.path, c.flags), QString(c.result)) << c.path << " flags " << c.flags;
}

// The code is taken from errno and the text is the system's message for it. An unknown errno still
// sets the code, but leaves the text empty.
TEST(CFSysAssistTest, LastErrorTextFromErrno) {
    QString text;
    int code = 0;
    errno = ENOENT;
    CFSysAssist::GetLastErrorText(text, code);
    EXPECT_EQ(code, ENOENT);
    EXPECT_EQ(text, QString("No such file or directory"));

    errno = 98765; // no such error
    CFSysAssist::GetLastErrorText(text, code);
    EXPECT_EQ(code, 98765);
    EXPECT_TRUE(text.isEmpty());
}

// An empty path asks about the running test binary: product, internal name, and a version of four
// comma-separated integers. Any other path fails and leaves all three outputs untouched.
TEST(CFSysAssistTest, VersionStringsOfTheProgramOnly) {
    QString product, internal, version;
    ASSERT_TRUE(CFSysAssist::GetVersionStrings(QString(), product, internal, version));
    EXPECT_EQ(product, QString("Orvanta"));
    EXPECT_EQ(internal, QString("shared_tests"));
    QStringList parts;
    CFSysAssist::SplitString(version, ", ", parts);
    ASSERT_EQ(parts.size(), 4) << version.toStdString();
    for (const QString& part : parts) {
        bool ok = false;
        part.toInt(&ok);
        EXPECT_TRUE(ok) << part.toStdString();
    }

    QString a = "a", b = "b", c = "c";
    EXPECT_FALSE(CFSysAssist::GetVersionStrings(QStringLiteral("/usr/bin/env"), a, b, c));
    EXPECT_EQ(a + b + c, QString("abc"));
}

} // namespace
