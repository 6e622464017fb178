// The languages the programs ship, for tests that go through every one: the built-in texts and each language file of
// the resource folder the programs read (the build copies it beside them), and the module started in one of them.
#pragma once

#include "platform/Folders.h"
#include "shared/Language.h"
#include "text/IniFile.h"

#include <QDir>
#include <QFile>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace testsupport {

struct ShippedLanguage {
    std::string name; // the file's name, for messages and test names
    unsigned id;      // 0: the built-in texts
};

inline std::vector<ShippedLanguage> ShippedLanguages() {
    std::vector<ShippedLanguage> languages{{"built-in", 0}};
    const QDir folder(platform::ResourceFolder() + QStringLiteral("Language"));
    for (const QFileInfo& file : folder.entryInfoList({QStringLiteral("*.lng")}, QDir::Files, QDir::Name)) {
        const auto ini = IniFile::Load(file.absoluteFilePath());
        languages.push_back({file.fileName().toStdString(),
                             ini ? ini->UInt(QStringLiteral("Language"), QStringLiteral("Language"), 0) : 0});
    }
    return languages;
}

// gtest prints a test's parameter by this.
inline void PrintTo(const ShippedLanguage& language, std::ostream* out) {
    *out << language.name;
}

// A test name made of the language's name.
inline std::string ShippedLanguageName(const ShippedLanguage& language) {
    std::string name;
    for (char ch : language.name)
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

// Starts the language module in the language, remembered in a Config.ini of configFolder; returns the id in use.
inline unsigned StartLanguage(const ShippedLanguage& language, const QString& configFolder) {
    QFile config(QDir(configFolder).filePath(QStringLiteral("Config.ini")));
    if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return ~0u;
    config.write("[Main]\nLanguage=" + QByteArray::number(language.id) + "\n");
    config.close();
    constexpr unsigned kFirstCommand = 50000;
    return InitLanguage(kFirstCommand, kFirstCommand, QString(), QString(), configFolder, true);
}

} // namespace testsupport
