// Writing the annotated page to a picture file, in the format that the file name's extension names.
//
// Formats by the first three letters of the extension, without regard to case: bmp, gif, jpg (also jpe, jfi, so
// .jpeg too) and png; any other extension names no format and nothing is written. GIF is written through giflib (the
// picture reduced to at most 256 colours, exactly when it has no more); the others through Qt's image writers.
//
// The file is written atomically through the platform's writer: the bytes go to a temporary file renamed over the
// target only when all of them reached it, so a failed export never leaves a half-written or emptied file. Every
// step reports its failure: the caller tells the presenter, never calls a failed write success.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace platform {
class DeviceContext;
}

enum class ExportFormat { None, Bmp, Gif, Jpg, Png };

// The text after the last '.' of the path's file name; empty when it has none.
QString GetFileExtension(const QString& path);
// The format an extension names (see above); None for anything else.
ExportFormat ImageFormatFromExtension(const QString& extension);
// The picture encoded in the format; empty when it cannot be encoded.
QByteArray EncodePicture(const QImage& picture, ExportFormat format);
// GIF encoding through giflib; empty on failure.
QByteArray EncodeGif(const QImage& picture);
// Encodes the bitmap by the path's extension and writes it atomically; true only when the file was written whole.
// The context is not used.
bool bSaveModeltoImage(platform::DeviceContext* pDC, const QImage& bitmap, const QString& path);
// The export dialog's filter: the language's "Name (*.ext)|*.ext|...||" list in Qt's "Name (*.ext);;..." form.
QString ExportDialogFilter(const QString& filterText);
