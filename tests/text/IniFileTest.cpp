/*
 * Tests IniFile's lookup rules, value limits, integer reads, encoding detection and round trip,
 * the files that Load refuses, and the in-place edits of WriteString. The two helpers read and
 * write raw bytes, so the tests compare exact file contents, line endings and byte-order marks
 * included. Each test builds its input itself, either a byte string given to Parse or a file in
 * its own temporary folder.
 */
#include "text/IniFile.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// A file that cannot be opened reads as an empty array.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the file opened and every byte was written, so a failed setup stops the test
// instead of checking a wrong file.
bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

TEST(IniFileTest, LooksUpLikeTheProfileFunctions) {
    // "  Language = 1031  " gives key Language and value 1031 once trimmed, and the later
    // "language=2057" in the same section is not what a lookup finds. "[ main ]" opens a second
    // section of the same name, and its keys are not found. "orphan" comes before any section and
    // is not found under the empty section name.
    const IniFile ini = IniFile::Parse("orphan=before any section\n"
                                       "[Main]\n"
                                       "  Language = 1031  \n"
                                       "language=2057\n"
                                       "; Comment=not a key\n"
                                       "no equals sign here\n"
                                       "=empty key\n"
                                       "Quoted=\"  kept spaces  \"\r\n"
                                       "Single='x'\r"
                                       "Unbalanced=\"open\n"
                                       "Equals=a=b\n"
                                       "[ main ]\n"
                                       "Later=never seen\n"
                                       "[Other]\n"
                                       "Key=other\n");
    struct Case {
        const char* section;
        const char* key;
        // nullopt means the key must not be found at all, which is not the same as an empty value.
        std::optional<QString> value;
    };
    // Matching double or single quotes are stripped and the spaces inside them are kept. An
    // unbalanced quote stays in the value, and only the first '=' splits a line. The input ends
    // its lines with "\n", "\r\n" and a lone "\r".
    const Case cases[] = {
        {"MAIN", "LANGUAGE", QStringLiteral("1031")}, // case-insensitive, trimmed, first key wins
        {"Main", "Quoted", QStringLiteral("  kept spaces  ")},
        {"Main", "Single", QStringLiteral("x")},
        {"Main", "Unbalanced", QStringLiteral("\"open")},
        {"Main", "Equals", QStringLiteral("a=b")},
        {"Main", "; Comment", std::nullopt},
        {"Main", "no equals sign here", std::nullopt},
        {"Main", "Later", std::nullopt}, // in a later section of the same name
        {"", "orphan", std::nullopt},
        {"other", "key", QStringLiteral("other")},
        {"Missing", "Key", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.Value(c.section, c.key), c.value) << c.section << "/" << c.key;
}

// The 5000-character "Long" is cut to MaxValueLength, and "Nul" ends at the NUL byte, which leaves
// "abc". "Exact", at 1023 characters, is kept whole.
TEST(IniFileTest, CutsValuesAtNulAndAt1023Characters) {
    QByteArray bytes = "[S]\nLong=" + QByteArray(5000, 'x') + "\nNul=abc";
    bytes += '\0';
    bytes += "def\nExact=" + QByteArray(1023, 'y') + "\n";
    const IniFile ini = IniFile::Parse(bytes);
    EXPECT_EQ(ini.Value("S", "Long")->size(), IniFile::MaxValueLength);
    EXPECT_EQ(ini.Value("S", "Nul"), QStringLiteral("abc"));
    EXPECT_EQ(ini.Value("S", "Exact")->size(), 1023);
}

// UInt reads the leading digits and ignores the rest, so "1031abc" gives 1031, and a leading '+'
// is accepted. A minus sign, no digits at all, or a value beyond 32 bits (99999999999) gives 0,
// not the default. 4294967295 is kept, and only a missing key gives the default 9.
TEST(IniFileTest, ReadsIntegersAsTheProfileFunctionDoes) {
    const IniFile ini = IniFile::Parse("[S]\na=1031\nb=1031abc\nc=-5\nd=abc\ne=99999999999\nf=+7\ng=4294967295\n");
    EXPECT_EQ(ini.UInt("S", "a", 9), 1031u);
    EXPECT_EQ(ini.UInt("S", "b", 9), 1031u);
    EXPECT_EQ(ini.UInt("S", "c", 9), 0u);
    EXPECT_EQ(ini.UInt("S", "d", 9), 0u);
    EXPECT_EQ(ini.UInt("S", "e", 9), 0u);
    EXPECT_EQ(ini.UInt("S", "f", 9), 7u);
    EXPECT_EQ(ini.UInt("S", "g", 9), 4294967295u);
    EXPECT_EQ(ini.UInt("S", "missing", 9), 9u);
}

TEST(IniFileTest, DecodesEveryAcceptedEncoding) {
    const QString text = QStringLiteral("[Text]\nWord=Grüße €\n");
    // Puts the given byte-order mark in front of the encoded text.
    auto utf16 = [&](QStringConverter::Encoding e, const char* bom) {
        QStringEncoder encoder(e);
        return QByteArray(bom) + QByteArray(encoder(text));
    };
    struct Case {
        const char* name;
        QByteArray bytes;
        IniFile::Encoding encoding;
    };
    const Case cases[] = {
        {"utf-16le", utf16(QStringConverter::Utf16LE, "\xFF\xFE"), IniFile::Encoding::Utf16LE},
        {"utf-16be", utf16(QStringConverter::Utf16BE, "\xFE\xFF"), IniFile::Encoding::Utf16BE},
        {"utf-8 bom", "\xEF\xBB\xBF" + text.toUtf8(), IniFile::Encoding::Utf8Bom},
        {"utf-8", text.toUtf8(), IniFile::Encoding::Utf8},
        {"windows-1252",
         "[Text]\nWord=Gr\xFC\xDF"
         "e \x80\n",
         IniFile::Encoding::Ansi},
    };
    for (const Case& c : cases) {
        const IniFile ini = IniFile::Parse(c.bytes);
        EXPECT_EQ(ini.encoding(), c.encoding) << c.name;
        EXPECT_EQ(ini.Value("text", "word"), QStringLiteral("Grüße €")) << c.name;
        // Decoding and then encoding in the detected encoding must give back the same bytes, mark
        // included, so that a rewrite keeps the file's form.
        EXPECT_EQ(IniFile::Encode(IniFile::Decode(c.bytes), c.encoding), c.bytes) << c.name;
    }
    // UTF-16 with a stray last byte: the whole characters are read.
    const IniFile odd = IniFile::Parse(utf16(QStringConverter::Utf16LE, "\xFF\xFE") + 'x');
    EXPECT_EQ(odd.Value("Text", "Word"), QStringLiteral("Grüße €"));
}

// Load gives an empty result for a file over the size limit, a named pipe, a folder and a missing
// path.
TEST(IniFileTest, LoadRefusesWhatIsNotASmallRegularFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString small = dir.filePath("small.ini");
    const QString huge = dir.filePath("huge.ini");
    const QString pipe = dir.filePath("pipe.ini");
    ASSERT_TRUE(WriteAll(small, "[A]\nb=c\n"));
    // The header bytes push this file past MaxFileSize by their own length.
    ASSERT_TRUE(WriteAll(huge, "[A]\nb=c\n" + QByteArray(IniFile::MaxFileSize, ';')));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    ASSERT_TRUE(IniFile::Load(small));
    EXPECT_EQ(IniFile::Load(small)->Value("A", "b"), QStringLiteral("c"));
    EXPECT_FALSE(IniFile::Load(huge));
    EXPECT_FALSE(IniFile::Load(pipe)); // would block a reader
    EXPECT_FALSE(IniFile::Load(dir.path()));
    EXPECT_FALSE(IniFile::Load(dir.filePath("missing.ini")));
}

// The section "main" finds "[Main]" regardless of case, and only the first matching key line in
// the first matching section changes. That line keeps its spelling "LANGUAGE", while the duplicate
// "language=5", the second [main] section and the CRLF endings all stay.
TEST(IniFileTest, WriteStringKeepsTheOtherLines) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("Config.ini");
    ASSERT_TRUE(WriteAll(path, "; my settings\r\n"
                               "[Main]\r\n"
                               "Other=1\r\n"
                               "LANGUAGE=1031\r\n"
                               "language=5\r\n"
                               "\r\n"
                               "[main]\r\n"
                               "Language=6\r\n"
                               "[Extra]\r\n"
                               "Keep=yes\r\n"));

    ASSERT_TRUE(IniFile::WriteString(path, "main", "Language", "0"));
    EXPECT_EQ(ReadAll(path),
              "; my settings\r\n[Main]\r\nOther=1\r\nLANGUAGE=0\r\nlanguage=5\r\n\r\n[main]\r\nLanguage=6\r\n"
              "[Extra]\r\nKeep=yes\r\n");

    // The startsWith check shows that a new key goes after the last key line of the first matching
    // section, before its blank line.
    ASSERT_TRUE(IniFile::WriteString(path, "Main", "New", "a"));
    // A missing section is added. The newline in the value is written as a space, so "Injected=1"
    // never becomes a key of its own.
    ASSERT_TRUE(IniFile::WriteString(path, "Fresh", "Key", "line1\nInjected=1"));
    const auto ini = IniFile::Load(path);
    ASSERT_TRUE(ini);
    EXPECT_EQ(ini->Value("Main", "New"), QStringLiteral("a"));
    EXPECT_EQ(ini->Value("Main", "Language"), QStringLiteral("0"));
    EXPECT_EQ(ini->Value("Extra", "Keep"), QStringLiteral("yes"));
    EXPECT_EQ(ini->Value("Fresh", "Key"), QStringLiteral("line1 Injected=1"));
    EXPECT_FALSE(ini->Value("Fresh", "Injected"));
    EXPECT_TRUE(
        ReadAll(path).startsWith("; my settings\r\n[Main]\r\nOther=1\r\nLANGUAGE=0\r\nlanguage=5\r\nNew=a\r\n\r\n"));
}

TEST(IniFileTest, WriteStringCreatesAFileAndKeepsTheEncoding) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fresh = dir.filePath("fresh.ini");
    // A new file gets LF endings and holds only the section and the key.
    ASSERT_TRUE(IniFile::WriteString(fresh, "Main", "Language", "1031"));
    EXPECT_EQ(ReadAll(fresh), "[Main]\nLanguage=1031\n");

    const QString wide = dir.filePath("wide.ini");
    QStringEncoder encoder(QStringConverter::Utf16LE);
    // This file is UTF-16LE with a byte-order mark. After the write it still loads as Utf16LE, and
    // the earlier key survives.
    ASSERT_TRUE(WriteAll(wide, "\xFF\xFE" + QByteArray(encoder(QStringLiteral("[Main]\nName=Grüße\n")))));
    ASSERT_TRUE(IniFile::WriteString(wide, "Main", "Language", "7"));
    const auto ini = IniFile::Load(wide);
    ASSERT_TRUE(ini);
    EXPECT_EQ(ini->encoding(), IniFile::Encoding::Utf16LE);
    EXPECT_EQ(ini->Value("Main", "Name"), QStringLiteral("Grüße"));
    EXPECT_EQ(ini->Value("Main", "Language"), QStringLiteral("7"));

    // A file too large to read is left alone rather than replaced.
    const QString huge = dir.filePath("huge.ini");
    const QByteArray hugeBytes = "[Main]\n" + QByteArray(IniFile::MaxFileSize, ';');
    ASSERT_TRUE(WriteAll(huge, hugeBytes));
    EXPECT_FALSE(IniFile::WriteString(huge, "Main", "Language", "0"));
    EXPECT_EQ(ReadAll(huge).size(), hugeBytes.size());

    // A path in a missing folder fails, since WriteString does not create the folders.
    EXPECT_FALSE(IniFile::WriteString(dir.filePath("no/such/folder/x.ini"), "Main", "Language", "0"));
}

} // namespace
