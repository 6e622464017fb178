/*
 * Finds an export format from a path's extension, encodes the picture into bytes in that format,
 * and hands them to the platform's atomic writer. EncodePicture sends GIF through giflib with an
 * in-memory output callback and the other formats through QImageWriter on a QBuffer. An empty byte
 * array means failure at every stage, so nothing is written unless encoding produced bytes.
 */
#include "viewer/CPictureExport.h"

#include "platform/AtomicFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QStringList>

#include <gif_lib.h>

#include <vector>

QString GetFileExtension(const QString& path) {
    // Only the file name is searched, so a dot in a directory is ignored: "/a.b/pic" gives "", and
    // "shot.tar.PNG" gives "PNG".
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

ExportFormat ImageFormatFromExtension(const QString& extension) {
    // Only three letters are compared, so "jpeg" matches as "jpe", and a longer extension starting
    // with a known head, such as "pngx", matches too.
    const QString head = extension.left(3).toLower();
    if (head == QLatin1String("bmp"))
        return ExportFormat::Bmp;
    if (head == QLatin1String("gif"))
        return ExportFormat::Gif;
    if (head == QLatin1String("jpg") || head == QLatin1String("jpe") || head == QLatin1String("jfi"))
        return ExportFormat::Jpg;
    if (head == QLatin1String("png"))
        return ExportFormat::Png;
    return ExportFormat::None;
}

namespace {

// giflib's output callback appends to the QByteArray given to EGifOpen; returning the full length
// tells giflib the write succeeded.
int AppendToBuffer(GifFileType* gif, const GifByteType* data, int length) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

// Closes the encoder on every path; EGifCloseFile frees it whatever it answers.
struct GifWriter {
    GifFileType* gif = nullptr;
    ~GifWriter() {
        if (gif)
            EGifCloseFile(gif, nullptr);
    }
    bool Close() {
        // The pointer is cleared first, so the destructor does not close the encoder again.
        GifFileType* p = gif;
        gif = nullptr;
        return EGifCloseFile(p, nullptr) == GIF_OK;
    }
};

} // namespace

QByteArray EncodeGif(const QImage& picture) {
    if (picture.isNull())
        return {};
    // An exact palette when the picture has at most 256 colours, else Qt's reduction to 256.
    const QImage indexed = picture.convertToFormat(QImage::Format_RGB32)
                               .convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    if (indexed.isNull() || indexed.colorCount() < 1 || indexed.colorCount() > 256)
        return {};
    // The colour map must be a power of two in size for giflib. For example, 5 colours give 3 bits
    // and 8 entries, the last 3 black and unused; the max keeps at least 1 bit.
    const int bits = std::max(1, GifBitSize(indexed.colorCount()));
    std::vector<GifColorType> colours(size_t(1) << bits, GifColorType{0, 0, 0});
    for (int i = 0; i < indexed.colorCount(); ++i) {
        const QRgb c = indexed.color(i);
        colours[size_t(i)] = GifColorType{GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))};
    }
    ColorMapObject* map = GifMakeMapObject(int(colours.size()), colours.data());
    if (!map)
        return {};

    QByteArray bytes;
    GifWriter writer;
    int error = 0;
    writer.gif = EGifOpen(&bytes, AppendToBuffer, &error);
    bool ok = writer.gif != nullptr;
    if (ok) {
        EGifSetGifVersion(writer.gif, true);
        ok = EGifPutScreenDesc(writer.gif, indexed.width(), indexed.height(), bits, 0, map) == GIF_OK &&
             EGifPutImageDesc(writer.gif, 0, 0, indexed.width(), indexed.height(), false, nullptr) == GIF_OK;
        for (int y = 0; ok && y < indexed.height(); ++y) {
            // An Indexed8 scan line holds one palette index per byte; only the width is passed,
            // not the padded line length.
            auto* line = const_cast<GifPixelType*>(indexed.constScanLine(y));
            ok = EGifPutLine(writer.gif, line, indexed.width()) == GIF_OK;
        }
        // Close comes first, so the encoder is freed even after a failed line, and a failed close
        // also fails the encoding.
        ok = writer.Close() && ok;
    }
    GifFreeMapObject(map);
    return ok ? bytes : QByteArray();
}

QByteArray EncodePicture(const QImage& picture, ExportFormat format) {
    if (picture.isNull())
        return {};
    const char* name = nullptr;
    switch (format) {
    case ExportFormat::None:
        return {};
    case ExportFormat::Gif:
        return EncodeGif(picture);
    case ExportFormat::Bmp:
        name = "bmp";
        break;
    case ExportFormat::Jpg:
        name = "jpg";
        break;
    case ExportFormat::Png:
        name = "png";
        break;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return {};
    QImageWriter writer(&buffer, name);
    if (format == ExportFormat::Jpg)
        writer.setQuality(90);
    if (!writer.write(picture.convertToFormat(QImage::Format_RGB32)))
        return {};
    return bytes;
}

bool bSaveModeltoImage(platform::DeviceContext* pDC, const QImage& bitmap, const QString& path) {
    (void)pDC;
    const QByteArray bytes = EncodePicture(bitmap, ImageFormatFromExtension(GetFileExtension(path)));
    // An extension naming no format yields no bytes, so the file is never touched.
    return !bytes.isEmpty() && platform::WriteFileAtomically(path, bytes);
}

QString ExportDialogFilter(const QString& filterText) {
    const QStringList parts = filterText.split(QLatin1Char('|'));
    QStringList filters;
    // Names and patterns alternate, and only the names are kept, since Qt reads the pattern from a
    // name's parentheses. The empty name of the closing "||" stops the loop: "Bitmap
    // (*.bmp)|*.bmp|PNG (*.png)|*.png||" gives "Bitmap (*.bmp);;PNG (*.png)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        filters << parts[i];
    }
    return filters.join(QLatin1String(";;"));
}
