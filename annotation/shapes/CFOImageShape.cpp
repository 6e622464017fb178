/*
 * Holds a picture in a rectangle shape and draws it stretched over the box. The picture is bounded
 * to MaxPictureSide on each side on every way in (SetBitmap, LoadPicture and the record read), and
 * the header size is checked before any pixel is decoded. The transparent colour is burned into an
 * ARGB32 copy when the picture is taken, and the record carries that picture as PNG bytes after
 * the rectangle's record.
 */
#include "annotation/shapes/CFOImageShape.h"

#include "annotation/shapes/CFOCompProperties.h"
#include "annotation/shapes/FOPropertyIds.h"
#include "platform/AtomicFile.h"
#include "platform/DeviceContext.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

using platform::ArchiveException;
using platform::Rect;

ORV_IMPLEMENT_SERIAL(CFOImageShape, &CFORectShape::classInfo, FOIUnknown::Schema)

namespace {

// Picture files are read whole up to this size; a larger file is refused unread.
constexpr qint64 MaxPictureFileBytes = 256LL * 1024 * 1024;

// An invalid size fails as well, so a picture whose reader cannot tell its size is refused.
bool FitsBounds(const QSize& size) {
    return size.isValid() && size.width() <= CFOImageShape::MaxPictureSide &&
           size.height() <= CFOImageShape::MaxPictureSide;
}

// The picture decoded from bytes, its size checked before any pixel is decoded; null when it is not a picture or
// too large.
QImage DecodeBounded(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    // reader.size() comes from the header, so an oversized picture is refused before its pixels
    // are allocated. The decoded size is checked again below, as it may differ from the header's.
    if (!FitsBounds(reader.size()))
        return {};
    QImage image;
    if (!reader.read(&image) || !FitsBounds(image.size()))
        return {};
    return image;
}

// The picture with every pixel of the colour made transparent (ARGB32, so that the record keeps it exactly).
QImage WithTransparentColor(const QImage& source, uint32_t crTransparent) {
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    if (crTransparent != CFOImageShape::NoTransparentColor) {
        // A colour reference keeps red in the low byte and blue in the third, so the bytes are
        // reordered into QRgb. Alpha is forced opaque on both sides of the comparison, so a pixel
        // matches by its colour alone.
        const QRgb key = qRgb(crTransparent & 0xFF, (crTransparent >> 8) & 0xFF, (crTransparent >> 16) & 0xFF);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if ((line[x] | 0xFF000000u) == key)
                    line[x] = 0;
            }
        }
    }
    return image;
}

} // namespace

CFOImageShape::CFOImageShape() {
    SetStyleInt(FOProp::ShapeType, KitType);
    // Without properties the defaults stay as they are.
    if (CFOCompProperties* pProps = GetCompProperties()) {
        pProps->ResetBrush();
        pProps->ResetPen();
        pProps->SetNoLine(true);
        pProps->SetBrushType(0);
    }
}

CFOImageShape::CFOImageShape(const CFOImageShape& source) : CFOImageShape() {
    Copy(source);
    m_picture = source.m_picture;
    m_transparent = source.m_transparent;
}

CFOImageShape::~CFOImageShape() = default;

void CFOImageShape::Serialize(platform::Archive& ar) {
    CFORectShape::Serialize(ar);
    if (ar.IsStoring()) {
        QByteArray bytes;
        if (!m_picture.isNull()) {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter writer(&buffer, "png");
            // A failed encode writes length 0, which reads back as no picture.
            if (!writer.write(m_picture))
                bytes.clear();
        }
        ar << uint32_t(bytes.size());
        ar.Write(bytes.constData(), bytes.size());
        ar << m_transparent;
        return;
    }
    uint32_t nBytes = 0;
    ar >> nBytes;
    // The length is checked against the bytes left before anything is allocated, so a corrupt
    // length cannot demand a huge buffer.
    if (qsizetype(nBytes) > ar.Remaining())
        throw ArchiveException(ArchiveException::BadLength);
    QImage picture;
    if (nBytes > 0) {
        QByteArray bytes(qsizetype(nBytes), Qt::Uninitialized);
        ar.Read(bytes.data(), bytes.size());
        picture = DecodeBounded(bytes);
        // Bytes that are not a bounded picture fail the whole read rather than leaving an empty
        // shape.
        if (picture.isNull())
            throw ArchiveException(ArchiveException::BadLength);
    }
    uint32_t crTransparent = 0;
    ar >> crTransparent;
    // The members are assigned only after every read has succeeded, so a throw leaves the old
    // picture and colour in place.
    m_picture = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_ARGB32);
    m_transparent = crTransparent;
}

CFODrawShape* CFOImageShape::Clone() const {
    return new CFOImageShape(*this);
}

bool CFOImageShape::SetBitmap(const QImage& bitmap, platform::COLORREF crTransparent) {
    if (bitmap.isNull() || !FitsBounds(bitmap.size()))
        return false;
    m_picture = WithTransparentColor(bitmap, crTransparent);
    m_transparent = crTransparent;
    // The box keeps its top-left corner, taken as the minimum of each pair so that a flipped box
    // still anchors there; e.g. box (100,50,20,10) with a 30×40 picture becomes (20,10,50,50).
    const Rect box = GetBoundRect();
    const int left = std::min(box.left, box.right);
    const int top = std::min(box.top, box.bottom);
    FitToRect(
        Rect(left, top, platform::detail::Add(left, bitmap.width()), platform::detail::Add(top, bitmap.height())));
    UpdateArea();
    return true;
}

bool CFOImageShape::LoadPicture(const QString& strFile, platform::COLORREF crTransparent) {
    const platform::BoundedFile file = platform::ReadFileBounded(strFile, MaxPictureFileBytes);
    if (!file.ok())
        return false;
    const QImage picture = DecodeBounded(file.bytes);
    return !picture.isNull() && SetBitmap(picture, crTransparent);
}

void CFOImageShape::DrawBody(platform::DeviceContext* pDC) {
    QPainter* pPainter = pDC ? pDC->Painter() : nullptr;
    if (!pPainter || m_picture.isNull())
        return;
    Rect r = GetPointsBoundRect();
    // Converted to device units and normalized before the emptiness check, so a mirrored mapping
    // does not hide the picture.
    pDC->LPtoDP(&r);
    r.NormalizeRect();
    if (r.IsRectEmpty())
        return;
    // SourceOver blends the transparent pixels with what lies below; save and restore give the
    // painter back its mode for later drawing.
    pPainter->save();
    pPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    pPainter->drawImage(r.ToQRect(), m_picture);
    pPainter->restore();
}
