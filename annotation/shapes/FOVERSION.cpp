/*
 * Writes the version record as an int32 then a float, and reads it back through locals so a short
 * record changes nothing.
 */
#include "annotation/shapes/FOVERSION.h"

#include "platform/Archive.h"

void FOVERSION::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        ar << m_nVersion << m_fSubVersion;
        return;
    }
    int32_t version = 0;
    float subVersion = 0.0f;
    ar >> version >> subVersion;
    m_nVersion = version;
    m_fSubVersion = subVersion;
}

// Plain member assignment, so both fields come over together.
FOVERSION& FOVERSION::Copy(const FOVERSION& other) {
    *this = other;
    return *this;
}
