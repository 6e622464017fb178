// The version record the model keeps and writes first in its record: int32 7, then the IEEE single 0.02
// (bits 0x3CA3D70A), eight bytes, no header.
#pragma once

#include <cstdint>

namespace platform {
class Archive;
}

class FOVERSION {
public:
    static constexpr int32_t CurrentVersion = 7;
    static constexpr float CurrentSubVersion = 0.02f;

    FOVERSION() = default;
    FOVERSION(const FOVERSION&) = default;
    FOVERSION& operator=(const FOVERSION&) = default;
    virtual ~FOVERSION() = default;

    // Stores or loads the two fields. Loading changes the members only when both fields were read; a short record
    // throws platform::ArchiveException (EndOfFile) and leaves them as they were.
    virtual void Serialize(platform::Archive& ar);
    virtual FOVERSION& Copy(const FOVERSION& other);

    int32_t m_nVersion = CurrentVersion;
    float m_fSubVersion = CurrentSubVersion;
};
