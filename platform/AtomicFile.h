// Writing files so that a failed write never replaces the old file: the bytes go to a temporary file that is renamed
// over the target only when every byte reached it. Reading a file whole, bounded: every reader of files that come
// from outside reads through ReadFileBounded.
//
// QSaveFile::commit() flushes its write buffer but does not look at the result of that flush, so a disk that fills up
// part-way would still have the short file renamed over the old one: both helpers flush and check before committing.
#pragma once

#include <QByteArray>
#include <QString>

class QFileDevice;

namespace platform {

struct BoundedFile {
    enum Status {
        Ok,
        Missing,  // nothing at the path (or a link to nothing)
        NotAFile, // a folder, a device, a pipe ...: never opened
        TooLarge, // more than the cap, also when the file grew while it was read
        Failed,   // could not be opened or read
    };
    Status status = Failed;
    // All the file's bytes with Ok; empty otherwise.
    QByteArray bytes;

    bool ok() const { return status == Ok; }
};

// Reads the regular file at path whole when it holds at most maxBytes bytes: all or nothing.
BoundedFile ReadFileBounded(const QString& path, qint64 maxBytes);

// Writes the bytes to the file at path; false when anything failed, and then the old file is as it was.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes);

// Ends work on a file and deletes the device: a QSaveFile is committed when abort is false and all its data was
// flushed, else cancelled; any other file is closed. True when the file was written (or closed) completely; false for
// a null device, an abort or a failed write.
bool FinishFile(QFileDevice* file, bool abort);

} // namespace platform
