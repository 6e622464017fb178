// A ring of action pointers with a fixed capacity: pushing onto a full ring hands back the oldest entry, which the
// caller then deletes. The ring stores pointers only; it neither deletes nor counts references of what it holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

template <class TYPE, class ARG_TYPE = TYPE> class CFOActionStack {
public:
    CFOActionStack() = default;
    CFOActionStack(const CFOActionStack&) = delete;
    CFOActionStack& operator=(const CFOActionStack&) = delete;

    // Capacity n (at least 1): the storage is resized to n entries, new entries null, kept entries unchanged.
    void SetCapacity(int32_t n) {
        if (n < 1)
            n = 1;
        m_nCapacity = n;
        m_entries.resize(static_cast<std::size_t>(n), nullptr);
        if (m_nTop >= n)
            m_nTop = n - 1;
        if (m_nCount > n)
            m_nCount = n;
    }
    int32_t GetCapacity() const { return m_nCapacity; }

    // The newest entry becomes the action; the entry it overwrites (the oldest, once the ring is full) is returned,
    // null while the ring has not wrapped. Nothing happens (null) before a capacity is set.
    TYPE Push(ARG_TYPE action) {
        if (m_nCapacity < 1)
            return nullptr;
        m_nTop = (m_nTop + 1) % m_nCapacity;
        TYPE evicted = m_entries[static_cast<std::size_t>(m_nTop)];
        m_entries[static_cast<std::size_t>(m_nTop)] = action;
        if (m_nCount < m_nCapacity)
            ++m_nCount;
        return evicted;
    }

    // Takes the newest entry off the ring; null for an empty ring.
    TYPE Pop() {
        if (m_nCount < 1 || m_nCapacity < 1)
            return nullptr;
        TYPE action = m_entries[static_cast<std::size_t>(m_nTop)];
        m_entries[static_cast<std::size_t>(m_nTop)] = nullptr;
        m_nTop = (m_nTop - 1) % m_nCapacity;
        if (m_nTop < 0)
            m_nTop = m_nCapacity - 1;
        --m_nCount;
        return action;
    }

    // The newest entry, left in place; null for an empty ring.
    TYPE Peek() const {
        if (m_nTop < 0 || m_nTop >= m_nCapacity)
            return nullptr;
        return m_entries[static_cast<std::size_t>(m_nTop)];
    }

    int32_t GetCount() const { return m_nCount; }
    int32_t GetTop() const { return m_nTop; }

private:
    std::vector<TYPE> m_entries;
    int32_t m_nTop = -1;
    int32_t m_nCount = 0;
    int32_t m_nCapacity = -1;
};
