/*
 * Turns the four command records into fixed-size little-endian byte arrays and back, and moves
 * them through named shared-memory blocks. On the sender's side, each Write*Block function encodes
 * its record into a zero-filled std::array, and WriteBlock creates the display-scoped block and
 * writes those bytes into it. On the viewer's side, each Read*Block function goes through
 * ReadAndDecode: ReadBlock copies the existing block's bytes into a vector, and the matching
 * Decode function checks the size, reads the fields and then runs the shared Check functions. The
 * Check functions may swap rectangle corners in place. No state is kept between calls, and each
 * call opens its own mapping.
 */
#include "shared/ViewerCommandBlocks.h"

#include <QtEndian>

#include <vector>

namespace ViewerChannel {
namespace {

// The bytes of offset through offset + sizeof(T) - 1 must lie inside the block; callers pass the
// header's field offsets together with the array whose block size they fit.
template <typename T> void Put(uint8_t* block, std::size_t offset, T value) {
    qToLittleEndian(value, block + offset);
}

template <typename T> T Get(const uint8_t* block, std::size_t offset) {
    return qFromLittleEndian<T>(block + offset);
}

// The returned object holds the block open; when Open or Write fails, the object is destroyed here
// and null comes back, so no half-written block is handed out.
template <std::size_t N>
std::unique_ptr<CFileMapping> WriteBlock(const char* name, const std::array<uint8_t, N>& bytes) {
    auto block = std::make_unique<CFileMapping>();
    if (!block->Open(QString::fromStdString(BlockName(name)), N) || !block->Write(bytes.data(), N))
        return nullptr;
    return block;
}

// The block's bytes, copied out of the shared memory; nothing when the block is missing, refused, or cut short
// while it is read.
std::optional<std::vector<uint8_t>> ReadBlock(const char* name, std::size_t size) {
    // This local mapping is released on return, after the bytes have been copied out, so the
    // decoded record no longer depends on the shared memory.
    CFileMapping block;
    if (!block.OpenExisting(QString::fromStdString(BlockName(name)), static_cast<uint32_t>(size)))
        return std::nullopt;
    std::vector<uint8_t> bytes(size);
    if (!block.Read(bytes.data(), static_cast<uint32_t>(size)))
        return std::nullopt;
    return bytes;
}

// The vector is sized to the block's size, so the decoder's exact-size check passes whenever the
// read succeeded, and any refusal comes from the record's contents.
template <typename Params>
std::optional<Params> ReadAndDecode(const char* name, std::size_t size,
                                    std::optional<Params> (*decode)(const uint8_t*, std::size_t)) {
    const std::optional<std::vector<uint8_t>> bytes = ReadBlock(name, size);
    if (!bytes)
        return std::nullopt;
    return decode(bytes->data(), bytes->size());
}

// Both ends are inclusive: 32767 and -32768 pass, while 32768 fails.
bool InRange(int32_t value) {
    return value >= MinCoordinate && value <= MaxCoordinate;
}

} // namespace

// For example, with base "ORV_SHARFILE_Start" and DISPLAY ":0", the ':' becomes '_' and the name
// is "ORV_SHARFILE_Start._0"; with DISPLAY ":1.0" the name ends in "._1.0".
std::string BlockName(const char* base) {
    std::string name = base;
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return name;
    name += '.';
    for (char c : display) {
        const bool kept =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
        name += kept ? c : '_';
    }
    return name;
}

// Only the low 16 bits of state are kept, and percent loses its high 16 bits in the shift. For
// example, state 2 and percent 150 give 0x00960002, and state -1 fills the low half with 0xFFFF.
uint32_t PackZoomChanged(int32_t state, int32_t percent) {
    return (static_cast<uint32_t>(state) & 0xFFFFu) | (static_cast<uint32_t>(percent) << 16);
}

bool IsKnownCaptureKind(int32_t kind) {
    return kind >= 0 && kind <= 2;
}

bool IsKnownPointerType(int32_t type) {
    return type >= 0 && type <= 3;
}

bool IsKnownHighlightType(int32_t type) {
    return type >= 0 && type <= 3;
}

// All four coordinates are range-checked before anything is swapped, so a refused rectangle is
// left exactly as it came in. For example, (100, 50, 10, 80) becomes (10, 50, 100, 80).
bool NormalizeCommandRect(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) {
    if (!InRange(left) || !InRange(top) || !InRange(right) || !InRange(bottom))
        return false;
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    return true;
}

// The corners of kinds 0 and 2 are neither range-checked nor swapped; they pass through as given.
bool CheckStartParams(StartParams& params) {
    if (!IsKnownCaptureKind(params.kind))
        return false;
    if (params.kind != 1)
        return true;
    return NormalizeCommandRect(params.left, params.top, params.right, params.bottom);
}

bool CheckAreaChangeParams(AreaChangeParams& params) {
    return NormalizeCommandRect(params.left, params.top, params.right, params.bottom);
}

bool CheckSetPointerParams(const SetPointerParams& params) {
    return IsKnownPointerType(params.pointerType) && IsKnownHighlightType(params.highlightType) &&
           params.path.size() <= MaxPointerPathLength;
}

std::array<uint8_t, StartBlockSize> EncodeStart(const StartParams& params) {
    // The {} initialiser zero-fills the array, so the padding bytes after Kind go out as zero.
    std::array<uint8_t, StartBlockSize> block{};
    Put<int16_t>(block.data(), StartOffset::Kind, params.kind);
    Put<uint32_t>(block.data(), StartOffset::Window, params.window);
    Put<int32_t>(block.data(), StartOffset::Left, params.left);
    Put<int32_t>(block.data(), StartOffset::Top, params.top);
    Put<int32_t>(block.data(), StartOffset::Right, params.right);
    Put<int32_t>(block.data(), StartOffset::Bottom, params.bottom);
    return block;
}

std::array<uint8_t, SwitchtoMonitorBlockSize> EncodeSwitchtoMonitor(const SwitchtoMonitorParams& params) {
    std::array<uint8_t, SwitchtoMonitorBlockSize> block{};
    Put<uint32_t>(block.data(), SwitchtoMonitorOffset::Source, params.source);
    Put<uint32_t>(block.data(), SwitchtoMonitorOffset::Viewer, params.viewer);
    return block;
}

std::array<uint8_t, AreaChangeBlockSize> EncodeAreaChange(const AreaChangeParams& params) {
    std::array<uint8_t, AreaChangeBlockSize> block{};
    Put<int32_t>(block.data(), AreaChangeOffset::Left, params.left);
    Put<int32_t>(block.data(), AreaChangeOffset::Top, params.top);
    Put<int32_t>(block.data(), AreaChangeOffset::Right, params.right);
    Put<int32_t>(block.data(), AreaChangeOffset::Bottom, params.bottom);
    return block;
}

// The length is checked before anything is written. A 255-unit path fills units 0 to 254, and unit
// 255 (bytes 522-523) stays zero as its terminator, right at the end of the field.
std::optional<std::array<uint8_t, SetPointerBlockSize>> EncodeSetPointer(const SetPointerParams& params) {
    if (params.path.size() > MaxPointerPathLength)
        return std::nullopt;
    std::array<uint8_t, SetPointerBlockSize> block{};
    Put<int16_t>(block.data(), SetPointerOffset::PointerType, params.pointerType);
    Put<int32_t>(block.data(), SetPointerOffset::PointerSize, params.pointerSize);
    Put<int32_t>(block.data(), SetPointerOffset::PointerOpacity, params.pointerOpacity);
    // The path and its terminator; the rest of the field stays zero.
    for (qsizetype i = 0; i < params.path.size(); ++i)
        Put<uint16_t>(block.data(), SetPointerOffset::Path + 2 * std::size_t(i), params.path.at(i).unicode());
    Put<int16_t>(block.data(), SetPointerOffset::HighlightType, params.highlightType);
    Put<int32_t>(block.data(), SetPointerOffset::HighlightSize, params.highlightSize);
    Put<int32_t>(block.data(), SetPointerOffset::HighlightOpacity, params.highlightOpacity);
    Put<uint32_t>(block.data(), SetPointerOffset::HighlightColour, params.highlightColour);
    return block;
}

// Null data and any size other than exactly 24 are refused. Because CheckStartParams may swap
// corners, the returned rectangle for kind 1 can differ from the raw bytes.
std::optional<StartParams> DecodeStart(const uint8_t* data, std::size_t size) {
    if (!data || size != StartBlockSize)
        return std::nullopt;
    StartParams params;
    params.kind = Get<int16_t>(data, StartOffset::Kind);
    params.window = Get<uint32_t>(data, StartOffset::Window);
    params.left = Get<int32_t>(data, StartOffset::Left);
    params.top = Get<int32_t>(data, StartOffset::Top);
    params.right = Get<int32_t>(data, StartOffset::Right);
    params.bottom = Get<int32_t>(data, StartOffset::Bottom);
    if (!CheckStartParams(params))
        return std::nullopt;
    return params;
}

// Only the size is checked here; the two 32-bit values come back exactly as read.
std::optional<SwitchtoMonitorParams> DecodeSwitchtoMonitor(const uint8_t* data, std::size_t size) {
    if (!data || size != SwitchtoMonitorBlockSize)
        return std::nullopt;
    return SwitchtoMonitorParams{Get<uint32_t>(data, SwitchtoMonitorOffset::Source),
                                 Get<uint32_t>(data, SwitchtoMonitorOffset::Viewer)};
}

std::optional<AreaChangeParams> DecodeAreaChange(const uint8_t* data, std::size_t size) {
    if (!data || size != AreaChangeBlockSize)
        return std::nullopt;
    AreaChangeParams params{Get<int32_t>(data, AreaChangeOffset::Left), Get<int32_t>(data, AreaChangeOffset::Top),
                            Get<int32_t>(data, AreaChangeOffset::Right), Get<int32_t>(data, AreaChangeOffset::Bottom)};
    // The normalisation happens on the local copy, so the returned rectangle always has left <=
    // right and top <= bottom.
    if (!CheckAreaChangeParams(params))
        return std::nullopt;
    return params;
}

std::optional<SetPointerParams> DecodeSetPointer(const uint8_t* data, std::size_t size) {
    if (!data || size != SetPointerBlockSize)
        return std::nullopt;
    SetPointerParams params;
    params.pointerType = Get<int16_t>(data, SetPointerOffset::PointerType);
    params.pointerSize = Get<int32_t>(data, SetPointerOffset::PointerSize);
    params.pointerOpacity = Get<int32_t>(data, SetPointerOffset::PointerOpacity);
    // Up to the terminator, never past the field: a field without a terminator is a damaged record.
    std::size_t length = 0;
    while (length < PathFieldUnits && Get<uint16_t>(data, SetPointerOffset::Path + 2 * length) != 0)
        ++length;
    // For example, 256 nonzero units leave length at 256 and the record is refused, while a zero
    // in unit 0 gives an empty path, which means no picture.
    if (length == PathFieldUnits)
        return std::nullopt;
    // Each UTF-16 unit is copied as it stands, with no conversion or validation of the text.
    params.path.resize(qsizetype(length));
    for (std::size_t i = 0; i < length; ++i)
        params.path[qsizetype(i)] = QChar(Get<uint16_t>(data, SetPointerOffset::Path + 2 * i));
    params.highlightType = Get<int16_t>(data, SetPointerOffset::HighlightType);
    params.highlightSize = Get<int32_t>(data, SetPointerOffset::HighlightSize);
    params.highlightOpacity = Get<int32_t>(data, SetPointerOffset::HighlightOpacity);
    params.highlightColour = Get<uint32_t>(data, SetPointerOffset::HighlightColour);
    // Only the two types and the path length are checked; the sizes, opacities and colour pass
    // through as read.
    if (!CheckSetPointerParams(params))
        return std::nullopt;
    return params;
}

std::unique_ptr<CFileMapping> WriteStartBlock(const StartParams& params) {
    return WriteBlock(StartBlockName, EncodeStart(params));
}

std::unique_ptr<CFileMapping> WriteSwitchtoMonitorBlock(const SwitchtoMonitorParams& params) {
    return WriteBlock(SwitchtoMonitorBlockName, EncodeSwitchtoMonitor(params));
}

std::unique_ptr<CFileMapping> WriteAreaChangeBlock(const AreaChangeParams& params) {
    return WriteBlock(AreaChangeBlockName, EncodeAreaChange(params));
}

std::unique_ptr<CFileMapping> WriteSetPointerBlock(const SetPointerParams& params) {
    // A path that is too long gives null before any block is created or opened.
    const auto bytes = EncodeSetPointer(params);
    return bytes ? WriteBlock(SetPointerBlockName, *bytes) : nullptr;
}

// These read functions only open a block that already exists: when the block is missing or
// refused, or its record is unsound, nothing is returned and no block is created.
std::optional<StartParams> ReadStartBlock() {
    return ReadAndDecode(StartBlockName, StartBlockSize, &DecodeStart);
}

std::optional<SwitchtoMonitorParams> ReadSwitchtoMonitorBlock() {
    return ReadAndDecode(SwitchtoMonitorBlockName, SwitchtoMonitorBlockSize, &DecodeSwitchtoMonitor);
}

std::optional<AreaChangeParams> ReadAreaChangeBlock() {
    return ReadAndDecode(AreaChangeBlockName, AreaChangeBlockSize, &DecodeAreaChange);
}

std::optional<SetPointerParams> ReadSetPointerBlock() {
    return ReadAndDecode(SetPointerBlockName, SetPointerBlockSize, &DecodeSetPointer);
}

} // namespace ViewerChannel
