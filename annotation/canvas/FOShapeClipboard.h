// The clipboard data of the canvas: the private shape record "Annotation Shape" and the limits on what paste takes
// from other programs.
//
// Private record: int32 count n, then n shape objects in the archive's object encoding (class tag with schema and
// name on the first object of a class, a back-reference to the class after it), each followed by its own record.
//
// The clipboard is outside input: any X client can own it and offer data under our format's name. Reading is all or
// nothing: the count is bounded by the bytes left, every object must be a new object of a registered shape class
// (the class is checked before anything is constructed), the shapes with the groups' members at every depth are at
// most MaxShapes, and on any fault every shape made so far is released and nothing is returned. Pictures and texts from
// other programs are refused beyond the caps below.
#pragma once

#include "annotation/shapes/CFOCompList.h"

#include <QByteArray>
#include <QImage>
#include <QString>

class QMimeData;

// The private format's name, the MIME type it has on the X clipboard.
QString FOGetShapeClipFormat();

namespace FOClipLimit {
constexpr int MaxShapes = 100000;                       // shapes in one private record, groups' members included
constexpr qsizetype MaxTextLength = 1 << 20;            // characters of pasted text
constexpr qsizetype MaxPictureBytes = 64 * 1024 * 1024; // encoded bytes of a pasted picture
constexpr qint64 MaxPicturePixels = 32 * 1024 * 1024;   // pixels one paste decodes (four bytes each)
} // namespace FOClipLimit

// The private record of the list's shapes in list order.
QByteArray FOWriteShapeRecord(const CFOCompList& list);
// Appends the shapes of the record to the list (one reference each, held by the list) and returns true; false, and
// the list as it was, for a record that cannot be read whole.
bool FOReadShapeRecord(const QByteArray& bytes, CFOCompList& list);

// The first picture the data offers, decoded within the picture bounds of the image shape and MaxPicturePixels; one
// larger than fit (when fit is valid) on either side is scaled down to fit, keeping its proportions, so that what a
// paste keeps is no larger than the canvas. Null when the data offers none or none can be taken.
QImage FOPictureFromMimeData(const QMimeData* pData, const QSize& fit = QSize());
// Whether the data offers anything that paste takes: the private format, a picture or text.
bool FOIsPastable(const QMimeData* pData);
