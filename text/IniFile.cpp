/*
 * Reads and writes INI files. A bounded read supplies the bytes, and Decode picks the text
 * encoding from a byte order mark, or tries strict UTF-8 and falls back to Windows-1252. Parse
 * folds section and key names, so lookups ignore case and surrounding spaces. When a section or
 * key appears more than once, the first one wins, both in Parse and when WriteString edits a file.
 * WriteString rereads the file, changes or adds one line, keeps the other lines, the detected
 * encoding and the line ending, and saves atomically.
 */
#include "text/IniFile.h"

#include "platform/AtomicFile.h"
#include "platform/Windows1252.h"

#include <QStringDecoder>

#include <vector>

namespace {

// Names are stored and looked up through this, so "[ Colors ]" and "colors" reach the same
// section.
QString Fold(const QString& name) {
    return name.trimmed().toCaseFolded();
}

// The lines of a text without their terminators; "\r\n", "\n" and a lone "\r" each end a line.
std::vector<QString> SplitLines(const QString& text) {
    std::vector<QString> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\n' && c != u'\r')
            continue;
        lines.push_back(text.mid(start, i - start));
        // A "\r\n" pair ends only one line: "a\r\nb\rc" gives "a", "b", "c", while "a\n\nb" keeps
        // the empty middle line.
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // A final terminator adds no empty line; text after the last terminator still becomes a line.
    if (start < n)
        lines.push_back(text.mid(start));
    return lines;
}

// A section header "[name]" (the name ends at the last ']'); nullopt for any other line.
std::optional<QString> SectionName(const QString& trimmedLine) {
    if (!trimmedLine.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = trimmedLine.lastIndexOf(u']');
    // With no ']' at all this is -1, so "[abc" is not a header; "[a]b]" gives "a]b".
    if (close < 1)
        return std::nullopt;
    return trimmedLine.mid(1, close - 1).trimmed();
}

// The key of a "key=value" line; nullopt for comments, lines without '=' and lines with an empty key.
std::optional<QString> KeyName(const QString& trimmedLine, qsizetype* equals = nullptr) {
    // Only ';' starts a comment, so "#x=1" is read as key "#x".
    if (trimmedLine.startsWith(u';'))
        return std::nullopt;
    const qsizetype eq = trimmedLine.indexOf(u'=');
    // Covers both a missing '=' (-1) and a line starting with '='.
    if (eq <= 0)
        return std::nullopt;
    QString key = trimmedLine.left(eq).trimmed();
    if (key.isEmpty())
        return std::nullopt;
    if (equals)
        *equals = eq;
    return key;
}

QString CleanValue(QString value) {
    value = value.trimmed();
    // Quotes are stripped only as a matching pair: 'x' gives x, but "x' stays as it is.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    if (const qsizetype nul = value.indexOf(QChar(0)); nul >= 0)
        value.truncate(nul);
    // A cut that would leave half of a surrogate pair also drops that high surrogate.
    if (value.size() > IniFile::MaxValueLength) {
        value.truncate(IniFile::MaxValueLength);
        if (value.back().isHighSurrogate())
            value.chop(1);
    }
    return value;
}

// Turning line breaks into spaces keeps a written name or value from starting a new line or
// section.
QString OneLine(QString text) {
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

// The bytes of a regular file of at most MaxFileSize bytes; nullopt otherwise. A missing file is reported apart so
// that a writer can create it.
enum class ReadResult { Ok, Missing, Failed };

ReadResult ReadBounded(const QString& path, QByteArray* bytes) {
    platform::BoundedFile file = platform::ReadFileBounded(path, IniFile::MaxFileSize);
    if (file.status == platform::BoundedFile::Missing)
        return ReadResult::Missing;
    if (!file.ok())
        return ReadResult::Failed;
    *bytes = std::move(file.bytes);
    return ReadResult::Ok;
}

char EncodeWindows1252(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return char(u);
    // Bytes 0x80–0x9F map to scattered code points, so they are found by lookup; anything not in
    // Windows-1252, including each half of a surrogate pair, becomes '?'.
    for (unsigned byte = 0x80; byte <= 0x9F; ++byte)
        if (platform::Windows1252ToUnicode(static_cast<unsigned char>(byte)).unicode() == u)
            return char(byte);
    return '?';
}

} // namespace

QString IniFile::Decode(const QByteArray& bytes, Encoding* detected) {
    Encoding encoding = Encoding::Ansi;
    QString text;
    auto decodeUtf16 = [&](QStringConverter::Encoding which) {
        QByteArray body = bytes.mid(2);
        // An odd trailing byte cannot form a UTF-16 unit and is dropped.
        if (body.size() % 2)
            body.chop(1);
        QStringDecoder decoder(which, QStringDecoder::Flag::Stateless);
        text = decoder(body);
    };
    if (bytes.startsWith("\xFF\xFE")) {
        encoding = Encoding::Utf16LE;
        decodeUtf16(QStringConverter::Utf16LE);
    } else if (bytes.startsWith("\xFE\xFF")) {
        encoding = Encoding::Utf16BE;
        decodeUtf16(QStringConverter::Utf16BE);
    } else if (bytes.startsWith("\xEF\xBB\xBF")) {
        encoding = Encoding::Utf8Bom;
        QStringDecoder decoder(QStringConverter::Utf8, QStringDecoder::Flag::Stateless);
        text = decoder(bytes.mid(3));
    } else {
        QStringDecoder decoder(QStringConverter::Utf8, QStringDecoder::Flag::Stateless);
        text = decoder(bytes);
        // A single invalid UTF-8 sequence anywhere makes the whole file decode as Windows-1252.
        if (!decoder.hasError()) {
            encoding = Encoding::Utf8;
        } else {
            encoding = Encoding::Ansi;
            text = platform::DecodeWindows1252(bytes);
        }
    }
    if (detected)
        *detected = encoding;
    return text;
}

// The byte order mark that Decode detected is written back, so a file keeps its form across an
// edit.
QByteArray IniFile::Encode(const QString& text, Encoding encoding) {
    switch (encoding) {
    case Encoding::Ansi: {
        QByteArray out(text.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i)
            out[i] = EncodeWindows1252(text[i]);
        return out;
    }
    case Encoding::Utf8:
        return text.toUtf8();
    case Encoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case Encoding::Utf16LE: {
        QStringEncoder encoder(QStringConverter::Utf16LE, QStringEncoder::Flag::Stateless);
        return QByteArray("\xFF\xFE") + QByteArray(encoder(text));
    }
    case Encoding::Utf16BE: {
        QStringEncoder encoder(QStringConverter::Utf16BE, QStringEncoder::Flag::Stateless);
        return QByteArray("\xFE\xFF") + QByteArray(encoder(text));
    }
    }
    return {};
}

IniFile IniFile::Parse(const QByteArray& bytes) {
    IniFile ini;
    const QString text = Decode(bytes, &ini.m_encoding);
    // Stays null until the first header, so key lines before any section are ignored.
    QHash<QString, QString>* current = nullptr;
    bool currentIsDuplicate = false;
    for (const QString& raw : SplitLines(text)) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (const auto name = SectionName(line)) {
            const QString folded = Fold(*name);
            currentIsDuplicate = ini.m_sections.contains(folded);
            // Indexing creates the section even if it gets no keys, so HasSection sees an empty
            // section. A repeated header sets current to null, so "[A] k=1 [a] k=2" keeps k as
            // "1".
            current = currentIsDuplicate ? nullptr : &ini.m_sections[folded];
            continue;
        }
        if (!current || currentIsDuplicate)
            continue;
        qsizetype eq = 0;
        if (const auto key = KeyName(line, &eq)) {
            const QString folded = Fold(*key);
            // The first occurrence of a key wins.
            if (!current->contains(folded))
                current->insert(folded, CleanValue(line.mid(eq + 1)));
        }
    }
    return ini;
}

std::optional<IniFile> IniFile::Load(const QString& path) {
    QByteArray bytes;
    // Missing, oversized or unreadable files all give nullopt; parsing itself never fails.
    if (ReadBounded(path, &bytes) != ReadResult::Ok)
        return std::nullopt;
    return Parse(bytes);
}

bool IniFile::HasSection(const QString& section) const {
    return m_sections.contains(Fold(section));
}

std::optional<QString> IniFile::Value(const QString& section, const QString& key) const {
    const auto s = m_sections.constFind(Fold(section));
    if (s == m_sections.cend())
        return std::nullopt;
    const auto k = s->constFind(Fold(key));
    if (k == s->cend())
        return std::nullopt;
    return *k;
}

// Reads an optional sign and then the leading digits, stopping at the first other character:
// "12px" gives 12. A present but empty value gives 0, not the default. A minus sign, or more than
// 4294967295 (for example "4294967296"), gives 0.
unsigned IniFile::UInt(const QString& section, const QString& key, unsigned defaultValue) const {
    const auto value = Value(section, key);
    if (!value)
        return defaultValue;
    qsizetype i = 0;
    bool negative = false;
    if (i < value->size() && (value->at(i) == u'-' || value->at(i) == u'+'))
        negative = value->at(i++) == u'-';
    quint64 number = 0;
    for (; i < value->size() && value->at(i) >= u'0' && value->at(i) <= u'9'; ++i) {
        number = number * 10 + (value->at(i).unicode() - u'0');
        if (number > 0xFFFFFFFFull)
            return 0;
    }
    return negative ? 0 : unsigned(number);
}

bool IniFile::WriteString(const QString& path, const QString& section, const QString& key, const QString& value) {
    const QString sectionName = OneLine(section).trimmed();
    const QString keyName = OneLine(key).trimmed();
    // Rejected names could not be read back as the same section and key.
    if (sectionName.isEmpty() || keyName.isEmpty() || keyName.contains(u'=') || sectionName.contains(u']'))
        return false;
    const QString newLine = keyName + u'=' + OneLine(value);

    QByteArray bytes;
    const ReadResult read = ReadBounded(path, &bytes);
    // An oversized or unreadable file is left untouched. A missing one starts as empty UTF-8 text.
    if (read == ReadResult::Failed)
        return false;
    Encoding encoding = Encoding::Utf8;
    const QString text = read == ReadResult::Ok ? Decode(bytes, &encoding) : QString();
    // Every line is rewritten with this one ending, so a file that has any "\r\n" ends up using it
    // throughout.
    const QString eol = text.contains(QStringLiteral("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    std::vector<QString> lines = SplitLines(text);

    const QString wantedSection = Fold(sectionName);
    const QString wantedKey = Fold(keyName);
    std::optional<size_t> sectionLine;
    // Only non-blank lines move this forward, so a new key goes in before the blank lines that
    // separate the section from the next one.
    size_t sectionEnd = lines.size(); // one past the section's last non-blank line
    bool replaced = false;
    for (size_t i = 0; i < lines.size() && !replaced; ++i) {
        const QString line = lines[i].trimmed();
        if (const auto name = SectionName(line)) {
            // Only the first matching section is edited, which matches Parse ignoring repeated
            // headers.
            if (sectionLine)
                break;
            if (Fold(*name) == wantedSection) {
                sectionLine = i;
                sectionEnd = i + 1;
            }
            continue;
        }
        if (!sectionLine || line.isEmpty())
            continue;
        sectionEnd = i + 1;
        if (const auto existing = KeyName(line); existing && Fold(*existing) == wantedKey) {
            // Only the first matching key is replaced, keeping its spelling, because Parse reads
            // only that one.
            lines[i] = existing->trimmed() + u'=' + OneLine(value);
            replaced = true;
        }
    }
    if (!replaced) {
        if (sectionLine) {
            lines.insert(lines.begin() + qsizetype(sectionEnd), newLine);
        } else {
            // Adds a blank separator line: "[A]", "x=1" becomes "[A]", "x=1", "", "[B]", "k=v".
            if (!lines.empty() && !lines.back().trimmed().isEmpty())
                lines.emplace_back();
            lines.push_back(u'[' + sectionName + u']');
            lines.push_back(newLine);
        }
    }

    QString out;
    for (const QString& line : lines)
        out += line + eol;
    // Every line, the last one included, gets a terminator before re-encoding.
    return platform::WriteFileAtomically(path, Encode(out, encoding));
}
