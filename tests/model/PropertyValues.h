// Small makers of property values for the record tests.
#pragma once

#include "annotation/shapes/FO_VALUE.h"

#include <QString>

inline FO_VALUE IntValue(int v) {
    FO_VALUE value;
    value.m_nType = FOValueKind::Int;
    value.m_nValue = v;
    return value;
}

inline FO_VALUE BoolValue(int v) {
    FO_VALUE value;
    value.m_nType = FOValueKind::Bool;
    value.m_bValue = v;
    return value;
}

inline FO_VALUE ColorValue(platform::COLORREF c) {
    FO_VALUE value;
    value.m_nType = FOValueKind::Color;
    value.m_crValue = c;
    return value;
}

inline FO_VALUE StringValue(const QString& s) {
    FO_VALUE value;
    value.m_nType = FOValueKind::String;
    value.m_strValue = s;
    return value;
}

// The same number in every member, so that a setter finds it whatever kind it reads.
inline FO_VALUE AnyValue(int v) {
    FO_VALUE value;
    value.m_nType = FOValueKind::Int;
    value.m_nValue = v;
    value.m_bValue = v;
    value.m_crValue = platform::COLORREF(v);
    return value;
}
