/*
 * Archives an object to bytes and writes them atomically, reads a size-bounded file back through a
 * caller's reader, and opens the model's record file, writing through a save file.
 */
#include "annotation/shapes/FOObjectFile.h"

#include "annotation/shapes/FOWaitCursor.h"
#include "platform/Archive.h"
#include "platform/AtomicFile.h"

#include <QFile>
#include <QSaveFile>

#include <exception>

bool FOSaveObjectFile(platform::SerializableObject& object, const QString& path, bool bAnyException) {
    FOWaitCursor wait;
    platform::Archive ar;
    try {
        // The whole object is archived in memory before the file is touched, so a refused object
        // leaves the old file as it was.
        object.Serialize(ar);
    } catch (const platform::ArchiveException&) {
        return false;
    } catch (const std::exception&) {
        if (!bAnyException)
            throw;
        return false;
    }
    return platform::WriteFileAtomically(path, ar.Bytes());
}

bool FOLoadObjectFile(const QString& path, qint64 nMaxSize, const std::function<bool(const QByteArray&)>& read) {
    const platform::BoundedFile file = platform::ReadFileBounded(path, nMaxSize);
    if (!file.ok())
        return false;
    // An empty file succeeds without calling read.
    return file.bytes.isEmpty() || read(file.bytes);
}

QFileDevice* FOOpenMirrorFile(const QString& path, QIODevice::OpenMode mode) {
    QFileDevice* file = nullptr;
    if (mode & QIODevice::WriteOnly)
        file = new QSaveFile(path);
    else
        file = new QFile(path);
    if (!file->open(mode)) {
        // The device is freed here, so a null return leaves the caller owning nothing.
        delete file;
        return nullptr;
    }
    return file;
}
