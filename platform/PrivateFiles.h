// Files of this user only: folders created with mode 0700 and files appended to with mode 0600, never through a
// symbolic link at the last path component.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Creates the folder and any missing parents with mode 0700; true when the folder exists afterwards. Folders that
// exist already are left as they are.
bool MakePrivateFolder(const QString& path);

// Appends the bytes with one write() on a file opened O_APPEND|O_CREAT|O_NOFOLLOW, mode 0600, so that lines of
// several processes appending to one file never mix inside a line. False when the file does not open or the write
// is short.
bool AppendToPrivateFile(const QString& path, const QByteArray& bytes);

} // namespace platform
