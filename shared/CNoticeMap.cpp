/*
 * Keeps notice flags in an unordered map whose entries also carry an insertion sequence, and
 * rebuilds the file order only when asked. Entries sorts by bucket, then by newest insertion
 * first. Storing writes in that order; loading goes through SetAt, so keys read from the file get
 * fresh sequences in the order they are read.
 */
#include "shared/CNoticeMap.h"

#include <algorithm>
#include <tuple>

bool CNoticeMap::Lookup(int32_t key, int32_t& value) const {
    const auto it = m_entries.find(key);
    if (it == m_entries.end())
        return false;
    value = it->second.value;
    return true;
}

void CNoticeMap::SetAt(int32_t key, int32_t value) {
    // try_emplace leaves an existing entry untouched, so changing a value keeps its sequence; only
    // a new key uses up a sequence number.
    const auto [it, inserted] = m_entries.try_emplace(key, Entry{value, m_nextSequence});
    if (inserted)
        ++m_nextSequence;
    else
        it->second.value = value;
}

bool CNoticeMap::RemoveKey(int32_t key) { return m_entries.erase(key) != 0; }

void CNoticeMap::RemoveAll() { m_entries.clear(); }

std::vector<std::pair<int32_t, int32_t>> CNoticeMap::Entries() const {
    std::vector<std::tuple<uint32_t, uint64_t, int32_t, int32_t>> order;
    order.reserve(m_entries.size());
    for (const auto& [key, entry] : m_entries)
        order.emplace_back(BucketOf(key), ~entry.sequence, key, entry.value);
    std::sort(order.begin(), order.end());
    std::vector<std::pair<int32_t, int32_t>> out;
    out.reserve(order.size());
    for (const auto& [bucket, rank, key, value] : order)
        out.emplace_back(key, value);
    return out;
}

void CNoticeMap::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(uint32_t(m_entries.size()));
        for (const auto& [key, value] : Entries())
            ar << key << value;
        return;
    }
    const uint32_t count = ar.ReadCount(2 * sizeof(int32_t));
    for (uint32_t i = 0; i < count; ++i) {
        int32_t key = 0, value = 0;
        ar >> key >> value;
        SetAt(key, value);
    }
}
