/*
 * Turns a scheme name into a finished style sheet. StyleSheet loads <name>.ini from the styles
 * folder and reads the template it names, up to a size limit; Fill then substitutes the colours.
 * Any failure along the way gives an empty string.
 */
#include "widgets/SkinSchemes.h"

#include "platform/AtomicFile.h"
#include "platform/Folders.h"
#include "text/IniFile.h"

#include <QColor>
#include <QRegularExpression>

#include <optional>

namespace SkinSchemes {

QString StyleSheet(const QString& name) {
    if (name.isEmpty())
        return QString();
    const QString folder = platform::ResourceFolder() + QStringLiteral("styles/");
    const std::optional<IniFile> scheme = IniFile::Load(folder + name + QStringLiteral(".ini"));
    if (!scheme)
        return QString();
    const QString templateName = scheme->Value(QStringLiteral("Skin"), QStringLiteral("StyleSheet")).value_or(QString());
    // Only a file name inside the styles folder.
    if (templateName.isEmpty() || templateName.contains(u'/') || templateName.startsWith(u'.'))
        return QString();
    const platform::BoundedFile file = platform::ReadFileBounded(folder + templateName, MaxStyleSheetSize);
    if (!file.ok())
        return QString();
    return Fill(QString::fromUtf8(file.bytes), *scheme);
}

QString Fill(const QString& styleTemplate, const IniFile& scheme) {
    static const QRegularExpression placeholder(QStringLiteral("@([A-Za-z0-9_]+)@"));
    QString result;
    qsizetype from = 0;
    auto it = placeholder.globalMatch(styleTemplate);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const std::optional<QString> value = scheme.Value(QStringLiteral("Colors"), match.captured(1));
        // Only "#rgb"/"#rrggbb" forms: a colour name could not carry anything else into the sheet either, but a
        // fixed form keeps the schemes readable.
        static const QRegularExpression hex(QStringLiteral("^#([0-9A-Fa-f]{3}|[0-9A-Fa-f]{6})$"));
        // One missing or malformed colour empties the whole sheet rather than leaving it half
        // filled.
        if (!value || !hex.match(*value).hasMatch())
            return QString();
        result += QStringView(styleTemplate).mid(from, match.capturedStart() - from);
        // QColor writes the short form out in full: "#fa0" becomes "#ffaa00".
        result += QColor(*value).name(QColor::HexRgb);
        from = match.capturedEnd();
    }
    // Text between placeholders is copied unchanged; "@a b@" is not a placeholder and stays as
    // text.
    result += QStringView(styleTemplate).mid(from);
    return result;
}

} // namespace SkinSchemes
