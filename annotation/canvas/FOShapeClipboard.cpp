#include "annotation/canvas/FOShapeClipboard.h"

#include "annotation/shapes/CFODrawShape.h"
#include "annotation/shapes/CFOGroupShape.h"
#include "annotation/shapes/CFOImageShape.h"
#include "platform/Archive.h"

#include <QBuffer>
#include <QImageReader>
#include <QMimeData>

using platform::Archive;
using platform::ArchiveException;

QString FOGetShapeClipFormat() {
    return QStringLiteral("Annotation Shape");
}

QByteArray FOWriteShapeRecord(const CFOCompList& list) {
    Archive ar;
    ar << int32_t(list.GetCount());
    CFOCompList::POSITION pos = list.GetHeadPosition();
    while (pos)
        ar.WriteObject(static_cast<CFODrawShape*>(list.GetNext(pos)));
    return ar.Bytes();
}

namespace {

// Takes the shapes of the list and, for each group, its members at every depth from the budget; false as soon as it
// runs out, so that the walk costs no more than the budget.
bool TakeShapesFromBudget(const CFOCompList& list, int64_t& nBudget) {
    for (CFOCompList::POSITION pos = list.GetHeadPosition(); pos;) {
        const FOIUnknown* pShape = list.GetNext(pos);
        if (--nBudget < 0)
            return false;
        if (const auto* pGroup = dynamic_cast<const CFOGroupShape*>(pShape);
            pGroup && !TakeShapesFromBudget(pGroup->GetMembers(), nBudget))
            return false;
    }
    return true;
}

} // namespace

bool FOReadShapeRecord(const QByteArray& bytes, CFOCompList& list) {
    CFOCompList read;
    try {
        Archive ar(bytes);
        int32_t n = 0;
        ar >> n;
        // Every object takes at least a class tag and a record: more than two bytes.
        if (n < 0 || n > FOClipLimit::MaxShapes || qsizetype(n) > ar.Remaining() / 2)
            return false;
        for (int32_t i = 0; i < n; ++i) {
            bool bCreated = false;
            platform::SerializableObject* pObject = ar.ReadObject(&CFODrawShape::classInfo, &bCreated);
            if (!pObject || !bCreated)
                return false; // a null or a second reference to a shape already read
            auto* pShape = static_cast<CFODrawShape*>(pObject);
            pShape->AddRef();
            read.AddTail(pShape);
            pShape->Release();
        }
    } catch (const ArchiveException&) {
        return false;
    } catch (const std::exception&) {
        return false;
    }
    // A group brings its members with it: the cap holds for every shape a paste adds, not only the top ones.
    int64_t nBudget = FOClipLimit::MaxShapes;
    if (!TakeShapesFromBudget(read, nBudget))
        return false;
    list.AddTailList(read);
    return true;
}

QImage FOPictureFromMimeData(const QMimeData* pData, const QSize& fit) {
    if (!pData)
        return {};
    const QStringList formats = pData->formats();
    for (const QString& format : formats) {
        if (!format.startsWith(QLatin1String("image/")))
            continue;
        const QByteArray bytes = pData->data(format);
        if (bytes.isEmpty() || bytes.size() > FOClipLimit::MaxPictureBytes)
            continue;
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        const QSize size = reader.size();
        if (!size.isValid() || size.width() > CFOImageShape::MaxPictureSide ||
            size.height() > CFOImageShape::MaxPictureSide ||
            qint64(size.width()) * size.height() > FOClipLimit::MaxPicturePixels)
            continue;
        // Larger than the canvas: decoded straight to the canvas's size where the format can, scaled after where not.
        QSize scaled;
        if (fit.isValid() && !fit.isEmpty() && (size.width() > fit.width() || size.height() > fit.height())) {
            scaled = size.scaled(fit, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
            reader.setScaledSize(scaled);
        }
        QImage image;
        if (!reader.read(&image) || image.width() > CFOImageShape::MaxPictureSide ||
            image.height() > CFOImageShape::MaxPictureSide ||
            qint64(image.width()) * image.height() > FOClipLimit::MaxPicturePixels)
            continue;
        if (scaled.isValid() && image.size() != scaled)
            image = image.scaled(scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return image;
    }
    return {};
}

bool FOIsPastable(const QMimeData* pData) {
    if (!pData)
        return false;
    if (pData->hasFormat(FOGetShapeClipFormat()) || pData->hasText())
        return true;
    const QStringList formats = pData->formats();
    for (const QString& format : formats) {
        if (format.startsWith(QLatin1String("image/")))
            return true;
    }
    return false;
}
