/*
 * Builds and reads the byte blobs that stand for the printer settings and printer names records,
 * and maps paper codes to sizes. Each read and write helper checks the range with Fits and answers
 * false instead of touching bytes outside the vector. FOMakeDevMode and FOMakeDevNames fill zeroed
 * blobs through these helpers, and FODevNamesDevice reads a device name back. Multi-byte values
 * are little-endian, low byte first.
 */
#include "annotation/model/FOPageSetup.h"

#include <array>

namespace {

// One row of kPaper: the unit mode, as FOUnitModeOfFlags gives it, and the paper width and height
// in that unit.
struct PaperEntry {
    int unit;
    int width;
    int height;
};

// Paper codes 1..41 (index = code - 1): unit 4 thousandths of an inch, 8 hundredths of a millimetre.
constexpr std::array<PaperEntry, 41> kPaper = {{
    {4, 8500, 11000},  {4, 8500, 11000},  {4, 11000, 17000}, {4, 17000, 11000}, {4, 8500, 14000},  {4, 5500, 8500},
    {4, 7250, 10500},  {8, 29700, 42000}, {8, 21000, 29700}, {8, 21000, 29700}, {8, 14800, 21000}, {8, 25000, 35400},
    {8, 18200, 25700}, {4, 8500, 13000},  {8, 21500, 27500}, {4, 10000, 14000}, {4, 11000, 17000}, {4, 8500, 11000},
    {4, 3875, 8875},   {4, 4125, 9500},   {4, 4500, 10375},  {4, 4750, 11000},  {4, 5000, 11500},  {4, 17000, 22000},
    {4, 22000, 34000}, {4, 34000, 44000}, {8, 11000, 22000}, {8, 16200, 22900}, {8, 32400, 45800}, {8, 22900, 32400},
    {8, 11400, 16200}, {8, 11400, 22900}, {8, 25000, 35300}, {8, 17600, 25000}, {8, 17600, 12500}, {8, 11000, 23000},
    {4, 3875, 7500},   {4, 3625, 6500},   {4, 14875, 10000}, {4, 8500, 12000},  {4, 8500, 13000},
}};

// True when bytes offset to offset + size - 1 lie inside the blob. Negatives are rejected before
// the casts, and the sum is taken in size_t so it cannot overflow. Example: a 220-byte blob takes
// offset 218 with size 2 but not offset 219.
bool Fits(const std::vector<uint8_t>& blob, int offset, int size) {
    return offset >= 0 && size >= 0 && static_cast<size_t>(offset) + static_cast<size_t>(size) <= blob.size();
}

// Writes each UTF-16 unit low byte first, starting at byte at, with no bounds check and no
// terminator. Callers size the blob and rely on its zero fill to end the string.
void WriteUtf16(std::vector<uint8_t>& blob, size_t at, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        blob[at + 2 * size_t(i)] = static_cast<uint8_t>(c & 0xFF);
        blob[at + 2 * size_t(i) + 1] = static_cast<uint8_t>(c >> 8);
    }
}

} // namespace

// The millimetre bit is tested first, so flags with both bits give 8.
int FOUnitModeOfFlags(uint32_t flags) {
    if (flags & FOPageSetupFlag::Millimetres)
        return 8;
    if (flags & FOPageSetupFlag::Inches)
        return 4;
    return 0;
}

bool FOBlobReadU16(const std::vector<uint8_t>& blob, int offset, uint16_t& value) {
    if (!Fits(blob, offset, 2))
        return false;
    value = static_cast<uint16_t>(blob[size_t(offset)] | (blob[size_t(offset) + 1] << 8));
    return true;
}

bool FOBlobReadI16(const std::vector<uint8_t>& blob, int offset, int16_t& value) {
    uint16_t u = 0;
    if (!FOBlobReadU16(blob, offset, u))
        return false;
    // Reads the 16 bits as two's complement, so bytes FF FF give -1.
    value = static_cast<int16_t>(u);
    return true;
}

bool FOBlobReadU32(const std::vector<uint8_t>& blob, int offset, uint32_t& value) {
    if (!Fits(blob, offset, 4))
        return false;
    const size_t o = size_t(offset);
    value = uint32_t(blob[o]) | (uint32_t(blob[o + 1]) << 8) | (uint32_t(blob[o + 2]) << 16) |
            (uint32_t(blob[o + 3]) << 24);
    return true;
}

bool FOBlobWriteU16(std::vector<uint8_t>& blob, int offset, uint16_t value) {
    if (!Fits(blob, offset, 2))
        return false;
    blob[size_t(offset)] = static_cast<uint8_t>(value & 0xFF);
    blob[size_t(offset) + 1] = static_cast<uint8_t>(value >> 8);
    return true;
}

bool FOBlobWriteU32(std::vector<uint8_t>& blob, int offset, uint32_t value) {
    if (!Fits(blob, offset, 4))
        return false;
    for (int i = 0; i < 4; ++i)
        blob[size_t(offset) + size_t(i)] = static_cast<uint8_t>((value >> (8 * i)) & 0xFF);
    return true;
}

std::vector<uint8_t> FOMakeDevMode(const QString& deviceName, int paperCode, int orientation, int paperLengthTenthsMm,
                                   int paperWidthTenthsMm) {
    std::vector<uint8_t> blob(FODevMode::Size, 0);
    // At most DeviceNameChars - 1 characters are written, filling bytes 0 to 61. The last
    // character slot stays zero and ends the name before OffsetSpecVersion.
    WriteUtf16(blob, FODevMode::OffsetDeviceName, deviceName.left(FODevMode::DeviceNameChars - 1));
    FOBlobWriteU16(blob, FODevMode::OffsetSpecVersion, FODevMode::SpecVersion);
    FOBlobWriteU16(blob, FODevMode::OffsetSize, FODevMode::Size);
    // Orientation and copies are always marked. The paper is marked either by its code or, for
    // code 0 or below, by length and width, which are written only in that case.
    uint32_t fields = FODevMode::FieldOrientation | FODevMode::FieldCopies;
    if (paperCode > 0) {
        fields |= FODevMode::FieldPaperSize;
    } else {
        fields |= FODevMode::FieldPaperLength | FODevMode::FieldPaperWidth;
        FOBlobWriteU16(blob, FODevMode::OffsetPaperLength, static_cast<uint16_t>(paperLengthTenthsMm));
        FOBlobWriteU16(blob, FODevMode::OffsetPaperWidth, static_cast<uint16_t>(paperWidthTenthsMm));
    }
    FOBlobWriteU32(blob, FODevMode::OffsetFields, fields);
    FOBlobWriteU16(blob, FODevMode::OffsetOrientation, static_cast<uint16_t>(orientation));
    // A code of 0 or below is stored as 0, so it matches the fields that name length and width
    // instead.
    FOBlobWriteU16(blob, FODevMode::OffsetPaperSize, static_cast<uint16_t>(paperCode > 0 ? paperCode : 0));
    FOBlobWriteU16(blob, FODevMode::OffsetCopies, 1);
    return blob;
}

std::vector<uint8_t> FOMakeDevNames(const QString& driver, const QString& device, const QString& output) {
    // Offsets count UTF-16 characters from the block's start; the header is four characters long.
    const size_t driverAt = 4;
    // Each string takes its length plus one zero character. Example: driver "ab", device "xyz" and
    // output "" give offsets 4, 7 and 11 and a total of 12 characters, so a 24-byte blob.
    const size_t deviceAt = driverAt + size_t(driver.size()) + 1;
    const size_t outputAt = deviceAt + size_t(device.size()) + 1;
    const size_t total = outputAt + size_t(output.size()) + 1;
    // The offsets are stored in 16 bits, so a longer block yields an empty blob.
    if (total > 0xFFFF)
        return {};
    std::vector<uint8_t> blob(total * 2, 0);
    FOBlobWriteU16(blob, 0, static_cast<uint16_t>(driverAt));
    FOBlobWriteU16(blob, 2, static_cast<uint16_t>(deviceAt));
    FOBlobWriteU16(blob, 4, static_cast<uint16_t>(outputAt));
    FOBlobWriteU16(blob, 6, 1); // the default printer
    WriteUtf16(blob, driverAt * 2, driver);
    WriteUtf16(blob, deviceAt * 2, device);
    WriteUtf16(blob, outputAt * 2, output);
    return blob;
}

QString FODevNamesDevice(const std::vector<uint8_t>& devNames) {
    uint16_t deviceAt = 0;
    // An offset below 4 would point into the four-value header, so it counts as no name.
    if (!FOBlobReadU16(devNames, 2, deviceAt) || deviceAt < 4)
        return {};
    QString name;
    // at + 1 < size keeps both bytes of each character inside the blob.
    for (size_t at = size_t(deviceAt) * 2; at + 1 < devNames.size(); at += 2) {
        const char16_t c = static_cast<char16_t>(devNames[at] | (devNames[at + 1] << 8));
        if (c == 0)
            return name;
        name.append(QChar(c));
    }
    return {}; // no terminator inside the block
}

void FOPaperSizeOfCode(int paperCode, int& unit, platform::Point& size) {
    // Example: code 9 indexes row 8, giving unit 8 and 21000 x 29700.
    if (paperCode >= 1 && paperCode <= static_cast<int>(kPaper.size())) {
        const PaperEntry& e = kPaper[size_t(paperCode - 1)];
        unit = e.unit;
        size = platform::Point(e.width, e.height);
        return;
    }
    unit = 4;
    size = platform::Point(8500, 11000);
}
