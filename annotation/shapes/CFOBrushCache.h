// The process-wide brush cache: one brush per (fill type, colour), shared by every shape of that style. Entries are
// never removed or moved: a returned brush stays valid until the process ends. UI thread only.
#pragma once

#include "annotation/shapes/CFOBrushObject.h"

#include <memory>
#include <vector>

class CFOBrushCache {
public:
    static CFOBrushCache* GetInstance();

    // The cached brush of the key, made on first request; owned by the cache (the caller must not delete it).
    const platform::Brush* GetBrush(int fillType, platform::COLORREF color);

    int GetCount() const { return static_cast<int>(m_list.size()); }

    CFOBrushCache(const CFOBrushCache&) = delete;
    CFOBrushCache& operator=(const CFOBrushCache&) = delete;

private:
    CFOBrushCache() = default;

    std::vector<std::unique_ptr<CFOBrushObject>> m_list; // in order of first request
};
