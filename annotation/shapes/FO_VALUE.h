// One property value of any of eight kinds. The tag (m_nType) names the member that holds the value; all members
// exist at once and a reader that knows the kind of a property number reads its member directly. Property changes
// travel from the view to the model in this form, and the property-change actions keep two of them for undo.
#pragma once

#include "annotation/shapes/FODateTime.h"
#include "annotation/shapes/FOPropertyIds.h"
#include "platform/Geometry.h"

#include <QString>

#include <cstdint>

// The date-time member of a value. A value made without a date stands for the current local time (whole seconds),
// which is read from the clock only when the member is first read: values of the other kinds, made on every property
// read, never ask the system for the time. Copies of a value whose time was not read yet read their own.
class FOValueDateTime {
public:
    FOValueDateTime() = default;
    FOValueDateTime(const FODateTime& dt) : m_dt(dt), m_bRead(true) {}

    const FODateTime& Value() const {
        if (!m_bRead) {
            m_dt = FODateTime::GetCurrentTime();
            m_bRead = true;
        }
        return m_dt;
    }
    operator FODateTime() const { return Value(); }
    QDateTime ToDateTime() const { return Value().ToDateTime(); }
    bool operator==(const FOValueDateTime& other) const { return Value() == other.Value(); }
    bool operator==(const FODateTime& other) const { return Value() == other; }

private:
    mutable FODateTime m_dt;
    mutable bool m_bRead = false;
};

class FO_VALUE {
public:
    // Tag 0 (BOOL) with m_bValue TRUE; every other member empty or 0, the date-time the current local time (read
    // from the clock when the member is first read). Makes no system call and allocates nothing.
    FO_VALUE() = default;
    FO_VALUE(const FO_VALUE& other) = default;
    FO_VALUE& operator=(const FO_VALUE& other) = default;
    virtual ~FO_VALUE() = default;

    // Equal under the receiver's tag: the member the receiver's tag names is compared, the other value's tag is not
    // looked at. Floats and doubles compare as numbers (NaN equals nothing, -0 equals 0). A tag outside 0..7 is
    // unequal to everything, the value itself included.
    virtual bool IsEqual(const FO_VALUE& other) const;
    // Every member from the other value, the tag included.
    virtual FO_VALUE& Copy(const FO_VALUE& other);

    int32_t m_bValue = 1;
    QString m_strValue;
    int32_t m_nValue = 0;
    float m_fValue = 0.0f;
    double m_dValue = 0.0;
    uint32_t m_dwValue = 0;
    FOValueDateTime m_dtValue;
    platform::COLORREF m_crValue = 0;
    int32_t m_nType = FOValueKind::Bool;
};
