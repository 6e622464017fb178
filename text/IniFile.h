// INI files read and written the way the Windows profile functions treat them, for "Config.ini" and the language
// files. Sections and keys are compared without regard to case and the first match wins (a later duplicate section or
// key is never seen); names and values are trimmed, a value enclosed in a pair of matching single or double quotes
// loses them, a line starting with ';' is a comment, lines before the first section and lines without '=' carry no
// key. A value is what a 1024-character buffer receives: cut at its first NUL and at 1023 characters.
//
// Encodings: UTF-16 with a byte-order mark (either order), UTF-8 with a byte-order mark, UTF-8 without one when the
// bytes are valid UTF-8, else the single-byte Windows code page 1252. A file is outside input: anything above
// MaxFileSize, anything that is not a regular file, or a file that cannot be read loads as nothing.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

class IniFile {
public:
    enum class Encoding { Ansi, Utf8, Utf8Bom, Utf16LE, Utf16BE };

    static constexpr qint64 MaxFileSize = 4 * 1024 * 1024;
    static constexpr int MaxValueLength = 1023;

    IniFile() = default;

    // The parsed file; nullopt when it is missing, not a regular file, unreadable or larger than MaxFileSize.
    static std::optional<IniFile> Load(const QString& path);
    static IniFile Parse(const QByteArray& bytes);

    bool HasSection(const QString& section) const;
    // The value of the key in the section, nullopt when either is missing.
    std::optional<QString> Value(const QString& section, const QString& key) const;
    // As the profile function for integers reads it: an optional sign and the decimal digits that start the value;
    // the default when the key is missing, 0 for a value that does not start with a number, a negative number or
    // one that does not fit in 32 bits.
    unsigned UInt(const QString& section, const QString& key, unsigned defaultValue) const;

    Encoding encoding() const { return m_encoding; }

    // Sets the key in the section of the file, keeping every other line and the file's encoding: the first key of
    // that name in the first section of that name is replaced, else the key is added at the end of the section, else
    // the section is added at the end of the file. A new file is written as UTF-8. The file is replaced atomically;
    // false (and the file unchanged) when it cannot be read, is too large, or cannot be written. Line breaks in the
    // section, key or value become spaces, so one call never adds more than one key.
    static bool WriteString(const QString& path, const QString& section, const QString& key, const QString& value);

    static QString Decode(const QByteArray& bytes, Encoding* detected = nullptr);
    static QByteArray Encode(const QString& text, Encoding encoding);

private:
    // Keys of each section and sections by case-folded name; a duplicate is not inserted, so the first one wins.
    QHash<QString, QHash<QString, QString>> m_sections;
    Encoding m_encoding = Encoding::Utf8;
};
