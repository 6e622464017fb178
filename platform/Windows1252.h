// Decoding of single-byte texts written with the Western Windows code page (1252): Latin-1 except for 0x80-0x9F,
// which hold typographic characters (0x80 is the euro sign). The five bytes that code page leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) decode to the control character of the same value, as the platform's converter does.
#pragma once

#include <QByteArrayView>
#include <QChar>
#include <QString>

namespace platform {

QChar Windows1252ToUnicode(unsigned char byte);
QString DecodeWindows1252(QByteArrayView bytes);

}  // namespace platform
