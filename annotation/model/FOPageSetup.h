// The page setup a model keeps: the printer's settings and names blocks, the unit flags, the paper size, the
// minimum margins and the margins, as the common page-setup dialog hands them over.
//
// The two printer blocks are kept as opaque byte blobs (they travel in model records and between models): the
// settings block has the layout of the platform's printer settings record (DEVMODE, 220 bytes plus driver data), the
// names block that of its printer names record (DEVNAMES: four 16-bit values, then UTF-16 strings at the character
// offsets the first three give). Every read from a blob is bounds-checked: a field that lies outside the blob counts
// as absent, a name without a terminator inside the blob counts as empty.
#pragma once

#include "platform/Geometry.h"

#include <QString>

#include <cstdint>
#include <vector>

// Page-setup flags.
namespace FOPageSetupFlag {
constexpr uint32_t MinMargins = 0x1;  // the minimum margins are valid
constexpr uint32_t Margins = 0x2;     // the margins are valid
constexpr uint32_t Inches = 0x4;      // lengths in thousandths of an inch (unit mode 4)
constexpr uint32_t Millimetres = 0x8; // lengths in hundredths of a millimetre (unit mode 8)
constexpr uint32_t UnitMask = Inches | Millimetres;
} // namespace FOPageSetupFlag

// Fields of the printer settings block that the model reads or writes.
namespace FODevMode {
constexpr int Size = 220; // the record without driver data
constexpr int OffsetDeviceName = 0;
constexpr int DeviceNameChars = 32;
constexpr int OffsetSpecVersion = 64;
constexpr int OffsetSize = 68;
constexpr int OffsetDriverExtra = 70;
constexpr int OffsetFields = 72;
constexpr int OffsetOrientation = 76;
constexpr int OffsetPaperSize = 78;
constexpr int OffsetPaperLength = 80;
constexpr int OffsetPaperWidth = 82;
constexpr int OffsetCopies = 86;

constexpr uint32_t FieldOrientation = 0x1;
constexpr uint32_t FieldPaperSize = 0x2;
constexpr uint32_t FieldPaperLength = 0x4;
constexpr uint32_t FieldPaperWidth = 0x8;
constexpr uint32_t FieldCopies = 0x100;

constexpr int Portrait = 1;
constexpr int Landscape = 2;
constexpr uint16_t SpecVersion = 0x0401;
} // namespace FODevMode

struct FOPageSetup {
    std::vector<uint8_t> devMode;  // printer settings; empty: none
    std::vector<uint8_t> devNames; // printer names; empty: none
    uint32_t flags = 0;
    platform::Point paperSize; // x = width, y = height, in the unit of the flags
    platform::Rect minMargins;
    platform::Rect margins;
    int64_t custData = 0;

    bool operator==(const FOPageSetup&) const = default;
};

// The unit mode of a set of page-setup flags: 8 with the millimetre bit, else 4 with the inch bit, else 0.
int FOUnitModeOfFlags(uint32_t flags);

// Little-endian fields of a blob. Reads answer false (and leave the value) when the field lies outside the blob;
// writes do nothing then.
bool FOBlobReadU16(const std::vector<uint8_t>& blob, int offset, uint16_t& value);
bool FOBlobReadI16(const std::vector<uint8_t>& blob, int offset, int16_t& value);
bool FOBlobReadU32(const std::vector<uint8_t>& blob, int offset, uint32_t& value);
bool FOBlobWriteU16(std::vector<uint8_t>& blob, int offset, uint16_t value);
bool FOBlobWriteU32(std::vector<uint8_t>& blob, int offset, uint32_t value);

// A settings block for a printer: its name, the paper code (0: none, then length and width in tenths of a
// millimetre stand for the paper) and the orientation.
std::vector<uint8_t> FOMakeDevMode(const QString& deviceName, int paperCode, int orientation, int paperLengthTenthsMm,
                                   int paperWidthTenthsMm);
// A names block holding driver, device and output names.
std::vector<uint8_t> FOMakeDevNames(const QString& driver, const QString& device, const QString& output);
// The device name of a names block; empty when the block or its offsets are unsound.
QString FODevNamesDevice(const std::vector<uint8_t>& devNames);

// The paper-size table: the unit (4 or 8) and the size of a paper code; a code not in the table gives unit 4 and
// 8500 x 11000.
void FOPaperSizeOfCode(int paperCode, int& unit, platform::Point& size);
