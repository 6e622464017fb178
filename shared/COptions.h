// The options record of both programs and its file "AppOption.data" in the data folder.
//
// File: the record's fields in a fixed order, little-endian, no header and nothing after the last field; the record
// writes its own version first (always CurrentSchema) and a reader takes the later groups of fields only when the
// stored version has them, so a file of an older version leaves those fields as they were.
//
// Load and Save work on the whole file at once. Load reads it (a file over MaxFileSize counts as damaged) and
// deserialises into a copy of the record, which replaces this one when done: a damaged file gives all defaults and is
// kept as "AppOption.data.damaged" beside it (replacing an older one), so that nothing of it is lost; an older
// version keeps the later fields' values, a missing or unreadable file changes nothing. Save serialises to
// bytes and writes them through a temporary file renamed over the old one, so a failed save keeps the old file and
// the values in memory.
//
// UI thread only.
#pragma once

#include "platform/Archive.h"
#include "platform/Geometry.h"
#include "shared/CHotKey.h"
#include "shared/CNoticeMap.h"

#include <QString>

#include <cstdint>

class COptions : public platform::SerializableObject {
    ORV_DECLARE_SERIAL(COptions)
public:
    static constexpr uint32_t Schema = platform::RuntimeClass::VersionableSchema | 1;
    static constexpr int32_t CurrentSchema = 5;
    static constexpr const char* FileName = "AppOption.data";
    static constexpr qsizetype MaxFileSize = 1024 * 1024;

    // Hot-key ids.
    static constexpr int HotKeyStartPause = 1;
    static constexpr int HotKeyStop = 2;

    static constexpr int32_t MinFramesPerSecond = 4;
    static constexpr int32_t MaxFramesPerSecond = 50;

    // Every field at its default.
    COptions();
    // Assignment copies every value; the hot keys keep their own registration state (see CHotKey).
    COptions& operator=(const COptions&) = default;

    void SetDefaults();
    // The default frame rate for a computer with that many processors: 15 from 4 up, 6 for 2 or 3, else 5.
    static int32_t DefaultFramesPerSecond(int processors);
    // The file of the record in that folder (with or without a trailing '/'); empty for an empty folder text.
    static QString FilePath(const QString& folder);

    void Load(const QString& folder);
    // True when the file was written completely.
    bool Save(const QString& folder);

    // Loading: a damaged record (an archive error) sets every field to its default. Storing: archive errors pass to
    // the caller and the values stay. Either way the frame rate is then clamped to its range.
    void Serialize(platform::Archive& ar) override;

    void UnregisterHotKeys();

    // In declaration order; the file order differs only for m_nBarEdge (after m_nReserved32 in the file) and
    // m_nPointerOpacity (after m_nPointerSize).
    int32_t m_nSchema = CurrentSchema;
    platform::Rect m_rcMainWindow;
    int32_t m_bAutoHide = 1; // the desk bar's docking flag: the bar takes part in docking
    int32_t m_nBarEdge = 1; // 0 left, 1 top, 2 right, 3 bottom; -1 not docked, -2 floating
    int32_t m_nReserved32 = 0;
    int32_t m_bCheckNewVersion = 1;
    int32_t m_nCloseAction = 2; // 2 ask, 1 exit, 0 hide
    int32_t m_nSkin = 0;        // menu command of the skin, 34203-34207; anything else is the plain look
    QString m_strSkipVersion;
    CHotKey m_hkStartPause;
    CHotKey m_hkStop;
    CNoticeMap m_mapNotices;  // notice id -> flag
    int32_t m_bCaptureLayered = 0;
    int32_t m_bShowMainWindow = 1;
    int32_t m_bBarHover = 1;
    QString m_strPointerFile;
    int32_t m_nPointerOpacity = 75;
    int32_t m_nPointerSize = 64;
    int32_t m_nHighlightType = 0;
    int32_t m_nHighlightSize = 96;
    int32_t m_nHighlightHeight = 96;
    int32_t m_nHighlightOpacity = 25;
    platform::COLORREF m_crHighlight = platform::MakeRGB(255, 0, 0);
    int32_t m_nTextSize = 28;
    QString m_strFontName;
    int32_t m_bDigitalInk = 1;
    int32_t m_nReserved216 = 1;
    int32_t m_bSmallToolCursor = 0;
    platform::COLORREF m_crDrawing = platform::MakeRGB(255, 0, 0);
    int32_t m_nLineWidth = 3;
    int32_t m_nReserved232 = 40;
    int32_t m_nArrowType = 0;
    int32_t m_nBrushKind = 1;
    int32_t m_nDashStyle = 0;
    int32_t m_bDrawOverShapes = 1;
    platform::Rect m_rcViewerFrame;
    int32_t m_nReserved268 = 1;
    int32_t m_nReserved272 = 1;
    int32_t m_nFramesPerSecond;
    platform::COLORREF m_crViewBackground = platform::MakeRGB(0, 0, 0);
    int32_t m_bSharePromptDone = 0;
    int32_t m_nExitsSincePrompt = 0;
    int32_t m_nSharePrompts = 0;
    int32_t m_bIncludeChildWindows = 1;
    int32_t m_nMarkerStyle = 0;
    int32_t m_nZoomState = 0;
    platform::Rect m_rcCaptureArea;

    // Notices shown once (COptionsNotices.cpp): non-zero when the notice may be shown now, which counts it as shown
    // in this run; a stored flag of 0 or below never allows it.
    int32_t ShouldShowNotice(int32_t nNoticeId);
    // Forbids the notice for good (saved with the next Save).
    void SuppressNotice(int32_t nNoticeId);

private:
    void SerializeFields(platform::Archive& ar);
    // Serialize's loading: false when the record was damaged (every field then has its default).
    bool LoadFields(platform::Archive& ar);
    static void KeepDamagedFile(const QString& path);
    void ClampFramesPerSecond();
};
