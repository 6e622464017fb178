// One property value of any of eight kinds. The tag (m_nType) names the member that holds the value; all members
// exist at once and a reader that knows the kind of a property number reads its member directly. Property changes
// travel from the view to the model in this form, and the property-change actions keep two of them for undo.
#pragma once

#include "annotation/shapes/FODateTime.h"
#include "annotation/shapes/FOPropertyIds.h"
#include "platform/Geometry.h"

#include <QString>

#include <cstdint>

class FO_VALUE {
public:
    // Tag 0 (BOOL) with m_bValue TRUE; every other member empty or 0, the date-time the current local time.
    FO_VALUE();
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
    FODateTime m_dtValue;
    platform::COLORREF m_crValue = 0;
    int32_t m_nType = FOValueKind::Bool;
};
