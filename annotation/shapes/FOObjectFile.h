// Writing one archived object alone to a file and reading such a file back: the SaveToFile and LoadFromFile of the
// shapes' base (FOIUnknown) and of the property records (CFOBaseProperties); and the file that the model writes its
// record to.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>

class QFileDevice;

namespace platform {
class SerializableObject;
}

// Opens the file for the mode, owned by the caller until platform::FinishFile (or a ReleaseFile) deletes it: writing
// goes to a temporary file that replaces the target only when it is committed; reading opens the file itself. Null
// when it cannot be opened.
QFileDevice* FOOpenMirrorFile(const QString& path, QIODevice::OpenMode mode);

// Archives the object alone and writes the bytes in place of the file only when everything was written (a failed
// save keeps the old file). False when the archive refused the object (an ArchiveException; with bAnyException also
// any standard exception while archiving) or the file could not be written. Shows the wait cursor while it writes.
bool FOSaveObjectFile(platform::SerializableObject& object, const QString& path, bool bAnyException = false);

// Reads the file whole when it holds at most nMaxSize bytes: false when it is missing, larger or unreadable; true,
// reading nothing, when it is empty; else what read answers for its bytes.
bool FOLoadObjectFile(const QString& path, qint64 nMaxSize, const std::function<bool(const QByteArray&)>& read);
