// The model's record (version, canvas settings, default font, property objects, shapes, page setup), its deep copy,
// and its file.
//
// A model record is outside input: documents are files, and the canvas's clipboard carries shape records read through
// the same object reader. Loading therefore reads the whole record into a fresh model of the same class first: every
// count is bounded by the bytes left, objects are only of registered classes of the expected base, values go through
// the setters' range rules, and the printer blocks are size-checked byte blobs. Only a record read to its end is taken
// over; a damaged one throws the archive's exception and leaves this model exactly as it was.
#include "annotation/model/CFODataModel.h"

#include "annotation/model/CFOFormProperties.h"
#include "annotation/shapes/CFOBaseProperties.h"
#include "annotation/shapes/FOObjectFile.h"
#include "annotation/shapes/FOPropertyIds.h"
#include "annotation/shapes/FOWaitCursor.h"
#include "platform/AtomicFile.h"

#include <QFileDevice>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

using platform::Archive;
using platform::ArchiveException;
using platform::Point;
using platform::Rect;

namespace {
// The largest model file that is read.
constexpr qint64 kMaxModelFileSize = 256 * 1024 * 1024;

void Fail(ArchiveException::Cause cause) {
    throw ArchiveException(cause);
}

// A count stored as a 32-bit integer, each element taking at least nMinBytes of what is left.
int32_t ReadBoundedCount(Archive& ar, qsizetype nMinBytes) {
    int32_t n = 0;
    ar >> n;
    if (n < 0 || qsizetype(n) > ar.Remaining() / nMinBytes)
        Fail(ArchiveException::BadLength);
    return n;
}

void WriteRect(Archive& ar, const Rect& r) {
    ar << int32_t(r.left) << int32_t(r.top) << int32_t(r.right) << int32_t(r.bottom);
}

Rect ReadRect(Archive& ar) {
    int32_t l = 0, t = 0, r = 0, b = 0;
    ar >> l >> t >> r >> b;
    return Rect(l, t, r, b);
}

void WriteBlob(Archive& ar, const std::vector<uint8_t>& blob) {
    if (!blob.empty())
        ar.Write(blob.data(), qsizetype(blob.size()));
}

std::vector<uint8_t> ReadBlob(Archive& ar, uint32_t nSize) {
    if (qsizetype(nSize) > ar.Remaining())
        Fail(ArchiveException::EndOfFile);
    std::vector<uint8_t> blob(nSize);
    if (nSize)
        ar.Read(blob.data(), qsizetype(nSize));
    return blob;
}

// The two sizes a settings block is stored with: its own size and driver-extra fields when they describe the block
// exactly, else the whole block as settings without driver data (split over the two 16-bit sizes when it is longer
// than one can say).
bool DevModeSizes(const std::vector<uint8_t>& devMode, uint16_t& s, uint16_t& e) {
    s = e = 0;
    if (devMode.empty())
        return true;
    uint16_t size = 0, extra = 0;
    if (FOBlobReadU16(devMode, FODevMode::OffsetSize, size) &&
        FOBlobReadU16(devMode, FODevMode::OffsetDriverExtra, extra) && size != 0 &&
        size_t(size) + extra == devMode.size()) {
        s = size, e = extra;
        return true;
    }
    if (devMode.size() > 2 * size_t(UINT16_MAX))
        return false;
    s = uint16_t(std::min<size_t>(devMode.size(), UINT16_MAX));
    e = uint16_t(devMode.size() - s);
    return true;
}
} // namespace

// ---- The record ----

void CFODataModel::Serialize(Archive& ar) {
    if (ar.IsStoring()) {
        StoreRecord(ar);
        return;
    }
    // A fresh model of this class reads the record; its own property objects are the defaults for those the record
    // lacks.
    std::unique_ptr<CFODataModel> pLoaded;
    if (const platform::RuntimeClass* cls = GetRuntimeClass(); cls && cls->create) {
        std::unique_ptr<platform::SerializableObject> pObject(cls->create());
        if (auto* pModel = dynamic_cast<CFODataModel*>(pObject.get())) {
            pObject.release();
            pLoaded.reset(pModel);
        }
    }
    if (!pLoaded)
        pLoaded = std::make_unique<CFODataModel>();
    pLoaded->ReadRecordIntoFresh(ar);
    TakeLoadedRecord(*pLoaded);
}

void CFODataModel::StoreRecord(Archive& ar) {
    RecordLinkPortNames(m_shapes);
    // Room for the whole record at once: a shape takes a few hundred bytes (its fields, its style record and its
    // ports' on average) and eight a point.
    constexpr qsizetype kShapeBytes = 640;
    qsizetype nEstimate = 4096;
    for (CFOCompList::POSITION pos = m_shapes.GetHeadPosition(); pos;)
        nEstimate += kShapeBytes + 8 * qsizetype(m_shapes.GetNext(pos)->GetPointCount());
    ar.Reserve(nEstimate);
    m_version.Serialize(ar);
    ar << m_nOptionA << m_bCanvasFont;
    for (const QString& text : m_strTexts)
        ar << text;
    ar << m_nFormMode << m_bFormFrame;
    WriteRect(ar, m_rcForm);
    ar << m_nPagesAcross << m_nPagesDown;
    ar << m_strFontFace << m_nFontPointSize << uint32_t(m_crFont) << m_nFontHeight << m_nFontWeight << m_bFontItalic
       << m_bFontUnderline << m_bFontStrikeOut;
    ar << m_bTabOrderMarks << m_bPageCountMode << m_bPageShadow;

    ar << int32_t(m_properties.size());
    for (const auto& pProps : m_properties)
        ar.WriteObject(pProps.get());
    ar << int32_t(m_shapes.GetCount());
    CFOCompList::POSITION pos = m_shapes.GetHeadPosition();
    while (pos)
        ar.WriteObject(m_shapes.GetNext(pos));
    SerializePageSetup(ar);
}

void CFODataModel::ReadRecordIntoFresh(Archive& ar) {
    m_version.Serialize(ar);
    ar >> m_nOptionA >> m_bCanvasFont;
    for (QString& text : m_strTexts)
        ar >> text;
    ar >> m_nFormMode >> m_bFormFrame;

    // The model's own property objects are put aside: they are the defaults for the ids the record lacks.
    std::vector<std::unique_ptr<CFOBaseProperties>> defaults = std::move(m_properties);
    m_properties.clear();

    // A canvas corner past the coordinate bound is refused. Corners within it may still lie up to twice the bound
    // apart: SetFormRect holds the size to the bound, as the page-count setters hold the counts, so that the record
    // this model stores again reads back.
    const Rect rcForm = ReadRect(ar);
    if (!platform::IsRectInRange(rcForm))
        Fail(ArchiveException::Generic);
    SetFormRect(rcForm);
    int32_t nAcross = 1, nDown = 1;
    ar >> nAcross >> nDown;
    SetPagesAcross(nAcross);
    SetPagesDown(nDown);
    QString strFace;
    int32_t nPoints = 0, nHeight = 0, nWeight = 0;
    uint32_t crFont = 0;
    ar >> strFace >> nPoints >> crFont >> nHeight >> nWeight >> m_bFontItalic >> m_bFontUnderline >> m_bFontStrikeOut;
    m_strFontFace = strFace;
    if (nPoints >= 2)
        m_nFontPointSize = nPoints;
    m_crFont = crFont;
    m_nFontHeight = nHeight;
    if (nWeight >= 0 && nWeight <= 1000)
        m_nFontWeight = nWeight;
    ar >> m_bTabOrderMarks >> m_bPageCountMode >> m_bPageShadow;

    // Property objects: one per id. A later object with an id already read, or one of the wrong kind, is kept aside
    // (the archive may still refer to it) and dropped at the end.
    std::vector<std::unique_ptr<CFOBaseProperties>> duplicates;
    const int32_t n = ReadBoundedCount(ar, 2);
    for (int32_t i = 0; i < n; ++i) {
        bool bCreated = false;
        platform::SerializableObject* pObject = ar.ReadObject(&CFOBaseProperties::classInfo, &bCreated);
        if (!pObject || !bCreated)
            Fail(ArchiveException::BadClass); // a back-reference is owned elsewhere
        std::unique_ptr<CFOBaseProperties> pProps(static_cast<CFOBaseProperties*>(pObject));
        // An object with the id of one of the model's own kinds must be of that kind (a plain record with the
        // canvas id would leave the model without canvas properties).
        const auto wrongKind = [&] {
            for (const auto& pDefault : defaults) {
                if (pDefault && pDefault->GetId() == pProps->GetId() && !pProps->IsKindOf(pDefault->GetRuntimeClass()))
                    return true;
            }
            return false;
        };
        if (FindProperties(pProps->GetId()) || wrongKind())
            duplicates.push_back(std::move(pProps));
        else
            m_properties.push_back(std::move(pProps));
    }
    for (auto& pDefault : defaults) {
        if (pDefault && !FindProperties(pDefault->GetId()))
            m_properties.push_back(std::move(pDefault));
    }

    // Shapes, bottom first; each one new (a shape is listed once).
    const int32_t m = ReadBoundedCount(ar, 2);
    for (int32_t i = 0; i < m; ++i) {
        bool bCreated = false;
        platform::SerializableObject* pObject = ar.ReadObject(&CFODrawShape::classInfo, &bCreated);
        if (!pObject || !bCreated)
            Fail(ArchiveException::BadClass);
        auto* pShape = static_cast<CFODrawShape*>(pObject);
        pShape->AddRef();
        pShape->SetModel(this);
        m_shapes.AddTail(pShape);
        pShape->Release();
        // Areas and position are brought up to the geometry once, when the model takes the record over.
    }
    SerializePageSetup(ar);
    // Duplicates go only now, and the archive forgets them: a later record in the same archive (the next page of a
    // document) could otherwise refer back to a destroyed object.
    for (const auto& pDuplicate : duplicates)
        ar.ForgetLoadedObject(pDuplicate.get());
    duplicates.clear();
}

void CFODataModel::CopyRecordFields(const CFODataModel& source) {
    m_version = source.m_version;
    m_nOptionA = source.m_nOptionA;
    m_bCanvasFont = source.m_bCanvasFont;
    for (int i = 0; i < 6; ++i)
        m_strTexts[i] = source.m_strTexts[i];
    m_nFormMode = source.m_nFormMode;
    m_bFormFrame = source.m_bFormFrame;
    m_rcForm = source.m_rcForm;
    ReleaseFont();
    m_strFontFace = source.m_strFontFace;
    m_nFontPointSize = source.m_nFontPointSize;
    m_crFont = source.m_crFont;
    m_nFontHeight = source.m_nFontHeight;
    m_nFontWeight = source.m_nFontWeight;
    m_bFontItalic = source.m_bFontItalic;
    m_bFontUnderline = source.m_bFontUnderline;
    m_bFontStrikeOut = source.m_bFontStrikeOut;
    m_bTabOrderMarks = source.m_bTabOrderMarks;
    m_bPageCountMode = source.m_bPageCountMode;
    m_bPageShadow = source.m_bPageShadow;
}

void CFODataModel::TakeLoadedRecord(CFODataModel& loaded) {
    CopyRecordFields(loaded);
    m_nPagesAcross = loaded.m_nPagesAcross;
    m_nPagesDown = loaded.m_nPagesDown;
    m_properties = std::move(loaded.m_properties);
    loaded.m_properties.clear();

    // The loaded shapes follow this model's own, numbered in file order after the largest tab number.
    while (!loaded.m_shapes.IsEmpty()) {
        auto* pShape = static_cast<CFODrawShape*>(loaded.m_shapes.GetHead());
        pShape->AddRef();
        loaded.m_shapes.RemoveAt(loaded.m_shapes.GetHeadPosition());
        pShape->SetModel(this);
        pShape->UpdateArea();
        AppendNumbered(pShape);
        pShape->Release();
    }
    m_pageSetup = std::move(loaded.m_pageSetup);
    m_rcPage = loaded.m_rcPage;
    FixupLinks(m_shapes);
}

void CFODataModel::SerializePageSetup(Archive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_pageSetup.devNames.size());
        WriteBlob(ar, m_pageSetup.devNames);
        uint16_t s = 0, e = 0;
        if (!DevModeSizes(m_pageSetup.devMode, s, e))
            s = e = 0; // a block no record can describe is left out
        ar << s << e;
        if (s != 0)
            WriteBlob(ar, m_pageSetup.devMode);
        ar << uint32_t(m_pageSetup.flags);
        ar << int32_t(m_pageSetup.paperSize.x) << int32_t(m_pageSetup.paperSize.y);
        WriteRect(ar, m_pageSetup.minMargins);
        WriteRect(ar, m_pageSetup.margins);
        return;
    }

    // Read whole before anything changes. Both blobs are kept exactly as stored (size-checked, never reinterpreted
    // here); every later read of a field inside them is bounds-checked.
    FOPageSetup setup = m_pageSetup;
    int32_t k = 0;
    ar >> k;
    if (k < 0 || uint32_t(k) > kMaxPrinterBlock)
        Fail(ArchiveException::BadLength);
    setup.devNames = ReadBlob(ar, uint32_t(k));
    uint16_t s = 0, e = 0;
    ar >> s >> e;
    setup.devMode = s != 0 ? ReadBlob(ar, uint32_t(s) + e) : std::vector<uint8_t>();
    uint32_t flags = 0;
    ar >> flags;
    int32_t px = 0, py = 0;
    ar >> px >> py;
    const Rect minMargins = ReadRect(ar);
    const Rect margins = ReadRect(ar);
    setup.flags = flags;
    setup.paperSize = Point(px, py);
    setup.minMargins = minMargins;
    setup.margins = margins;
    m_pageSetup = std::move(setup);
    m_rcPage = ComputePageRect();
}

// ---- Copy ----

CFODataModel* CFODataModel::Clone() const {
    auto pCopy = std::make_unique<CFODataModel>();
    pCopy->CopyFrom(*this);
    return pCopy.release();
}

void CFODataModel::CopyFrom(const CFODataModel& source) {
    // The source's link shapes note their end-port names, by which the copies connect to the copied ports.
    const_cast<CFODataModel&>(source).RecordLinkPortNames(const_cast<CFODataModel&>(source).m_shapes);

    CopyRecordFields(source);
    // A copy takes the switches as the source reports them, and the settings that are not part of the record.
    m_nFormMode = source.IsFormMode() ? 1 : 0;
    m_bFormFrame = source.IsFormFrame() ? 1 : 0;
    m_bTabOrderMarks = source.IsTabOrderMarks() ? 1 : 0;
    m_bPageCountMode = source.IsPageCountMode() ? 1 : 0;
    m_rcForm = source.GetFormRect();
    m_bCaptionNumbering = source.m_bCaptionNumbering;
    m_bNameNumbering = source.m_bNameNumbering;
    m_bKeepInside = source.m_bKeepInside;

    // Whole pages of this model's page; a page without width or height counts as one page.
    const auto pages = [](int32_t canvas, int32_t page) {
        if (page < 1)
            return 1;
        const double d = std::trunc(double(canvas) / double(page));
        return d < 1.0 ? 1 : (d > INT32_MAX ? INT32_MAX : int(d));
    };
    SetPagesAcross(pages(m_rcForm.Width(), m_rcPage.Width()));
    SetPagesDown(pages(m_rcForm.Height(), m_rcPage.Height()));

    // Copies of the property objects, each put at the head (so they end up in reverse order).
    RemoveAllProperties();
    for (const auto& pProps : source.m_properties)
        m_properties.insert(m_properties.begin(), pProps->Clone());

    CFOCompList::POSITION pos = source.m_shapes.GetHeadPosition();
    while (pos) {
        auto* pSource = static_cast<CFODrawShape*>(source.m_shapes.GetNext(pos));
        if (!pSource)
            continue;
        CFODrawShape* pClone = pSource->Clone();
        if (!pClone)
            continue;
        pClone->AddRef();
        pClone->SetModel(this);
        pClone->UpdateArea();
        AppendNumbered(pClone);
        pClone->Release();
    }

    m_pageSetup = source.m_pageSetup;
    FixupLinks(m_shapes);
    m_bModified = 0;
}

// ---- Files ----

QFileDevice* CFODataModel::OpenFile(const QString& strFileName, QIODevice::OpenMode mode) {
    return FOOpenMirrorFile(strFileName, mode);
}

bool CFODataModel::ReleaseFile(QFileDevice* pFile, bool bAbort) {
    return platform::FinishFile(pFile, bAbort);
}

bool CFODataModel::SaveToFile(const QString& strFileName) {
    QFileDevice* pFile = OpenFile(strFileName, QIODevice::WriteOnly);
    if (!pFile)
        return false;
    m_strFilePath = strFileName;
    Archive ar;
    bool bStored = false;
    try {
        FOWaitCursor wait;
        Serialize(ar);
        bStored = true;
    } catch (const ArchiveException&) {
    } catch (const std::exception&) {
    }
    if (!bStored) {
        ReleaseFile(pFile, true);
        return false;
    }
    // The target is replaced only when everything was written.
    const bool bWritten = pFile->write(ar.Bytes()) == ar.Bytes().size();
    return ReleaseFile(pFile, !bWritten) && bWritten;
}

bool CFODataModel::LoadFromFile(const QString& strFileName) {
    const platform::BoundedFile file = platform::ReadFileBounded(strFileName, kMaxModelFileSize);
    if (!file.ok())
        return false;
    if (file.bytes.isEmpty()) {
        m_strFilePath = strFileName;
        return true;
    }
    FOWaitCursor wait;
    try {
        Archive ar(file.bytes);
        Serialize(ar);
    } catch (const ArchiveException&) {
        return false;
    } catch (const std::exception&) {
        return false;
    }
    m_strFilePath = strFileName;
    return true;
}
