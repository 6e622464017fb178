/*
 * Maps each byte to one UTF-16 code unit: bytes 0x80-0x9F are looked up in the 32-entry table, and
 * every other byte keeps its own value.
 */
#include "platform/Windows1252.h"

#include <array>

namespace platform {

namespace {

constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

}  // namespace

QChar Windows1252ToUnicode(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F)
        return QChar(kHighControls[byte - 0x80]);
    return QChar(char16_t(byte));
}

QString DecodeWindows1252(QByteArrayView bytes) {
    // One byte gives exactly one unit, so the string is sized once and filled in place; an empty
    // view gives an empty string.
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* dst = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        dst[i] = Windows1252ToUnicode(static_cast<unsigned char>(bytes[i]));
    return out;
}

}  // namespace platform
