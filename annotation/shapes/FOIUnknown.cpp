/*
 * Implements the shape family's root: a hand-kept reference count and the round trip of one object
 * through a file of its own. The object-file helpers do the file work, and this class supplies the
 * Serialize calls on the bytes.
 */
#include "annotation/shapes/FOIUnknown.h"

#include "annotation/shapes/FOObjectFile.h"
#include "annotation/shapes/FOWaitCursor.h"
#include "platform/AtomicFile.h"

#include <exception>
#include <memory>

ORV_IMPLEMENT_SERIAL(FOIUnknown, nullptr, FOIUnknown::Schema)

int FOIUnknown::AddRef() {
    return ++m_nRefCount;
}

int FOIUnknown::Release() {
    // The count is set to zero before delete, so the destructor sees no references left.
    if (m_nRefCount == 1) {
        m_nRefCount = 0;
        delete this;
        return 0;
    }
    return --m_nRefCount;
}

void FOIUnknown::Serialize(platform::Archive&) {}

QFileDevice* FOIUnknown::OpenMirrorFile(const QString& path, QIODevice::OpenMode mode) {
    return FOOpenMirrorFile(path, mode);
}

bool FOIUnknown::SaveToFile(const QString& path) {
    return FOSaveObjectFile(*this, path, true);
}

bool FOIUnknown::LoadFromFile(const QString& path) {
    return FOLoadObjectFile(path, MaxFileSize, [this](const QByteArray& bytes) {
        FOWaitCursor wait;
        try {
            // The record is read into a fresh object of this class first: a damaged file fails there, and this
            // object is only read into once the same bytes have been read whole.
            const platform::RuntimeClass* cls = GetRuntimeClass();
            // A class without a factory skips the trial read and is read into directly.
            if (cls->create) {
                std::unique_ptr<platform::SerializableObject> trial(cls->create());
                // A factory that yields some other class fails the load instead of reading into
                // it.
                if (!trial || trial->GetRuntimeClass() != cls)
                    return false;
                platform::Archive trialAr(bytes);
                trial->Serialize(trialAr);
            }
            platform::Archive ar(bytes);
            Serialize(ar);
        } catch (const platform::ArchiveException&) {
            return false;
        } catch (const std::exception&) {
            return false;
        }
        return true;
    });
}

bool FOIUnknown::ReleaseFile(QFileDevice* pFile, bool bAbort) {
    return platform::FinishFile(pFile, bAbort);
}

platform::Archive& operator>>(platform::Archive& ar, FOIUnknown*& pObject) {
    pObject = ar.ReadObjectAs<FOIUnknown>();
    return ar;
}
