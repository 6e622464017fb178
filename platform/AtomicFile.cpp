#include "platform/AtomicFile.h"

#include <QSaveFile>

namespace platform {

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
