/*
 * Finds a brush by a linear search over the entries in request order, and appends a new entry on a
 * miss.
 */
#include "annotation/shapes/CFOBrushCache.h"

CFOBrushCache* CFOBrushCache::GetInstance() {
    static CFOBrushCache cache;
    return &cache;
}

const platform::Brush* CFOBrushCache::GetBrush(int fillType, platform::COLORREF color) {
    for (const auto& entry : m_list)
        if (entry->Matches(fillType, color))
            return entry->GetBrush();
    m_list.push_back(std::make_unique<CFOBrushObject>(fillType, color));
    return m_list.back()->GetBrush();
}
