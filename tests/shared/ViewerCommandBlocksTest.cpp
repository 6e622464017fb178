// The records of the command message's blocks: their bytes at the offsets both programs rely on, and the checks a
// record passes before a command may use it (sizes, known kinds and types, rectangles, the picture path's field).
#include "shared/ViewerCommandBlocks.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace ViewerChannel;

// Assembles four bytes starting at offset, least significant first, so the checks hold on a host
// of either byte order; bytes D4 C3 B2 A1 give 0xA1B2C3D4.
template <std::size_t N> uint32_t U32(const std::array<uint8_t, N>& b, std::size_t offset) {
    return uint32_t(b[offset]) | uint32_t(b[offset + 1]) << 8 | uint32_t(b[offset + 2]) << 16 |
           uint32_t(b[offset + 3]) << 24;
}

TEST(ViewerCommandBlocks, RecordsLieLittleEndianAtTheirOffsets) {
    // The kind, -2, is stored in two bytes as 0xFFFE, low byte first. The -1 at offset 8 reads
    // back as 0xFFFFFFFF, so signed fields are stored in two's complement.
    const auto start = EncodeStart({-2, 0xA1B2C3D4, -1, 2, 3, 0x7FFFFFFF});
    EXPECT_EQ(start[0], 0xFE);
    EXPECT_EQ(start[1], 0xFF);
    EXPECT_EQ(U32(start, 4), 0xA1B2C3D4u);
    EXPECT_EQ(U32(start, 8), 0xFFFFFFFFu);
    EXPECT_EQ(U32(start, 20), 0x7FFFFFFFu);

    // The two fields of the monitor record lie at offsets 0 and 4, with nothing between them.
    const auto monitors = EncodeSwitchtoMonitor({0x11223344, 0x55667788});
    EXPECT_EQ(U32(monitors, 0), 0x11223344u);
    EXPECT_EQ(U32(monitors, 4), 0x55667788u);

    // The fourth field, 4, lies at offset 12.
    const auto area = EncodeAreaChange({1, 2, 3, 4});
    EXPECT_EQ(U32(area, 12), 4u);

    // A path of 255 characters fills the field with its terminator at 522-523.
    const QString longest(MaxPointerPathLength, QChar(0x00E9));
    // The path starts at offset 12 with two bytes per UTF-16 unit. 255 units fill 12 to 521, and
    // character 254 starts at 12 + 2 × 254 = 520. The terminator takes 522 and 523, and the later
    // fields follow at 524, 528, 532 and 536.
    const auto pointer = EncodeSetPointer({3, 32, 80, longest, 2, 60, 40, 0x00FF8040});
    ASSERT_TRUE(pointer);
    // The unit 0x00E9 is stored low byte first, so its first byte is 0xE9 and its second is 0.
    EXPECT_EQ((*pointer)[12], 0xE9);
    EXPECT_EQ((*pointer)[520], 0xE9);
    EXPECT_EQ((*pointer)[522], 0);
    EXPECT_EQ((*pointer)[523], 0);
    EXPECT_EQ((*pointer)[524], 2);
    EXPECT_EQ(U32(*pointer, 528), 60u);
    EXPECT_EQ(U32(*pointer, 532), 40u);
    EXPECT_EQ(U32(*pointer, 536), 0x00FF8040u);
    EXPECT_EQ(DecodeSetPointer(pointer->data(), pointer->size())->path, longest);
    // One more does not fit: refused, never cut.
    EXPECT_FALSE(EncodeSetPointer({3, 32, 80, longest + 'x', 2, 60, 40, 0}));
    EXPECT_EQ(WriteSetPointerBlock({3, 32, 80, longest + 'x', 2, 60, 40, 0}), nullptr);
}

// Each record is encoded and then decoded, and the result must equal what was written.
TEST(ViewerCommandBlocks, SoundRecordsComeBackAsWritten) {
    const StartParams start{2, 0x600001, 5, 6, 7, 8};
    const auto startBytes = EncodeStart(start);
    EXPECT_EQ(DecodeStart(startBytes.data(), startBytes.size()), start);
    const SwitchtoMonitorParams monitors{401, 402};
    const auto monitorBytes = EncodeSwitchtoMonitor(monitors);
    EXPECT_EQ(DecodeSwitchtoMonitor(monitorBytes.data(), monitorBytes.size()), monitors);
    const AreaChangeParams area{-100, -50, 300, 200};
    const auto areaBytes = EncodeAreaChange(area);
    EXPECT_EQ(DecodeAreaChange(areaBytes.data(), areaBytes.size()), area);
    // An empty path decodes as a value equal to QString().
    const SetPointerParams pointer{1, 24, 100, QString(), 3, 80, 50, 0x0000FF};
    const auto pointerBytes = *EncodeSetPointer(pointer);
    EXPECT_EQ(DecodeSetPointer(pointerBytes.data(), pointerBytes.size()), pointer);
}

TEST(ViewerCommandBlocks, ARecordOfAnotherSizeIsRefused) {
    // The buffer is one byte longer than the largest size tried, so every read stays inside it.
    std::vector<uint8_t> bytes(SetPointerBlockSize + 1, 0);
    // These are the sizes just below, at and just above each record's own size (8, 16, 24 and
    // 540), plus 0 and 4. Only the exact size of a record decodes.
    for (std::size_t size : {std::size_t(0), std::size_t(4), std::size_t(7), std::size_t(8), std::size_t(9),
                             std::size_t(15), std::size_t(16), std::size_t(17), std::size_t(23), std::size_t(24),
                             std::size_t(25), std::size_t(539), std::size_t(540), std::size_t(541)}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(DecodeStart(bytes.data(), size).has_value(), size == StartBlockSize);
        EXPECT_EQ(DecodeSwitchtoMonitor(bytes.data(), size).has_value(), size == SwitchtoMonitorBlockSize);
        EXPECT_EQ(DecodeAreaChange(bytes.data(), size).has_value(), size == AreaChangeBlockSize);
        EXPECT_EQ(DecodeSetPointer(bytes.data(), size).has_value(), size == SetPointerBlockSize);
    }
    // A null pointer is refused even when the size is right.
    EXPECT_FALSE(DecodeStart(nullptr, StartBlockSize));
}

TEST(ViewerCommandBlocks, KindsTypesAndRectanglesAreChecked) {
    struct StartCase {
        StartParams in;
        std::optional<StartParams> out;
    };
    // Kinds 0 and 2 pass without any check of their coordinates. Kind 1 must fit each coordinate
    // in int16 and has its corners swapped into order: 500,400,100,50 becomes 100,50,500,400.
    // Kinds 3, -1 and 5 are refused.
    const StartCase starts[] = {
        {{0, 0, -99999, 0, 99999, 5}, StartParams{0, 0, -99999, 0, 99999, 5}}, // full screen: coordinates unused
        {{2, 7, 40000, 0, 0, 0}, StartParams{2, 7, 40000, 0, 0, 0}},           // application: likewise
        {{1, 0, 500, 400, 100, 50}, StartParams{1, 0, 100, 50, 500, 400}},     // normalised
        {{1, 0, -32768, -32768, 32767, 32767}, StartParams{1, 0, -32768, -32768, 32767, 32767}},
        {{1, 0, 0, 0, 32768, 10}, std::nullopt},
        {{1, 0, -32769, 0, 10, 10}, std::nullopt},
        {{3, 0, 0, 0, 10, 10}, std::nullopt},
        {{-1, 0, 0, 0, 10, 10}, std::nullopt},
        {{5, 0, 0, 0, 10, 10}, std::nullopt},
    };
    for (const StartCase& c : starts) {
        const auto bytes = EncodeStart(c.in);
        EXPECT_EQ(DecodeStart(bytes.data(), bytes.size()), c.out) << c.in.kind << " " << c.in.left;
    }
    // A swapped area is put in order, just as a start rectangle of kind 1 is.
    const auto swapped = EncodeAreaChange({300, 200, -100, -50});
    EXPECT_EQ(DecodeAreaChange(swapped.data(), swapped.size()), (AreaChangeParams{-100, -50, 300, 200}));
    // INT32_MIN lies outside the range the area check accepts, so the record is refused.
    const auto outside = EncodeAreaChange({0, 0, 10, INT32_MIN});
    EXPECT_FALSE(DecodeAreaChange(outside.data(), outside.size()));

    // A pointer type or highlight type of -1, 4 or 0x7FFF makes the whole record invalid. The
    // values these tests use elsewhere, 0 to 3, decode.
    for (int16_t type : {int16_t(-1), int16_t(4), int16_t(0x7FFF)}) {
        const auto badPointer = *EncodeSetPointer({type, 1, 1, "p", 0, 1, 1, 0});
        EXPECT_FALSE(DecodeSetPointer(badPointer.data(), badPointer.size())) << type;
        const auto badHighlight = *EncodeSetPointer({0, 1, 1, "p", type, 1, 1, 0});
        EXPECT_FALSE(DecodeSetPointer(badHighlight.data(), badHighlight.size())) << type;
    }
}

TEST(ViewerCommandBlocks, APathWithoutTerminatorInItsFieldIsADamagedRecord) {
    auto bytes = *EncodeSetPointer({3, 1, 1, "p", 0, 1, 1, 0});
    // Every byte from the path's offset up to the highlight type becomes 0x41, so the field holds
    // no zero unit.
    for (std::size_t i = SetPointerOffset::Path; i < SetPointerOffset::HighlightType; ++i)
        bytes[i] = 0x41;
    EXPECT_FALSE(DecodeSetPointer(bytes.data(), bytes.size()));
    // The last unit of the field as the terminator: 255 characters, the fields after it read as written.
    bytes[522] = bytes[523] = 0;
    const auto pointer = DecodeSetPointer(bytes.data(), bytes.size());
    ASSERT_TRUE(pointer);
    // Each pair of 0x41 bytes reads as the unit 0x4141.
    EXPECT_EQ(pointer->path, QString(255, QChar(0x4141)));
    EXPECT_EQ(pointer->highlightType, 0);
}

TEST(ViewerCommandBlocks, TheZoomEventCarriesStateLowAndPercentHigh) {
    // The state sits in the low 16 bits and the percent in the high 16 bits: 100 is 0x64, so (1,
    // 100) packs to 0x00640001.
    EXPECT_EQ(PackZoomChanged(1, 100), 0x00640001u);
    EXPECT_EQ(PackZoomChanged(2, 1500), (1500u << 16) | 2u);
}

} // namespace

namespace {

TEST(ViewerCommandBlocks, BlockNamesAreScopedToTheDisplay) {
    const QByteArray display = qgetenv("DISPLAY");
    // The slash and the colon both become underscores, and the result is joined to the base name
    // with a dot.
    qputenv("DISPLAY", "host/x:40.0");
    EXPECT_EQ(ViewerChannel::BlockName(ViewerChannel::StartBlockName), "ORV_SHARFILE_Start.host_x_40.0");
    qunsetenv("DISPLAY");
    EXPECT_EQ(ViewerChannel::BlockName(ViewerChannel::StartBlockName), "ORV_SHARFILE_Start");
    if (!display.isNull())
        qputenv("DISPLAY", display);
}

} // namespace
