#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace platform {

BoundedFile ReadFileBounded(const QString& path, qint64 maxBytes) {
    BoundedFile result;
    const QFileInfo info(path);
    if (!info.exists()) {
        result.status = BoundedFile::Missing;
        return result;
    }
    if (!info.isFile()) {
        result.status = BoundedFile::NotAFile;
        return result;
    }
    if (info.size() > maxBytes) {
        result.status = BoundedFile::TooLarge;
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    // One byte more than the cap tells a file that grew after the size check.
    QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return result;
    if (bytes.size() > maxBytes) {
        result.status = BoundedFile::TooLarge;
        return result;
    }
    result.status = BoundedFile::Ok;
    result.bytes = std::move(bytes);
    return result;
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes) {
    auto* file = new QSaveFile(path);
    if (!file->open(QIODevice::WriteOnly)) {
        delete file;
        return false;
    }
    const bool written = file->write(bytes) == bytes.size();
    return FinishFile(file, !written);
}

bool FinishFile(QFileDevice* file, bool abort) {
    if (!file)
        return false;
    bool ok = !abort;
    if (auto* saveFile = qobject_cast<QSaveFile*>(file)) {
        if (ok && !saveFile->flush())
            ok = false;
        if (ok)
            ok = saveFile->commit();
        else
            saveFile->cancelWriting();
    } else {
        if (ok && file->isWritable() && !file->flush())
            ok = false;
        file->close();
    }
    delete file;
    return ok;
}

} // namespace platform
