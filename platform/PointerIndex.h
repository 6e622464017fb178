// An index from addresses to non-zero numbers: the storing archive's table of the classes and objects it has written.
// A record writes thousands of objects and asks for each one, so the index is one flat array (open addressing, linear
// probing, kept at most half full): adding an entry allocates only when the array doubles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class PointerIndex {
public:
    // The number stored for the address, or 0 when there is none.
    uint32_t Find(const void* key) const {
        if (m_slots.empty())
            return 0;
        for (size_t i = SlotOf(key);; i = (i + 1) & Mask()) {
            const Slot& slot = m_slots[i];
            if (slot.key == key)
                return slot.value;
            if (!slot.key)
                return 0;
        }
    }

    // Stores a number (not 0) for an address (not null) that the index does not hold yet.
    void Insert(const void* key, uint32_t value) {
        if (2 * (m_count + 1) > m_slots.size())
            Grow();
        Place(key, value);
        ++m_count;
    }

    size_t Size() const { return m_count; }

private:
    struct Slot {
        const void* key = nullptr;
        uint32_t value = 0;
    };

    size_t Mask() const { return m_slots.size() - 1; }

    // Fibonacci hashing: the product's top bits spread addresses that differ only in their low bits.
    size_t SlotOf(const void* key) const {
        const uint64_t h = uint64_t(reinterpret_cast<uintptr_t>(key)) * 0x9E3779B97F4A7C15ull;
        return size_t(h >> (64 - m_bits));
    }

    void Place(const void* key, uint32_t value) {
        size_t i = SlotOf(key);
        while (m_slots[i].key)
            i = (i + 1) & Mask();
        m_slots[i] = Slot{key, value};
    }

    void Grow() {
        std::vector<Slot> old;
        old.swap(m_slots);
        m_bits = old.empty() ? 6 : m_bits + 1;
        m_slots.assign(size_t(1) << m_bits, Slot{});
        for (const Slot& slot : old) {
            if (slot.key)
                Place(slot.key, slot.value);
        }
    }

    std::vector<Slot> m_slots;
    size_t m_count = 0;
    unsigned m_bits = 0;
};

}  // namespace platform
