#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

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
    // What the file holds and one byte more, which tells a file that grew after the size check; such a file is read
    // on in steps that double, up to one byte past the cap. Never a buffer of the cap's size for a small file: the
    // caps are far above what the files usually hold.
    const qint64 limit = maxBytes + 1;
    QByteArray bytes;
    qint64 want = std::min(info.size() + 1, limit);
    for (;;) {
        const qsizetype have = bytes.size();
        bytes.resize(qsizetype(want));
        const qint64 got = file.read(bytes.data() + have, want - have);
        if (got < 0 || file.error() != QFileDevice::NoError)
            return result;
        bytes.resize(have + qsizetype(got));
        if (bytes.size() < want || want == limit)
            break;
        want = std::min(want * 2, limit);
    }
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
