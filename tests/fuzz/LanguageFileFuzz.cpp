// Language files: the input becomes the one language file of the private resource folder and the remembered
// language is its own, so the language module loads it as a program start does; then texts of every kind are looked
// up and the language font made.
#include "FuzzSupport.h"

#include "shared/Language.h"
#include "text/IniFile.h"

#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    const QByteArray bytes = fuzz::Bytes(data, size);
    const QString folder = fuzz::TempFolder() + "/resources/Language";
    QDir().mkpath(folder);
    {
        QFile file(folder + "/fuzz.lng");
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(bytes);
    }
    const unsigned id = IniFile::Parse(bytes).UInt(QStringLiteral("Language"), QStringLiteral("Language"), 0);
    {
        QFile config(fuzz::TempFolder() + "/Config.ini");
        if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        config.write("[Main]\r\nLanguage=" + QByteArray::number(id) + "\r\n");
    }
    InitLanguage(1000, 1099, QString(), QString(), fuzz::TempFolder(), false);
    GetText(QStringLiteral("Title"), QStringLiteral("Title"));
    GetMultiLineText(QStringLiteral("About"), QStringLiteral("About"));
    GetString(1);
    QString first, second;
    LoadTwoPartString(2, first, second);
    GetControlText(100, 0);
    return 0;
}
