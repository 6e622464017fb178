// The notice store of the options record: notice id -> flag, kept in the order the record's file lists it.
//
// The file lists the entries as the framework's hash map of 32-bit integers iterates them: 17 buckets, a key's bucket
// being (unsigned key >> 4) mod 17, buckets in order 0 to 16 and, within a bucket, the most recently inserted key
// first. Changing the value of a present key keeps its place; a removed key inserted again counts as new. Loading
// merges the stored entries into the map (keys not in the file stay), as the framework's map does.
#pragma once

#include "platform/Archive.h"

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

class CNoticeMap {
public:
    static constexpr uint32_t BucketCount = 17;
    static uint32_t BucketOf(int32_t key) { return (uint32_t(key) >> 4) % BucketCount; }

    bool Lookup(int32_t key, int32_t& value) const;
    void SetAt(int32_t key, int32_t value);
    bool RemoveKey(int32_t key);
    void RemoveAll();
    int GetCount() const { return int(m_entries.size()); }
    bool IsEmpty() const { return m_entries.empty(); }

    // The entries in file order.
    std::vector<std::pair<int32_t, int32_t>> Entries() const;

    // Storing: the count, then key and value of each entry as int32, in file order. Loading: merges the stored
    // entries; the count is bounded by the bytes left. Archive errors pass to the caller; entries read before the
    // error stay in the map.
    void Serialize(platform::Archive& ar);

    bool operator==(const CNoticeMap& other) const { return Entries() == other.Entries(); }

private:
    struct Entry {
        int32_t value;
        uint64_t sequence;  // insertion order: a higher sequence comes first within its bucket
    };
    std::unordered_map<int32_t, Entry> m_entries;
    uint64_t m_nextSequence = 0;
};
