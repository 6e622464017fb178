/*
 * Compares two property values by the one member the receiver's tag names, and copies a value
 * member by member, tag included.
 */
#include "annotation/shapes/FO_VALUE.h"

bool FO_VALUE::IsEqual(const FO_VALUE& other) const {
    switch (m_nType) {
    case FOValueKind::Bool:
        return m_bValue == other.m_bValue;
    case FOValueKind::String:
        return m_strValue == other.m_strValue;
    case FOValueKind::Int:
        return m_nValue == other.m_nValue;
    case FOValueKind::Float:
        return m_fValue == other.m_fValue;
    case FOValueKind::Double:
        return m_dValue == other.m_dValue;
    case FOValueKind::DWord:
        return m_dwValue == other.m_dwValue;
    // Comparing calls Value() on both sides, so a value whose time was never read reads the clock
    // here; two default values are equal only when both reads give the same second.
    case FOValueKind::DateTime:
        return m_dtValue == other.m_dtValue;
    case FOValueKind::Color:
        return m_crValue == other.m_crValue;
    default:
        return false;
    }
}

FO_VALUE& FO_VALUE::Copy(const FO_VALUE& other) {
    *this = other;
    return *this;
}
