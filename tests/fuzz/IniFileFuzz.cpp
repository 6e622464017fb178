// INI files (Config.ini, and the form of the language files): parsed, and a few values read as the programs read them.
#include "FuzzSupport.h"

#include "text/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    const IniFile ini = IniFile::Parse(fuzz::Bytes(data, size));
    ini.HasSection(QStringLiteral("Main"));
    ini.Value(QStringLiteral("Main"), QStringLiteral("Language"));
    ini.UInt(QStringLiteral("Language"), QStringLiteral("Language"), 0);
    ini.UInt(QStringLiteral("Language"), QStringLiteral("FontSize"), 9);
    return 0;
}
