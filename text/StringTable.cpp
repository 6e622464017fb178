/*
 * Keeps the program's texts in one process-wide TextState: the current language file, read once
 * when SetCurrentLanguageFile makes it current, and the built-in table filled by the Register
 * functions. LookUpLanguageText is the only way into the file. GetText, GetMultiLineText,
 * GetString and GetControlText build on it and fall back to the caller's default or the table.
 * FormatText and the language-id functions use no state.
 */
#include "text/StringTable.h"

#include "text/IniFile.h"

namespace {

struct TextState {
    QString currentFile;
    std::optional<IniFile> currentIni; // the current file as read when it became current
    // Text number to built-in text; a std::map, so each number has at most one text.
    std::map<unsigned, QString> stringTable;
};

// Built on the first call and shared by every function of this file.
TextState& State() {
    static TextState state;
    return state;
}

struct LanguageIdEntry {
    QLocale::Language language;
    QLocale::Territory territory;
    unsigned id;
};

// The first entry of a language is its main country.
constexpr LanguageIdEntry kLanguageIds[] = {
    {QLocale::English, QLocale::UnitedStates, 1033}, {QLocale::English, QLocale::UnitedKingdom, 2057},
    {QLocale::German, QLocale::Germany, 1031},       {QLocale::German, QLocale::Austria, 3079},
    {QLocale::German, QLocale::Switzerland, 2055},   {QLocale::French, QLocale::France, 1036},
    {QLocale::French, QLocale::Canada, 3084},        {QLocale::Spanish, QLocale::Spain, 3082},
    {QLocale::Spanish, QLocale::Mexico, 2058},       {QLocale::Italian, QLocale::Italy, 1040},
    {QLocale::Dutch, QLocale::Netherlands, 1043},    {QLocale::Portuguese, QLocale::Brazil, 1046},
    {QLocale::Portuguese, QLocale::Portugal, 2070},  {QLocale::Russian, QLocale::Russia, 1049},
    {QLocale::Polish, QLocale::Poland, 1045},        {QLocale::Japanese, QLocale::Japan, 1041},
    {QLocale::Korean, QLocale::SouthKorea, 1042},    {QLocale::Chinese, QLocale::China, 2052},
    {QLocale::Chinese, QLocale::Taiwan, 1028},       {QLocale::Swedish, QLocale::Sweden, 1053},
    {QLocale::Danish, QLocale::Denmark, 1030},       {QLocale::Czech, QLocale::CzechRepublic, 1029},
    {QLocale::Turkish, QLocale::Turkey, 1055},
};

} // namespace

QString CurrentLanguageFile() {
    return State().currentFile;
}

void SetCurrentLanguageFile(const QString& path) {
    TextState& s = State();
    // The old file's contents go first, so a path that fails to load, or one that is too long,
    // leaves no stale texts behind.
    s.currentIni.reset();
    // A path longer than MaxLanguagePathLength is stored as empty, which later lookups treat as
    // "no file".
    s.currentFile = path.size() <= MaxLanguagePathLength ? path : QString();
    if (!s.currentFile.isEmpty())
        s.currentIni = IniFile::Load(s.currentFile);
}

const IniFile* CurrentLanguageIni() {
    const TextState& s = State();
    return s.currentFile.isEmpty() || !s.currentIni ? nullptr : &*s.currentIni;
}

std::optional<QString> LookUpLanguageText(const QString& section, const QString& key) {
    const IniFile* ini = CurrentLanguageIni();
    if (!ini)
        return std::nullopt;
    auto value = ini->Value(section, key);
    // An empty value counts as missing, so the caller's default or the table text is used instead.
    if (!value || value->isEmpty())
        return std::nullopt;
    return value;
}

QString GetText(const QString& key, const QString& defaultText) {
    return LookUpLanguageText(QStringLiteral("Text"), key).value_or(defaultText);
}

// Only a text from the file is rewritten; the default comes back untouched.
QString GetMultiLineText(const QString& key, const QString& defaultText) {
    auto value = LookUpLanguageText(QStringLiteral("Text"), key);
    if (!value)
        return defaultText;
    QString text = *value;
    // '~' becomes a line break, the text is cut at its first '`', then the escapes "\n" and "\t"
    // are expanded. For example "A~B`note" gives "A", a line break and "B".
    text.replace(u'~', u'\n');
    if (const qsizetype grave = text.indexOf(u'`'); grave >= 0)
        text.truncate(grave);
    text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    text.replace(QStringLiteral("\\t"), QStringLiteral("\t"));
    return text;
}

// The file's [String] entry wins, else the table, else an empty text. The "\n" escape is expanded
// in either case.
QString GetString(unsigned number) {
    QString text;
    if (const auto value = LookUpLanguageText(QStringLiteral("String"), QString::number(number))) {
        text = *value;
    } else {
        const auto& table = State().stringTable;
        if (const auto it = table.find(number); it != table.end())
            text = it->second;
    }
    text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    return text;
}

// Both parts are left untouched when the text is empty. "Title\nTip\nMore" gives "Title" and
// "Tip": lines after the second are dropped.
void LoadTwoPartString(unsigned number, QString& firstPart, QString& secondPart) {
    const QString text = GetString(number);
    if (text.isEmpty())
        return;
    firstPart = text.section(u'\n', 0, 0);
    secondPart = text.section(u'\n', 1, 1);
}

QString GetControlText(unsigned dialogNumber, unsigned controlNumber) {
    return LookUpLanguageText(QString::number(dialogNumber), QString::number(controlNumber)).value_or(QString());
}

void RegisterStringTable(const std::map<unsigned, QString>& table) {
    // Overwrites: the last registration of a number wins.
    for (const auto& [number, text] : table)
        State().stringTable[number] = text;
}

void RegisterDefaultStrings(const std::map<unsigned, QString>& table) {
    // emplace keeps a text that is already there, so a default never replaces one.
    for (const auto& [number, text] : table)
        State().stringTable.emplace(number, text);
}

QString FormatText(const QString& text, const QStringList& args) {
    static const QString kConversions = QStringLiteral("diouxXeEfFgGaAcCsSp");
    QString out;
    out.reserve(text.size());
    qsizetype next = 0;
    const qsizetype n = text.size();
    // One pass: each conversion takes the next argument. "%d of %s%%" with {"3", "7"} gives "3 of
    // 7%".
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] != u'%') {
            out += text[i];
            continue;
        }
        if (i + 1 < n && text[i + 1] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        // Flags, width, precision and length letters are skipped. A '*' takes no argument of its
        // own.
        while (j < n && QStringView(u"-+ #0'").contains(text[j]))
            ++j;
        while (j < n && (text[j].isDigit() || text[j] == u'*'))
            ++j;
        if (j < n && text[j] == u'.') {
            ++j;
            while (j < n && (text[j].isDigit() || text[j] == u'*'))
                ++j;
        }
        // Checked before the letter loop, because that loop would take the 'I' but not the digits
        // after it.
        if (QStringView(text).mid(j).startsWith(u"I64") || QStringView(text).mid(j).startsWith(u"I32"))
            j += 3;
        while (j < n && QStringView(u"hlLqjztIw").contains(text[j]))
            ++j;
        if (j < n && kConversions.contains(text[j])) {
            if (next < args.size())
                out += args[next++];
            i = j;
        } else if (j < n && text[j] == u'n') {
            i = j;
        } else {
            // Only the '%' is copied here. Scanning resumes right after it, so "%5y" is copied as
            // "%5y".
            out += u'%'; // not a conversion: the text stays as it is
        }
    }
    return out;
}

// An exact language and country match first; then the language's first entry, its main country
// (German in Belgium gives 1031); else 1033.
unsigned LanguageIdFromLocale(const QLocale& locale) {
    const QLocale::Language language = locale.language();
    const QLocale::Territory territory = locale.territory();
    for (const LanguageIdEntry& entry : kLanguageIds)
        if (entry.language == language && entry.territory == territory)
            return entry.id;
    for (const LanguageIdEntry& entry : kLanguageIds)
        if (entry.language == language)
            return entry.id;
    return 1033;
}

unsigned UserDefaultLanguageId() {
    return LanguageIdFromLocale(QLocale::system());
}
