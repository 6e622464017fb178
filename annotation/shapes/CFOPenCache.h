// The process-wide pen cache: one pen per (style, width, colour), shared by every shape of that style, so that a
// drawing pass makes no pens after the first use of a style. Entries are never removed or moved: a returned pen
// stays valid until the process ends. UI thread only.
#pragma once

#include "annotation/shapes/CFOPenObject.h"

#include <memory>
#include <vector>

class CFOPenCache {
public:
    static CFOPenCache* GetInstance();

    // The cached pen of the key, made on first request; owned by the cache (the caller must not delete it).
    const platform::Pen* GetPen(int style, int width, platform::COLORREF color);

    int GetCount() const { return static_cast<int>(m_list.size()); }

    CFOPenCache(const CFOPenCache&) = delete;
    CFOPenCache& operator=(const CFOPenCache&) = delete;

private:
    CFOPenCache() = default;

    std::vector<std::unique_ptr<CFOPenObject>> m_list; // in order of first request
};
