/*
 * Looks up or makes the shared pen of a (style, width, colour) key in the process-wide map, and
 * hands it to the caller.
 */
#include "annotation/shapes/CFOPenCache.h"

CFOPenCache* CFOPenCache::GetInstance() {
    static CFOPenCache cache;
    return &cache;
}

std::shared_ptr<const platform::Pen> CFOPenCache::GetPen(int style, int width, platform::COLORREF color) {
    const Key key{style, width, color};
    auto found = m_entries.find(key);
    if (found == m_entries.end()) {
        // A full map is emptied before the new entry goes in, so the count never exceeds
        // MaxEntries.
        if (GetCount() >= MaxEntries)
            m_entries.clear(); // the pens stay with those who hold them
        found = m_entries.emplace(key, std::make_unique<CFOPenObject>(style, width, color)).first;
    }
    return found->second->GetPen();
}
