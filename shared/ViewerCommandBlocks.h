// The command channel between the controller and the viewer, as both programs see it: the registered messages, the
// command and event codes, and the four shared-memory blocks that carry the arguments of Start, SwitchtoMonitor,
// AreaChange and SetPointer.
//
// Blocks: each is a named block of exactly its size, little-endian, with no header or version; the bytes marked "not
// written" below are left as they happen to be and no reader looks at them. The sender (the controller) creates the
// block, writes the record, sends the command and frees the block only after its Send returned or timed out, so the
// record lives across the viewer's whole handling; the viewer only opens an existing block, never creates one.
//
// Reading is outside input. A block is used only when it exists, belongs to this user, is private to it and has
// exactly its size (CFileMapping::OpenExisting), and when its record is sound: a known capture kind, pointer type and
// highlight type; a rectangle that lies within the coordinates a screen can have (it is normalised first, corners
// swapped where needed); a picture path that ends with its terminator inside its field. The record is copied out of
// the shared memory before it is checked, so a sender that writes on meanwhile cannot change what was checked. Any
// fault makes the command do nothing. The D-Bus arguments of the same commands go through the same checks.
//
// The Decode functions take bytes and give the checked record or nothing; they read nothing beyond the size given and
// keep no state, so a fuzz driver can call them directly with its input.
//
// Any thread; nothing here keeps state.
#pragma once

#include "shared/CFileMapping.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The session bus: the names the viewer serves its remote control under.
namespace ViewerBus {
// The bus name the viewer owns: the ProgID without its version (a bus name element may not start with a digit).
inline constexpr char ServiceName[] = "ORVViewer.ORVVControl";
// The remote-control interface, served by each object the class factory makes (at ObjectPath/<number>).
inline constexpr char InterfaceName[] = "ORVViewer.IORVVControl";
// The class factory: the server's well-known object, whose CreateInstance makes one remote-control object per call.
inline constexpr char ObjectPath[] = "/ORVVControl";
inline constexpr char FactoryInterfaceName[] = "ORVViewer.IClassFactory";
} // namespace ViewerBus

namespace ViewerChannel {

// The registered messages: commands to the viewer's window, events to the controller's window.
inline constexpr char CommandMessage[] = "ORVVIEW_CMDMSG-46E5F037-5C31-4fbf-8265-2F0AA7A4A547";
inline constexpr char EventMessage[] = "ORVCONTROL_EVENTMSG-46E5F037-5C31-4fbf-8265-2F0AA7A4A547";
// The window classes by which each program finds the other's window.
inline constexpr char ViewerWindowClass[] = "Orvanta";
inline constexpr char ControllerWindowClass[] = "OrvantaControl";

// The first message parameter of the command message; the remote-control method's number minus 1.
enum ViewerCommandCode : uint32_t {
    CodeStart = 0,
    CodeStop = 1,
    CodePause = 2,
    CodeDraw = 3,
    CodeZoomIn = 4,
    CodeZoomOut = 5,
    CodeSwitchToMonitor = 6,
    CodeAreaChange = 7,
    CodeExit = 8,
    CodeSetPointer = 9,
    CodeReloadOptions = 10,
    CodeSetZoomFit = 11,
    CodeClearAnnotation = 12,
    CodeZoomToBetterView = 13,
};
inline constexpr uint32_t LastCommandCode = CodeZoomToBetterView;

// The first parameter of the event message. The zoom event's second parameter holds the zoom state in its low and
// the percentage in its high 16 bits; the stopped event's is 0.
enum ViewerEventCode : uint32_t { EventStopped = 14, EventZoomChanged = 15 };
uint32_t PackZoomChanged(int32_t state, int32_t percent);

// A command's result: done, or refused (S_FALSE over the remote-control interface).
enum ViewerCommandResult : int32_t { ResultOk = 0, ResultFalse = 1 };

// Block names and sizes. A block's name is scoped to the X display (BlockName), as the programs' single-instance
// locks are, and the shared-memory layer makes it private to the user: two sessions never share a block.
inline constexpr char StartBlockName[] = "ORV_SHARFILE_Start";
inline constexpr char SwitchtoMonitorBlockName[] = "ORV_SHARFILE_SwitchtoMonitor";
inline constexpr char AreaChangeBlockName[] = "ORV_SHARFILE_AreaChange";
inline constexpr char SetPointerBlockName[] = "ORV_SHARFILE_SetPointer";
inline constexpr std::size_t StartBlockSize = 24;
inline constexpr std::size_t SwitchtoMonitorBlockSize = 8;
inline constexpr std::size_t AreaChangeBlockSize = 16;
inline constexpr std::size_t SetPointerBlockSize = 540;

// The name of the block for the display of $DISPLAY: "<base>.<display>", with characters other than letters,
// digits, '.' and '-' written as '_'; the base alone without a display.
std::string BlockName(const char* base);

// Byte offsets of the fields.
namespace StartOffset {
inline constexpr std::size_t Kind = 0;   // 16-bit signed; bytes 2-3 not written
inline constexpr std::size_t Window = 4; // 32-bit
inline constexpr std::size_t Left = 8;   // 32-bit signed each, virtual-desktop coordinates
inline constexpr std::size_t Top = 12;
inline constexpr std::size_t Right = 16;
inline constexpr std::size_t Bottom = 20;
} // namespace StartOffset
namespace SwitchtoMonitorOffset {
inline constexpr std::size_t Source = 0; // 32-bit monitor handles
inline constexpr std::size_t Viewer = 4;
} // namespace SwitchtoMonitorOffset
namespace AreaChangeOffset {
inline constexpr std::size_t Left = 0;
inline constexpr std::size_t Top = 4;
inline constexpr std::size_t Right = 8;
inline constexpr std::size_t Bottom = 12;
} // namespace AreaChangeOffset
namespace SetPointerOffset {
inline constexpr std::size_t PointerType = 0;     // 16-bit signed; bytes 2-3 not written
inline constexpr std::size_t PointerSize = 4;     // 32-bit signed
inline constexpr std::size_t PointerOpacity = 8;  // 32-bit signed
inline constexpr std::size_t Path = 12;           // UTF-16LE, NUL-terminated, 256 units; after the NUL not written
inline constexpr std::size_t HighlightType = 524; // 16-bit signed; bytes 526-527 not written
inline constexpr std::size_t HighlightSize = 528;
inline constexpr std::size_t HighlightOpacity = 532;
inline constexpr std::size_t HighlightColour = 536; // COLORREF 0x00BBGGRR
} // namespace SetPointerOffset
// The path field: 256 UTF-16 units, so a path of at most 255 units and its terminator.
inline constexpr std::size_t PathFieldUnits = 256;
inline constexpr qsizetype MaxPointerPathLength = PathFieldUnits - 1;

// The range of coordinates a rectangle of a command may have: what an X screen can hold.
inline constexpr int32_t MinCoordinate = -32768;
inline constexpr int32_t MaxCoordinate = 32767;

struct StartParams {
    int16_t kind = 0; // 0 full screen, 1 area, 2 application window
    uint32_t window = 0;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const StartParams&) const = default;
};
struct SwitchtoMonitorParams {
    uint32_t source = 0;
    uint32_t viewer = 0;
    bool operator==(const SwitchtoMonitorParams&) const = default;
};
struct AreaChangeParams {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const AreaChangeParams&) const = default;
};
struct SetPointerParams {
    int16_t pointerType = 0; // 0 hidden, 1 actual cursor, 2 highlight, 3 picture
    int32_t pointerSize = 0;
    int32_t pointerOpacity = 0;
    QString path;              // empty: no picture
    int16_t highlightType = 0; // 0 circle, 1 ellipse, 2 square, 3 rectangle
    int32_t highlightSize = 0;
    int32_t highlightOpacity = 0;
    uint32_t highlightColour = 0;
    bool operator==(const SetPointerParams&) const = default;
};

// The checks the records and the D-Bus arguments share.
bool IsKnownCaptureKind(int32_t kind);
bool IsKnownPointerType(int32_t type);
bool IsKnownHighlightType(int32_t type);
// Swaps the corners where needed; false when a coordinate lies outside [MinCoordinate, MaxCoordinate].
bool NormalizeCommandRect(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom);
// The rectangle is checked only for the kinds that use it (an area start; full screen and application ignore it).
bool CheckStartParams(StartParams& params);
bool CheckAreaChangeParams(AreaChangeParams& params);
// Known types and a path of at most MaxPointerPathLength units.
bool CheckSetPointerParams(const SetPointerParams& params);

// The record's bytes; nothing for a SetPointer record whose path does not fit its field (it is refused, never cut).
std::array<uint8_t, StartBlockSize> EncodeStart(const StartParams& params);
std::array<uint8_t, SwitchtoMonitorBlockSize> EncodeSwitchtoMonitor(const SwitchtoMonitorParams& params);
std::array<uint8_t, AreaChangeBlockSize> EncodeAreaChange(const AreaChangeParams& params);
std::optional<std::array<uint8_t, SetPointerBlockSize>> EncodeSetPointer(const SetPointerParams& params);

// The checked record from bytes; nothing when the size is not the block's or the record is not sound (see above).
std::optional<StartParams> DecodeStart(const uint8_t* data, std::size_t size);
std::optional<SwitchtoMonitorParams> DecodeSwitchtoMonitor(const uint8_t* data, std::size_t size);
std::optional<AreaChangeParams> DecodeAreaChange(const uint8_t* data, std::size_t size);
std::optional<SetPointerParams> DecodeSetPointer(const uint8_t* data, std::size_t size);

// The sender's side: creates (or opens, when this user's private block of that name and size is left over) the
// block and writes the record; the block lives as long as the returned object, which the sender keeps until its Send
// returned or timed out. Null when the block could not be had or the record cannot be written.
std::unique_ptr<CFileMapping> WriteStartBlock(const StartParams& params);
std::unique_ptr<CFileMapping> WriteSwitchtoMonitorBlock(const SwitchtoMonitorParams& params);
std::unique_ptr<CFileMapping> WriteAreaChangeBlock(const AreaChangeParams& params);
std::unique_ptr<CFileMapping> WriteSetPointerBlock(const SetPointerParams& params);

// The viewer's side: the checked record of the existing block; nothing when the block is missing, refused (another
// owner, other access bits, another size) or its record is not sound.
std::optional<StartParams> ReadStartBlock();
std::optional<SwitchtoMonitorParams> ReadSwitchtoMonitorBlock();
std::optional<AreaChangeParams> ReadAreaChangeBlock();
std::optional<SetPointerParams> ReadSetPointerBlock();

} // namespace ViewerChannel
