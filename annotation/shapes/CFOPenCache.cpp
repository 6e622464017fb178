#include "annotation/shapes/CFOPenCache.h"

CFOPenCache* CFOPenCache::GetInstance() {
    static CFOPenCache cache;
    return &cache;
}

const platform::Pen* CFOPenCache::GetPen(int style, int width, platform::COLORREF color) {
    for (const auto& entry : m_list)
        if (entry->Matches(style, width, color))
            return entry->GetPen();
    m_list.push_back(std::make_unique<CFOPenObject>(style, width, color));
    return m_list.back()->GetPen();
}
