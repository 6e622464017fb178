/*
 * Implements the base property record. Its archive form is the id alone, and property access by
 * number always fails here. Saving goes to the shared object-file helper; loading gets the file
 * bytes from the helper and reads them into the record through an archive and Serialize.
 */
#include "annotation/shapes/CFOBaseProperties.h"

#include "annotation/shapes/FOObjectFile.h"
#include "annotation/shapes/FO_VALUE.h"
#include "platform/AtomicFile.h"

ORV_IMPLEMENT_SERIAL(CFOBaseProperties, nullptr, CFOBaseProperties::Schema)

void CFOBaseProperties::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        ar << m_nId;
    } else {
        // The id is read into a local first, so that when the read throws, m_nId keeps its old
        // value.
        int32_t id = 0;
        ar >> id;
        m_nId = id;
    }
}

bool CFOBaseProperties::SetValue(int, const FO_VALUE&) {
    return false;
}

bool CFOBaseProperties::GetValue(FO_VALUE&, int) const {
    return false;
}

std::unique_ptr<CFOBaseProperties> CFOBaseProperties::Clone() const {
    return std::make_unique<CFOBaseProperties>(*this);
}

CFOBaseProperties& CFOBaseProperties::Copy(const CFOBaseProperties& other) {
    m_nId = other.m_nId;
    return *this;
}

bool CFOBaseProperties::IsEqual(const CFOBaseProperties& other) const {
    return m_nId == other.m_nId;
}

bool CFOBaseProperties::SaveToFile(const QString& path) {
    return FOSaveObjectFile(*this, path);
}

bool CFOBaseProperties::LoadFromFile(const QString& path) {
    // Only ArchiveException is turned into false inside the callback; any other exception leaves
    // the lambda as it is.
    return FOLoadObjectFile(path, MaxFileSize, [this](const QByteArray& bytes) {
        try {
            platform::Archive ar(bytes);
            Serialize(ar);
        } catch (const platform::ArchiveException&) {
            return false;
        }
        return true;
    });
}

bool CFOBaseProperties::ReleaseFile(QFileDevice* pFile, bool bAbort) {
    return platform::FinishFile(pFile, bAbort);
}
