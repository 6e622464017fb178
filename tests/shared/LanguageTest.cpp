/*
 * Tests the language module against a resource folder and a data folder inside a temporary
 * directory, with the resource folder set through the ORV_RESOURCE_DIR environment variable. The
 * module keeps its state for the whole process. Each InitLanguage call reads the id in Config.ini
 * and picks a .lng file from the Language folder whose [Language] section names that id. All later
 * lookups, menu and dialog localization and the language menu then use that choice until the next
 * Init or SelectLanguage. Cases therefore write their files before calling Init, and TearDown
 * switches back to the built-in texts. FormatText and the hostile-file cases check that text from
 * a language file stays bounded and is never used as a format.
 */
#include "shared/Language.h"
#include "platform/Folders.h"
#include "text/IniFile.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

namespace {

// This is the command number of the menu's Default item. BuildLanguageMenu numbers the language
// files from kFirst + 1 on, as LastCommand and the selections below show.
constexpr unsigned kFirst = 50000;

// A resource folder and a data folder of the test's own; the module starts from Config.ini with the given text.
class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        // The old value is saved so that TearDown can restore the variable, or remove it if it was
        // unset, since the environment outlives the test.
        m_savedResourceDir = qgetenv("ORV_RESOURCE_DIR");
        qputenv("ORV_RESOURCE_DIR", QFile::encodeName(m_root.filePath("res")));
        ASSERT_TRUE(QDir().mkpath(LanguageFolder()));
        ASSERT_TRUE(QDir().mkpath(ConfigFolder()));
        // This is the built-in string table that GetString falls back to. 500 holds three lines
        // for LoadTwoPartString, and 501 holds a backslash escape that must stay as written.
        RegisterStringTable({{109, QStringLiteral("Program Preferences")},
                             {28183, QStringLiteral("Export")},
                             {500, QStringLiteral("Tip line\nDescription\nmore")},
                             {501, QStringLiteral("Tab\\tkept")}});
    }
    void TearDown() override {
        // Language 0 with the built-in English flag returns the module to its built-in texts, so
        // the choice made by one case cannot reach the next.
        WriteConfig("[Main]\nLanguage=0\n");
        InitLanguage(0, 0, QStringLiteral("Language"), QStringLiteral(".lng"), ConfigFolder(), true);
        if (m_savedResourceDir.isNull())
            qunsetenv("ORV_RESOURCE_DIR");
        else
            qputenv("ORV_RESOURCE_DIR", m_savedResourceDir);
    }

    QString LanguageFolder() const { return m_root.filePath("res/Language"); }
    QString ConfigFolder() const { return m_root.filePath("data"); }
    QString ConfigPath() const { return ConfigFolder() + "/Config.ini"; }

    // A fatal ASSERT inside a void helper returns only from the helper, so the calling case goes
    // on and fails at its own checks.
    static void Write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    void WriteLanguage(const QString& name, const QByteArray& bytes) { Write(LanguageFolder() + "/" + name, bytes); }
    void WriteConfig(const QByteArray& bytes) { Write(ConfigPath(), bytes); }
    // Returns the id of the language in use, with 0 meaning the built-in texts; with
    // englishBuiltIn, a request for 1033 is answered by the built-in texts without a file search.
    unsigned Init(bool englishBuiltIn = true, unsigned first = kFirst) {
        return InitLanguage(first, first, QStringLiteral("Language"), QString(), ConfigFolder(), englishBuiltIn);
    }
    unsigned RememberedId() const {
        // 12345 comes back when Config.ini or its Language key is missing; no case uses it as an
        // id, so an unwritten file can be told apart from a remembered 0.
        const auto ini = IniFile::Load(ConfigPath());
        return ini ? ini->UInt("Main", "Language", 12345) : 12345;
    }

    QTemporaryDir m_root;
    QByteArray m_savedResourceDir;
};

// The file starts with a UTF-8 byte order mark, and [Language] must still be found after it; the
// umlauts check UTF-8 decoding. [Text] is keyed by name, [String] by string number, [303] by
// control number with 0 as the caption, and [378] by command number or by "|" position paths for
// pop-ups. In entry 19, ~ is a line break for GetMultiLineText and everything from the backtick on
// is dropped.
const QByteArray kGerman = "\xEF\xBB\xBF"
                           "[Language]\nLanguage=1031\nFontName=DejaVu Sans\nFontSize=9\n"
                           "[Text]\n"
                           "68=%s wurde ausgeblendet\n"
                           "19=Erste Zeile~zweite Zeile`Rest wird verworfen\n"
                           "70=Tab\\tbleibt\\nals Text\n"
                           "Blank=\n"
                           "[String]\n"
                           "109=Programmeinstellungen\n"
                           "110=Zeile eins\\nZeile zwei\\tTab\n"
                           "[303]\n"
                           "0=Zeichenwerkzeuge\n"
                           "1001=Beschriftung\n"
                           "1002=Schaltfläche\n"
                           "1003=Gruppe\n"
                           "1004=Eingabe\n"
                           "[378]\n"
                           "|2=Untermenü\n"
                           "|2|1=Innen\n"
                           "32010=Befehl\n"
                           "32001=Erster\n";

TEST_F(LanguageTest, LookupsWithoutALanguageFileGiveTheBuiltInTexts) {
    WriteLanguage("German.lng", kGerman);
    WriteConfig("[Main]\nLanguage=0\n");
    // Language 0 asks for the built-in texts, so the German file in the folder is ignored.
    EXPECT_EQ(Init(), 0u);
    EXPECT_TRUE(CurrentLanguageFile().isEmpty());
    EXPECT_EQ(GetText("68", "%s has hidden"), QStringLiteral("%s has hidden"));
    EXPECT_EQ(GetMultiLineText("19", "a~b`c\\n"), QStringLiteral("a~b`c\\n")); // the default is not rewritten
    EXPECT_EQ(GetString(109), QStringLiteral("Program Preferences"));
    EXPECT_EQ(GetString(501), QStringLiteral("Tab\\tkept"));
    // An id that is neither in a language file nor in the registered table gives an empty string,
    // and so does a control when no file is loaded.
    EXPECT_EQ(GetString(999), QString());
    EXPECT_EQ(GetControlText(303, 1001), QString());
    EXPECT_EQ(LanguageFont(), nullptr);

    QString first = "unchanged", second = "unchanged";
    // An unknown id leaves both outputs as they were. Id 500 is split at its first line break, and
    // its third line is dropped.
    LoadTwoPartString(999, first, second);
    EXPECT_EQ(first, QStringLiteral("unchanged"));
    LoadTwoPartString(500, first, second);
    EXPECT_EQ(first, QStringLiteral("Tip line"));
    EXPECT_EQ(second, QStringLiteral("Description"));
}

TEST_F(LanguageTest, LookupsByKeyAndNumberWithALanguageFile) {
    WriteLanguage("German.lng", kGerman);
    WriteConfig("[Main]\nLanguage=1031\n");
    EXPECT_EQ(Init(), 1031u);
    EXPECT_EQ(CurrentLanguageFile(), LanguageFolder() + "/German.lng");

    EXPECT_EQ(GetText("68", "%s has hidden"), QStringLiteral("%s wurde ausgeblendet"));
    EXPECT_EQ(GetText("missing", "default"), QStringLiteral("default"));
    EXPECT_EQ(GetText("Blank", "default"), QStringLiteral("default")); // a blank entry never blanks a text
    // The ~ becomes a line break, and the text from the backtick on is cut off.
    EXPECT_EQ(GetMultiLineText("19", "x"), QStringLiteral("Erste Zeile\nzweite Zeile"));
    // GetMultiLineText rewrites the \t and \n escapes, while GetText, on the next line, returns
    // them as written.
    EXPECT_EQ(GetMultiLineText("70", "x"), QStringLiteral("Tab\tbleibt\nals Text"));
    EXPECT_EQ(GetText("70", "x"), QStringLiteral("Tab\\tbleibt\\nals Text"));
    EXPECT_EQ(GetString(109), QStringLiteral("Programmeinstellungen"));
    EXPECT_EQ(GetString(110), QStringLiteral("Zeile eins\nZeile zwei\\tTab")); // only \n is rewritten
    EXPECT_EQ(GetString(28183), QStringLiteral("Export"));                     // from the string table
    // A default (a bar's built-in text) neither replaces a registered text nor the language file's.
    RegisterDefaultStrings({{28183, QStringLiteral("other")}, {109, QStringLiteral("other")}, {777, "Font"}});
    EXPECT_EQ(GetString(28183), QStringLiteral("Export"));
    EXPECT_EQ(GetString(109), QStringLiteral("Programmeinstellungen"));
    // Only 777 had no text anywhere, so only it takes its default.
    EXPECT_EQ(GetString(777), QStringLiteral("Font"));
    EXPECT_EQ(GetControlText(303, 1002), QStringLiteral("Schaltfläche"));
    // Key 0 of a dialog section is the dialog's caption.
    EXPECT_EQ(GetControlText(303, 0), QStringLiteral("Zeichenwerkzeuge"));
    EXPECT_EQ(GetControlText(303, 9999), QString());

    QString first, second;
    LoadTwoPartString(110, first, second);
    EXPECT_EQ(first, QStringLiteral("Zeile eins"));
    EXPECT_EQ(second, QStringLiteral("Zeile zwei\\tTab"));

    ASSERT_NE(LanguageFont(), nullptr);
    EXPECT_EQ(LanguageFont()->family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(LanguageFont()->pixelSize(), 12); // 9 points at 96 dots per inch
}

TEST_F(LanguageTest, ChoosesTheLanguageFileAsStartUpSays) {
    WriteLanguage("English.lng", "[Language]\nLanguage=1033\n[Text]\n68=from the English file\n");
    WriteLanguage("German.lng", kGerman);
    WriteLanguage("Other.lng", "[Language]\nLanguage=1031\n[Text]\n68=second file with the same id\n");

    WriteConfig("[Main]\nLanguage=1033\n");
    EXPECT_EQ(Init(true), 0u); // English built in: no file is searched
    EXPECT_TRUE(CurrentLanguageFile().isEmpty());
    // Without the built-in English flag, the same id is searched among the files and English.lng
    // matches.
    EXPECT_EQ(Init(false), 1033u);
    EXPECT_EQ(GetText("68", "d"), QStringLiteral("from the English file"));

    WriteConfig("[Main]\nLanguage=1031\n");
    EXPECT_EQ(Init(), 1031u);
    EXPECT_EQ(GetText("68", "d"), QStringLiteral("%s wurde ausgeblendet")); // first in name order

    WriteConfig("[Main]\nLanguage=1036\n");
    // No file names 1036, so Init falls back to 0 and the built-in texts.
    EXPECT_EQ(Init(), 0u);
    EXPECT_TRUE(CurrentLanguageFile().isEmpty());
    EXPECT_EQ(RememberedId(), 1036u); // nothing written when no file matches

    // Without Config.ini the user's own language is used, and the selection is then remembered.
    QFile::remove(ConfigPath());
    WriteLanguage("Mine.lng",
                  "[Language]\nLanguage=" + QByteArray::number(UserDefaultLanguageId()) + "\n[Text]\n68=mine\n");
    // English.lng is removed so that a user whose own language is 1033 is served by Mine.lng
    // instead.
    QFile::remove(LanguageFolder() + "/English.lng");
    // For a 1031 user the two German-id files go too, which leaves Mine.lng the only match
    // whatever the machine's locale.
    if (UserDefaultLanguageId() == 1031) {
        QFile::remove(LanguageFolder() + "/German.lng");
        QFile::remove(LanguageFolder() + "/Other.lng");
    }
    EXPECT_EQ(Init(false), UserDefaultLanguageId());
    EXPECT_EQ(GetText("68", "d"), QStringLiteral("mine"));
    // Init wrote the id it found into a new Config.ini.
    EXPECT_EQ(RememberedId(), UserDefaultLanguageId());
}

TEST_F(LanguageTest, LanguageIdsOfLocales) {
    EXPECT_EQ(LanguageIdFromLocale(QLocale(QLocale::English, QLocale::UnitedStates)), 1033u);
    EXPECT_EQ(LanguageIdFromLocale(QLocale(QLocale::German, QLocale::Germany)), 1031u);
    EXPECT_EQ(LanguageIdFromLocale(QLocale(QLocale::German, QLocale::Austria)), 3079u);
    EXPECT_EQ(LanguageIdFromLocale(QLocale(QLocale::German, QLocale::Luxembourg)), 1031u); // main country
    EXPECT_EQ(LanguageIdFromLocale(QLocale(QLocale::Japanese, QLocale::Japan)), 1041u);
    // Both the C locale and Welsh give 1033.
    EXPECT_EQ(LanguageIdFromLocale(QLocale::c()), 1033u);
    EXPECT_EQ(LanguageIdFromLocale(QLocale(QLocale::Welsh, QLocale::UnitedKingdom)), 1033u);
}

// The resource menu 378: a command, a separator, a pop-up at position 2 holding a command and a pop-up.
struct TestMenu {
    QMenu root;
    QMenu* popup = nullptr;
    QMenu* inner = nullptr;
    QAction* first = nullptr;
    QAction* nested = nullptr;
    QAction* untranslated = nullptr;

    // Positions count every action, separators included: First is 0, the separator 1 and Popup 2,
    // hence "|2"; inside Popup, Command is 0 and Inner is 1, hence "|2|1". Each action's data
    // holds the command number LocalizeMenu looks up, and 32999 has no entry.
    TestMenu() {
        first = root.addAction("First");
        first->setData(32001);
        root.addSeparator();
        popup = root.addMenu("Popup");
        nested = popup->addAction("Command");
        nested->setData(32010);
        inner = popup->addMenu("Inner");
        untranslated = inner->addAction("Untranslated");
        untranslated->setData(32999);
    }
};

TEST_F(LanguageTest, LocalizesMenusByCommandAndPopUpKey) {
    WriteLanguage("German.lng", kGerman);
    WriteConfig("[Main]\nLanguage=0\n");
    Init();
    TestMenu unchanged;
    // With language 0 the built-in texts are in use, and LocalizeMenu leaves every item as it is.
    LocalizeMenu(&unchanged.root, 378);
    EXPECT_EQ(unchanged.nested->text(), QStringLiteral("Command"));

    WriteConfig("[Main]\nLanguage=1031\n");
    ASSERT_EQ(Init(), 1031u);
    TestMenu menu;
    LocalizeMenu(&menu.root, 378);
    EXPECT_EQ(menu.first->text(), QStringLiteral("Erster"));
    EXPECT_EQ(menu.popup->title(), QStringLiteral("Untermenü")); // "|2": the separator counts as a position
    EXPECT_EQ(menu.nested->text(), QStringLiteral("Befehl"));
    EXPECT_EQ(menu.inner->title(), QStringLiteral("Innen"));
    EXPECT_EQ(menu.untranslated->text(), QStringLiteral("Untranslated"));

    TestMenu other;
    LocalizeMenu(&other.root, 379); // no such section
    EXPECT_EQ(other.first->text(), QStringLiteral("First"));

    // SetMenuItemText finds the action by its command number inside nested pop-ups, and returns
    // false when no item has that number.
    EXPECT_TRUE(SetMenuItemText(&other.root, 32999, "By command", false));
    EXPECT_EQ(other.untranslated->text(), QStringLiteral("By command"));
    EXPECT_FALSE(SetMenuItemText(&other.root, 7, "x", true));
}

TEST_F(LanguageTest, LocalizesDialogsButNotTheUsersText) {
    WriteLanguage("German.lng", kGerman);
    WriteConfig("[Main]\nLanguage=1031\n");
    ASSERT_EQ(Init(), 1031u);

    QDialog dialog;
    dialog.setWindowTitle("Drawing Tools");
    auto* label = new QLabel("Caption", &dialog);
    // LocalizeDialog finds controls by this "ctrlId" property, at any depth below the dialog, and
    // looks the number up in the dialog's section.
    label->setProperty("ctrlId", 1001);
    auto* box = new QGroupBox("Group", &dialog);
    box->setProperty("ctrlId", 1003);
    auto* button = new QPushButton("Button", box); // two levels down
    button->setProperty("ctrlId", 1002);
    auto* edit = new QLineEdit("user text", &dialog);
    edit->setProperty("ctrlId", 1004);
    // Without a "ctrlId" a widget has no key, so it keeps its text.
    auto* anonymous = new QCheckBox("No number", &dialog);

    LocalizeDialog(&dialog, 303);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Zeichenwerkzeuge"));
    EXPECT_EQ(label->text(), QStringLiteral("Beschriftung"));
    EXPECT_EQ(box->title(), QStringLiteral("Gruppe"));
    EXPECT_EQ(button->text(), QStringLiteral("Schaltfläche"));
    // A line edit holds what the user typed, so its text stays even though 1004 has an entry.
    EXPECT_EQ(edit->text(), QStringLiteral("user text"));
    EXPECT_EQ(anonymous->text(), QStringLiteral("No number"));
    EXPECT_EQ(edit->font().family(), QStringLiteral("DejaVu Sans")); // the edit still gets the language font
    EXPECT_EQ(edit->font().pixelSize(), 12);
    // LocalizeControlProc returns true for this label when the section is given as text.
    EXPECT_TRUE(LocalizeControlProc(label, "303"));
}

// A top-level dialog takes its caption from key 0 of its section, also when it carries its own number as "ctrlId"
// (the skinned dialogs do); a dialog placed inside another window is a control there, under its own number.
TEST_F(LanguageTest, ADialogsCaptionIsKeyZeroWhenItIsAWindowOfItsOwn) {
    // 303=Falsch would show if a top-level dialog's own ctrlId were used as its key; 1005 is the
    // key for the embedded case.
    WriteLanguage("German.lng", "[Language]\nLanguage=1031\n[303]\n0=Titel\n303=Falsch\n1005=Eingebettet\n");
    WriteConfig("[Main]\nLanguage=1031\n");
    ASSERT_EQ(Init(), 1031u);
    struct Case {
        const char* name;
        bool embedded;
        int ctrlId; // 0: none
        const char* caption;
    };
    for (const Case& c :
         {Case{"top-level, no number", false, 0, "Titel"}, Case{"top-level, its template number", false, 303, "Titel"},
          Case{"inside a window, its number", true, 1005, "Eingebettet"},
          Case{"inside a window, no number", true, 0, "Titel"}}) {
        QWidget host;
        // With a parent, a QDialog is still a window by default; setting Qt::Widget below makes it
        // a plain child widget inside host.
        QDialog dialog(c.embedded ? &host : nullptr);
        if (c.embedded)
            dialog.setWindowFlags(Qt::Widget);
        if (c.ctrlId)
            dialog.setProperty("ctrlId", c.ctrlId);
        dialog.setWindowTitle("English");
        LocalizeDialog(&dialog, 303);
        EXPECT_EQ(dialog.windowTitle().toStdString(), c.caption) << c.name;
    }
}

TEST_F(LanguageTest, LanguageMenuIsBuiltAndSelectedByCommandNumber) {
    WriteLanguage("German.lng", kGerman);
    WriteLanguage("French.lng", "[Language]\nLanguage=1036\n[Text]\n68=%s est masqué\n");
    // Broken.lng names id 0 and NoId.LNG names none, so neither is offered; notes.txt has a valid
    // id but lacks the .lng ending.
    WriteLanguage("Broken.lng", "[Language]\nLanguage=0\n");
    WriteLanguage("NoId.LNG", "[Text]\n68=x\n");
    WriteLanguage("notes.txt", "[Language]\nLanguage=1049\n");
    WriteConfig("[Main]\nLanguage=1036\n");
    ASSERT_EQ(Init(), 1036u);

    // The menu is held by pointer so it can be replaced later, while the texts lambda still reads
    // the current one.
    auto menuPtr = std::make_unique<QMenu>();
    menuPtr->addAction("&Default")->setData(int(kFirst));
    // Renders the menu as text, with "--" for a separator and "*" after the checked item.
    auto texts = [&] {
        QStringList list;
        for (QAction* a : menuPtr->actions())
            list << (a->isSeparator() ? QStringLiteral("--") : a->text() + (a->isChecked() ? "*" : ""));
        return list.join(',').toStdString();
    };
    // Items are named after their file name without its ending and sorted by it. French is checked
    // because it is the language in use.
    EXPECT_EQ(BuildLanguageMenu(menuPtr.get()), kFirst + 1);
    EXPECT_EQ(texts(), "&Default,--,French*,German");
    EXPECT_EQ(LastCommand(), kFirst + 2);
    EXPECT_EQ(BuildLanguageMenu(menuPtr.get()), kFirst + 1); // a rebuild replaces the earlier items
    EXPECT_EQ(texts(), "&Default,--,French*,German");

    // A language file may rename the items; the file behind an item is found by its command number.
    WriteLanguage("French.lng", "[Language]\nLanguage=1036\n[150]\n50002=../../Evil\n50000=Standard\n");
    ASSERT_EQ(Init(), 1036u);
    menuPtr = std::make_unique<QMenu>(); // the module starts afresh: a new menu, as at program start
    menuPtr->addAction("&Default")->setData(int(kFirst));
    BuildLanguageMenu(menuPtr.get());
    LocalizeMenu(menuPtr.get(), 150);
    // The [150] section of the language in use renames items by command number: 50000 is the
    // Default item and 50002 the German one. The label "../../Evil" is only text.
    EXPECT_EQ(texts(), "Standard,--,French*,../../Evil");

    // Selecting kFirst + 2 loads German.lng, which is found through the command number and not
    // through the item's text. It also writes 1031 to Config.ini and moves the check mark.
    EXPECT_TRUE(SelectLanguage(menuPtr.get(), kFirst + 2));
    EXPECT_EQ(CurrentLanguageFile(), LanguageFolder() + "/German.lng");
    EXPECT_EQ(CheckedCommand(), kFirst + 2);
    EXPECT_EQ(RememberedId(), 1031u);
    EXPECT_EQ(GetText("68", "d"), QStringLiteral("%s wurde ausgeblendet")); // at once
    EXPECT_EQ(texts(), "Standard,--,French,../../Evil*");

    // kFirst itself and the numbers outside the file range on either side all select the built-in
    // texts. Each round starts from French, so the switch back is seen.
    for (unsigned builtIn : {kFirst, kFirst - 1, kFirst + 3}) {
        ASSERT_TRUE(SelectLanguage(menuPtr.get(), kFirst + 1));
        EXPECT_TRUE(SelectLanguage(menuPtr.get(), builtIn));
        EXPECT_TRUE(CurrentLanguageFile().isEmpty());
        EXPECT_EQ(CheckedCommand(), kFirst);
        EXPECT_EQ(RememberedId(), 0u);
        EXPECT_EQ(LanguageFont(), nullptr);
        EXPECT_EQ(texts(), "Standard*,--,French,../../Evil");
    }

    // Without a menu: the id is remembered, the texts in use stay.
    ASSERT_TRUE(SelectLanguage(menuPtr.get(), kFirst + 2));
    // Without a menu, the second argument is taken as a language id, not a command number.
    EXPECT_TRUE(SelectLanguage(nullptr, 1036));
    EXPECT_EQ(RememberedId(), 1036u);
    EXPECT_EQ(CurrentLanguageFile(), LanguageFolder() + "/German.lng");

    // A file that no longer names a language when it is chosen selects the built-in texts.
    WriteLanguage("German.lng", "garbage");
    // German.lng now names no id, so choosing it falls back to the built-in texts and remembers 0.
    EXPECT_TRUE(SelectLanguage(menuPtr.get(), kFirst + 2));
    EXPECT_TRUE(CurrentLanguageFile().isEmpty());
    EXPECT_EQ(RememberedId(), 0u);
}

TEST_F(LanguageTest, LanguageMenuOffersAtMostFiftyFiles) {
    // This writes 53 files named L00 to L52, with ids 2000 to 2052, so that both the name order
    // and the limit can be checked.
    for (int i = 0; i < 53; ++i)
        WriteLanguage(QString("L%1.lng").arg(i, 2, 10, QChar('0')),
                      "[Language]\nLanguage=" + QByteArray::number(2000 + i));
    WriteConfig("[Main]\nLanguage=0\n");
    Init();
    QMenu menu;
    menu.addAction("&Default")->setData(int(kFirst));
    BuildLanguageMenu(&menu);
    // Only the first 50 in name order are offered, L00 to L49, numbered kFirst + 1 to kFirst + 50.
    EXPECT_EQ(menu.actions().size(), 52); // default, separator, 50 files
    EXPECT_EQ(LastCommand(), kFirst + 50);
    EXPECT_EQ(menu.actions().back()->text(), QStringLiteral("L49"));
}

TEST(FormatTextTest, SubstitutesArgumentsWithoutTrustingTheText) {
    const QStringList one = {"Orvanta"};
    struct Case {
        const char* text;
        QStringList args;
        const char* expected;
    };
    // FormatText replaces each conversion with the next argument as it is, ignoring flags, width
    // and length letters such as l, I64 and 08. Unknown letters like %q, and a lone %, stay in the
    // text.
    const Case cases[] = {
        {"%s has hidden", one, "Orvanta has hidden"},
        {"%d of %u", {"3", "7"}, "3 of 7"},
        {"%s %s %s", one, "Orvanta  "}, // surplus conversions give nothing
        {"%n%n%s%n", one, "Orvanta"},   // %n writes nothing anywhere
        {"100%% sure, %ls", one, "100% sure, Orvanta"},
        {"%-10.3lf|%I64d|%08x", {"a", "b", "c"}, "a|b|c"},
        {"%99999999999s!", one, "Orvanta!"}, // no width is applied
        {"%q %y and 50%", one, "%q %y and 50%"},
        {"%", {}, "%"},
        {"no arguments", one, "no arguments"},
        {"%s", {"%s%n"}, "%s%n"}, // an argument is never read as a format
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatText(QString::fromUtf8(c.text), c.args), QString::fromUtf8(c.expected)) << c.text;
}

// Hostile language files: each one is offered as the file of language 1031 and must give sane texts.
struct HostileCase {
    const char* name;
    QByteArray bytes;
    // This is the id Init must return: 0 when the file is refused or names no id.
    unsigned expectedId;
    const char* expectedText; // GetText("68", ...); null: only bounded
};

// The random bytes are seeded, so each garbage case is the same on every run.
QByteArray Garbage(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    for (char& b : bytes)
        b = char(random() & 0xFF);
    return bytes;
}

std::vector<HostileCase> HostileCases() {
    QStringEncoder utf16(QStringConverter::Utf16LE);
    // This is a UTF-16LE file with its byte order mark. The odd UTF-16 case appends one more byte,
    // so the byte count is odd, and the text before that byte must still be read.
    const QByteArray wide =
        "\xFF\xFE" + QByteArray(utf16(QStringLiteral("[Language]\nLanguage=1031\n[Text]\n68=wide")));
    // The 100 KB line and the garbage after a header keep id 1031 and only have their text
    // bounded. The 100 KB section before [Language] must be passed over. The huge file exceeds
    // IniFile::MaxFileSize because of its padding and is refused whole.
    return {
        {"format specifiers", "[Language]\nLanguage=1031\n[Text]\n68=%n%n%s%s%s%x%p%*d\n[String]\n109=%s%n\n", 1031,
         "%n%n%s%s%s%x%p%*d"},
        {"100 KB line", "[Language]\nLanguage=1031\n[Text]\n68=" + QByteArray(100 * 1024, 'A') + "\n", 1031, nullptr},
        {"100 KB section name", "[" + QByteArray(100 * 1024, 'S') + "]\n[Language]\nLanguage=1031\n", 1031,
         "%s has hidden"},
        {"no sections", "Language=1031\n68=x\n", 0, "%s has hidden"},
        {"binary garbage", Garbage(64 * 1024, 7), 0, "%s has hidden"},
        {"garbage after a header", "[Language]\nLanguage=1031\n[Text]\n68=" + Garbage(8 * 1024, 11), 1031, nullptr},
        {"unterminated section", "[Language\nLanguage=1031\n", 0, "%s has hidden"},
        {"huge file", "[Language]\nLanguage=1031\n[Text]\n68=big\n" + QByteArray(IniFile::MaxFileSize, '\n'), 0,
         "%s has hidden"},
        {"odd UTF-16", wide + 'x', 1031, "wide"},
        {"absurd font", "[Language]\nLanguage=1031\nFontName=" + QByteArray(500, 'F') + "\nFontSize=2147483647\n", 1031,
         "%s has hidden"},
    };
}

TEST_F(LanguageTest, HostileLanguageFilesGiveSaneTexts) {
    for (const HostileCase& c : HostileCases()) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty Language folder, so Hostile.lng is the only candidate.
        QDir(LanguageFolder()).removeRecursively();
        QDir().mkpath(LanguageFolder());
        WriteLanguage("Hostile.lng", c.bytes);
        WriteConfig("[Main]\nLanguage=1031\n");
        EXPECT_EQ(Init(), c.expectedId);

        const QString text = GetText("68", "%s has hidden");
        if (c.expectedText) {
            EXPECT_EQ(text, QString::fromUtf8(c.expectedText));
        }
        // However long the entry, both lookups stay within IniFile::MaxValueLength.
        EXPECT_LE(text.size(), IniFile::MaxValueLength);
        EXPECT_LE(GetMultiLineText("68", "x").size(), IniFile::MaxValueLength);
        const QString title = FormatText(text, {"Orvanta"});
        // FormatText has one 7-character argument, which it uses at most once, so the title grows
        // by at most 7 over the bounded text.
        EXPECT_LE(title.size(), IniFile::MaxValueLength + 7);
        // 109 is in the registered table, so even a refused or broken file leaves a text for it.
        EXPECT_FALSE(GetString(109).isEmpty());
        // A font is present only when the file sets one. Its family is capped at 31 characters,
        // and an absurd size still gives a pixel size below 1000.
        if (const QFont* font = LanguageFont()) {
            EXPECT_LE(font->family().size(), 31);
            EXPECT_LT(font->pixelSize(), 1000);
        }

        TestMenu menu;
        // These calls only have to run through on whatever the file gave.
        LocalizeMenu(&menu.root, 378);
        QDialog dialog;
        LocalizeDialog(&dialog, 303);

        QMenu languages;
        languages.addAction("&Default")->setData(int(kFirst));
        BuildLanguageMenu(&languages);
        // An accepted file adds a separator and its own item after Default; a refused one adds
        // nothing, not even the separator.
        EXPECT_EQ(languages.actions().size(), c.expectedId ? 3 : 1);
    }
}

// The German file that ships with the programs, where the build has copied it beside them.
TEST_F(LanguageTest, ShippedGermanFileIsUsable) {
    // Removing the override makes ResourceFolder point at the program's own resources; TearDown
    // restores the variable.
    qunsetenv("ORV_RESOURCE_DIR");
    const QString shipped = platform::ResourceFolder() + "Language/German.lng";
    // The case is skipped rather than failed where the build did not copy the resources.
    if (!QFile::exists(shipped))
        GTEST_SKIP() << "resources not copied to " << shipped.toStdString();
    WriteConfig("[Main]\nLanguage=1031\n");
    ASSERT_EQ(Init(), 1031u);
    EXPECT_EQ(FormatText(GetMultiLineText("68", "%s has hidden"), {"Orvanta"}),
              QStringLiteral("Orvanta wurde ausgeblendet"));
    EXPECT_EQ(GetMultiLineText("19", "x").count(u'\n'), 2);
    EXPECT_EQ(GetString(109), QStringLiteral("Programmeinstellungen"));
    EXPECT_EQ(GetControlText(102, 1008), QStringLiteral("Bereich für die Präsentation auswählen"));
    EXPECT_EQ(GetControlText(116, 0), QStringLiteral("Monitore wechseln"));
    EXPECT_EQ(GetControlText(20102, 0), QStringLiteral("Über Orvanta"));

    QMenu menu;
    QMenu* popup = menu.addMenu("Popup");
    QMenu* tools = popup->addMenu("Drawing Tools");
    tools->addAction("&Pen")->setData(32778);
    tools->addAction("&Line")->setData(32776);
    QMenu* brush = tools->addMenu("&Brush");
    popup->addAction("Zoom -25%\tCtrl+Wheel")->setData(41132);
    // LocalizeMenu translates the pop-up titles by position and the commands 32778 and 41132 by
    // number, all from the shipped [378] section.
    LocalizeMenu(&menu, 378);
    EXPECT_EQ(tools->title(), QStringLiteral("Zeichenwerkzeuge"));
    EXPECT_EQ(brush->title(), QStringLiteral("&Pinsel"));
    EXPECT_EQ(tools->actions()[0]->text(), QStringLiteral("&Stift"));
    EXPECT_EQ(popup->actions()[1]->text(), QStringLiteral("Verkleinern -25%\tStrg+Mausrad"));

    QMenu languages;
    languages.addAction("&Default")->setData(int(kFirst));
    BuildLanguageMenu(&languages);
    // The shipped [150] renames the Default item. The German item keeps its file name and is
    // checked, being the language in use.
    LocalizeMenu(&languages, 150);
    EXPECT_EQ(languages.actions()[0]->text(), QStringLiteral("&Standard"));
    EXPECT_TRUE(languages.actions().back()->isChecked());
    EXPECT_EQ(languages.actions().back()->text(), QStringLiteral("German"));
}

} // namespace
