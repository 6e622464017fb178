/*
 * Reads and writes the options record as a flat run of fields and manages its file.
 * SerializeFields carries every field in file order in both directions and gates the later groups
 * on the stored schema. Serialize and LoadFields wrap it with frame-rate clamping and the
 * fall-back to defaults. Load and Save apply them to the whole file held in memory, and Load works
 * on a copy that starts out equal to this record.
 */
#include "shared/COptions.h"

#include "platform/AtomicFile.h"

#include <QFile>
#include <QThread>

ORV_IMPLEMENT_SERIAL(COptions, nullptr, COptions::Schema)

namespace {

void SerializeRect(platform::Archive& ar, platform::Rect& r) {
    if (ar.IsStoring())
        ar << r.left << r.top << r.right << r.bottom;
    else
        ar >> r.left >> r.top >> r.right >> r.bottom;
}

// One int32 field in either direction (COLORREF values travel as their 32 bits).
template <class T> void SerializeInt(platform::Archive& ar, T& v) {
    static_assert(sizeof(T) == 4);
    if (ar.IsStoring())
        ar << v;
    else
        ar >> v;
}

template <class... T> void SerializeInts(platform::Archive& ar, T&... v) { (SerializeInt(ar, v), ...); }

void SerializeString(platform::Archive& ar, QString& s) {
    if (ar.IsStoring())
        ar << s;
    else
        ar >> s;
}

}  // namespace

COptions::COptions() : m_nFramesPerSecond(DefaultFramesPerSecond(QThread::idealThreadCount())) {
    m_hkStartPause.Set(1, 1, 0, 1, 0x39, 0, 0);
    m_hkStop.Set(1, 1, 0, 1, 0x30, 0, 0);
    m_mapNotices.SetAt(0, 1);
}

// Example: 8 processors give 15, 3 give 6, and 1, or a count of 0 or below, gives 5.
int32_t COptions::DefaultFramesPerSecond(int processors) {
    if (processors >= 4)
        return 15;
    if (processors >= 2)
        return 6;
    return 5;
}

// Assigning a freshly built record resets every field, and the frame rate is worked out again from
// the current processor count.
void COptions::SetDefaults() {
    *this = COptions();
}

void COptions::ClampFramesPerSecond() {
    if (m_nFramesPerSecond > MaxFramesPerSecond)
        m_nFramesPerSecond = MaxFramesPerSecond;
    else if (m_nFramesPerSecond < MinFramesPerSecond)
        m_nFramesPerSecond = MinFramesPerSecond;
}

void COptions::SerializeFields(platform::Archive& ar) {
    // Storing always writes CurrentSchema, whatever number was loaded. Loading reads the file's
    // own number, and the local copy below keeps it for the gates.
    if (ar.IsStoring())
        m_nSchema = CurrentSchema;
    SerializeInt(ar, m_nSchema);
    const int32_t schema = m_nSchema;

    SerializeRect(ar, m_rcMainWindow);
    SerializeInts(ar, m_bAutoHide, m_nReserved32, m_nBarEdge, m_bCheckNewVersion, m_nCloseAction, m_nSkin);
    SerializeString(ar, m_strSkipVersion);
    // The hot keys are stored directly, without a class tag; the archive then reports no object schema, so they
    // read all their fields.
    m_hkStartPause.Serialize(ar);
    m_hkStop.Serialize(ar);
    m_mapNotices.Serialize(ar);
    SerializeInts(ar, m_bCaptureLayered, m_bShowMainWindow, m_bBarHover);
    SerializeString(ar, m_strPointerFile);
    SerializeInts(ar, m_nPointerSize, m_nPointerOpacity, m_nHighlightType, m_nHighlightSize, m_nHighlightHeight,
                  m_nHighlightOpacity, m_crHighlight, m_nTextSize);
    SerializeString(ar, m_strFontName);
    SerializeInts(ar, m_bDigitalInk, m_nReserved216, m_bSmallToolCursor, m_crDrawing, m_nLineWidth, m_nReserved232,
                  m_nArrowType, m_nBrushKind, m_nDashStyle, m_bDrawOverShapes);
    SerializeRect(ar, m_rcViewerFrame);
    SerializeInts(ar, m_nReserved268, m_nReserved272, m_nFramesPerSecond, m_crViewBackground);
    // Example: a file with schema 3 reads the share-prompt and child-window groups but stops
    // before m_nZoomState and m_rcCaptureArea, which keep their values.
    if (schema > 1)
        SerializeInts(ar, m_bSharePromptDone, m_nExitsSincePrompt, m_nSharePrompts);
    if (schema > 2)
        SerializeInts(ar, m_bIncludeChildWindows, m_nMarkerStyle);
    if (schema > 3)
        SerializeInt(ar, m_nZoomState);
    if (schema > 4)
        SerializeRect(ar, m_rcCaptureArea);

    // After loading, the record counts as current, so the next save writes every group.
    m_nSchema = CurrentSchema;
}

void COptions::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        SerializeFields(ar);
        // Clamping runs only after the fields are written, so it changes just the value in memory.
        ClampFramesPerSecond();
    } else {
        LoadFields(ar);
    }
}

bool COptions::LoadFields(platform::Archive& ar) {
    bool bSound = true;
    try {
        SerializeFields(ar);
    } catch (const platform::ArchiveException&) {
        // Any archive error, a truncated file included, discards everything read so far, not only
        // the field that failed.
        SetDefaults();
        bSound = false;
    }
    // Runs on both paths: a stored rate of 100 becomes 50 and 1 becomes 4.
    ClampFramesPerSecond();
    return bSound;
}

void COptions::KeepDamagedFile(const QString& path) {
    // The newest damaged file is the one kept; the defaults are written over the name at the next save.
    const QString kept = path + QLatin1String(".damaged");
    // QFile::rename does not replace an existing file, so the older damaged copy is removed first.
    QFile::remove(kept);
    QFile::rename(path, kept);
}

QString COptions::FilePath(const QString& folder) {
    if (folder.isEmpty())
        return QString();
    // Example: "/data" and "/data/" both give "/data/AppOption.data".
    return folder.endsWith(u'/') ? folder + QLatin1String(FileName) : folder + u'/' + QLatin1String(FileName);
}

void COptions::Load(const QString& folder) {
    const QString path = FilePath(folder);
    if (path.isEmpty())
        return;
    const platform::BoundedFile file = platform::ReadFileBounded(path, MaxFileSize);
    // An oversized file is never parsed: the record takes the defaults and the file is moved aside
    // like a damaged one.
    if (file.status == platform::BoundedFile::TooLarge) {
        SetDefaults();
        ClampFramesPerSecond();
        KeepDamagedFile(path);
        return;
    }
    // A missing or unreadable file leaves the record exactly as it was.
    if (!file.ok())
        return;

    // Fields that an older file does not hold keep this record's values; a damaged file turns the copy into the
    // defaults (Serialize), which this record then takes over as well.
    COptions loaded;
    loaded = *this;
    platform::Archive ar(file.bytes);
    if (!loaded.LoadFields(ar))
        KeepDamagedFile(path);
    *this = loaded;
}

bool COptions::Save(const QString& folder) {
    const QString path = FilePath(folder);
    if (path.isEmpty())
        return false;
    platform::Archive ar;
    try {
        Serialize(ar);
    } catch (const platform::ArchiveException&) {
        // Nothing is written when serialising fails, so the old file stays.
        return false;
    }
    // The result is false when the atomic write fails, and the old file then remains.
    return platform::WriteFileAtomically(path, ar.Bytes());
}

void COptions::UnregisterHotKeys() {
    // Each hot key is released under the same id it is registered with.
    m_hkStartPause.Unregister(HotKeyStartPause);
    m_hkStop.Unregister(HotKeyStop);
}
