// The reference-counted root of the shape family. Several owners share a shape: the model's shape list, the canvas's
// selection and clipboard lists and every undoable action that names it hold one reference each (AddRef when they
// take it, Release when they drop it), and the Release that takes the count from 1 to 0 deletes the object. An object
// that was never added anywhere has count 0 and is deleted directly by its creator.
//
// Every class of the family can also write itself alone to a file and read itself back (its Serialize record and
// nothing else). Such files are outside input: the file is read whole up to MaxFileSize, and the record is read
// first into a fresh object of the same class, so a damaged file fails cleanly and leaves the object as it was.
// Saving goes through a temporary file that replaces the target only when everything was written.
#pragma once

#include "platform/Archive.h"

#include <QIODevice>
#include <QString>

#include <cstdint>

class QFileDevice;

class FOIUnknown : public platform::SerializableObject {
    ORV_DECLARE_SERIAL(FOIUnknown)

public:
    static constexpr uint32_t Schema = platform::RuntimeClass::VersionableSchema | 3;
    // A single-object file larger than this is not read.
    static constexpr qint64 MaxFileSize = 64 * 1024 * 1024;

    FOIUnknown() = default;
    // A copy is a new object: it starts with no references.
    FOIUnknown(const FOIUnknown&) : SerializableObject() {}
    // Assignment keeps the target's own reference count.
    FOIUnknown& operator=(const FOIUnknown&) { return *this; }
    ~FOIUnknown() override = default;

    // Adds one reference; returns the new count.
    int AddRef();
    // Drops one reference; returns the new count. The object is deleted when the count was 1 (returning 0); a count
    // that was already 0 goes to -1 and nothing is deleted.
    int Release();
    int GetRefCount() const { return m_nRefCount; }
    // How many indexed lists (the models' shape lists, CFOCompList::KeepIndex) hold the object now; those lists keep
    // the count. A copy starts at 0; assignment keeps the target's.
    int GetIndexedListings() const { return m_nIndexedListings; }

    // Writes and reads nothing here.
    void Serialize(platform::Archive& ar) override;

    // Writes the object's record alone to the file. False when the file cannot be written; an earlier file of the
    // name is then left as it was. Shows the wait cursor while it works.
    virtual bool SaveToFile(const QString& path);
    // Reads the object's record from a file written by SaveToFile. An empty file succeeds and changes nothing. A
    // missing, oversized or damaged file (ends early, holds values the record refuses) yields false with the object
    // unchanged.
    virtual bool LoadFromFile(const QString& path);
    // Finishes a file opened by OpenMirrorFile and deletes the file object: a file being written is committed, or
    // discarded when bAbort is set (the target then stays as it was). False when the file was aborted or the commit
    // failed, so that a save can report a lost write.
    virtual bool ReleaseFile(QFileDevice* pFile, bool bAbort);

protected:
    // Opens the file for the given mode: writing goes to a temporary file that replaces the target when it is
    // committed (ReleaseFile); reading opens the file itself. Null when it cannot be opened.
    static QFileDevice* OpenMirrorFile(const QString& path, QIODevice::OpenMode mode);

private:
    friend class CFOCompList;

    int32_t m_nRefCount = 0;
    int32_t m_nIndexedListings = 0;
};

// Reads one archived object that must be a FOIUnknown or derived from it (any other class fails with BadClass). A new
// object belongs to the caller, who takes its first reference; a back-reference names an object read earlier in the
// same archive, which its first reader owns.
platform::Archive& operator>>(platform::Archive& ar, FOIUnknown*& pObject);
