// The process-wide pen cache: one pen per (style, width, colour), shared by every shape of that style, so that a
// drawing pass makes no pens after the first use of a style. The entries are hashed by key and bounded in number
// (MaxEntries): when a new key finds the cache full, every entry is dropped and the cache starts again, so that no
// number of differently coloured shapes makes it grow for the life of the process. A pen is shared with whoever
// asked for it: it stays valid as long as the asker holds it, whether or not the cache still does. UI thread only.
#pragma once

#include "annotation/shapes/CFOPenObject.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

class CFOPenCache {
public:
    static constexpr int MaxEntries = 4096;

    static CFOPenCache* GetInstance();

    // The cached pen of the key, made on first request.
    std::shared_ptr<const platform::Pen> GetPen(int style, int width, platform::COLORREF color);

    int GetCount() const { return static_cast<int>(m_entries.size()); }

    CFOPenCache(const CFOPenCache&) = delete;
    CFOPenCache& operator=(const CFOPenCache&) = delete;

private:
    CFOPenCache() = default;

    struct Key {
        int nStyle;
        int nWidth;
        platform::COLORREF crColor;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const {
            const uint64_t packed = (uint64_t(uint32_t(key.nStyle)) << 32 | uint32_t(key.nWidth)) * 0x9E3779B97F4A7C15ull;
            return std::hash<uint64_t>()(packed ^ key.crColor);
        }
    };

    std::unordered_map<Key, std::unique_ptr<CFOPenObject>, KeyHash> m_entries;
};
