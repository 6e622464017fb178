// The table a property record keeps its properties by: one entry a property, naming its number, value kind, the
// member that holds it, the caches a change drops and its range rule. The style record and the canvas properties keep
// their values in plain members and leave to the table what is the same for every such record: finding a property
// by number, reading and storing it through FO_VALUE, the range rule, copying and comparing all properties, and the
// record's fields in their stored order.
//
// The point size and the font height follow each other: their entries name the other member, and storing one sets
// the other through the record's (virtual) PointsToLogical or LogicalToPoints.
//
// A record declares `FOPropertyEntry<Record>` and `FOPropertyTable<Record>` statics and defines them in its source;
// the entries take the addresses of its private members there, so the table needs no access of its own.
#pragma once

#include "annotation/shapes/CFOBaseProperties.h"
#include "annotation/shapes/FO_VALUE.h"
#include "platform/Archive.h"
#include "platform/Geometry.h"

#include <QString>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform {
class DeviceContext;
}

// Values for the records' named setters. An int carries the number in both members an int or Boolean property reads.
inline FO_VALUE FOIntValue(int32_t v) {
    FO_VALUE value;
    value.m_nType = FOValueKind::Int;
    value.m_bValue = v;
    value.m_nValue = v;
    return value;
}

inline FO_VALUE FOColorValue(platform::COLORREF cr) {
    FO_VALUE value;
    value.m_nType = FOValueKind::Color;
    value.m_crValue = cr;
    return value;
}

inline FO_VALUE FOStringValue(const QString& s) {
    FO_VALUE value;
    value.m_nType = FOValueKind::String;
    value.m_strValue = s;
    return value;
}

template <class Record> struct FOPropertyEntry {
    // What storing the property does besides setting its member.
    enum class Link : uint8_t {
        Plain,
        PointSize,  // sets the linked member (the font height) to PointsToLogical of the size
        FontHeight, // sets the linked member (the point size) to LogicalToPoints of the height
    };

    int id;
    int kind;                                          // FOValueKind::Bool, Int, Color or String
    int32_t Record::*intMember = nullptr;              // Bool and Int
    platform::COLORREF Record::*colorMember = nullptr; // Color
    QString Record::*stringMember = nullptr;           // String
    unsigned drops = 0;                                // the record's cache bits
    bool ranged = false;
    int minValue = 0;
    int maxValue = 0;
    Link link = Link::Plain;
    int32_t Record::*linkedMember = nullptr;

    static constexpr FOPropertyEntry Int(int id, int32_t Record::*member, unsigned drops = 0) {
        return {id, FOValueKind::Int, member, nullptr, nullptr, drops};
    }
    static constexpr FOPropertyEntry Ranged(int id, int32_t Record::*member, unsigned drops, int lo, int hi) {
        return {id, FOValueKind::Int, member, nullptr, nullptr, drops, true, lo, hi};
    }
    static constexpr FOPropertyEntry Flag(int id, int32_t Record::*member, unsigned drops = 0) {
        return {id, FOValueKind::Bool, member, nullptr, nullptr, drops};
    }
    static constexpr FOPropertyEntry Color(int id, platform::COLORREF Record::*member, unsigned drops = 0) {
        return {id, FOValueKind::Color, nullptr, member, nullptr, drops};
    }
    static constexpr FOPropertyEntry Text(int id, QString Record::*member, unsigned drops = 0) {
        return {id, FOValueKind::String, nullptr, nullptr, member, drops};
    }
    // The point size, at least minSize, which sets the font height with it.
    static constexpr FOPropertyEntry PointSize(int id, int32_t Record::*size, int32_t Record::*height, unsigned drops,
                                               int minSize) {
        return {id, FOValueKind::Int, size, nullptr, nullptr, drops, true, minSize, INT32_MAX, Link::PointSize, height};
    }
    // The font height, which sets the point size with it.
    static constexpr FOPropertyEntry FontHeight(int id, int32_t Record::*height, int32_t Record::*size,
                                                unsigned drops) {
        return {id, FOValueKind::Int, height, nullptr, nullptr, drops, false, 0, 0, Link::FontHeight, size};
    }

    bool InRange(int32_t v) const { return !ranged || (v >= minValue && v <= maxValue); }
    // The number a value gives a Boolean or int property: the member of the property's kind, never the value's tag.
    int32_t IntOf(const FO_VALUE& value) const { return kind == FOValueKind::Bool ? value.m_bValue : value.m_nValue; }
    // Whether the range rule takes the value; properties without a rule take any.
    bool Accepts(const FO_VALUE& value) const { return !intMember || InRange(IntOf(value)); }
};

template <class Record> class FOPropertyTable {
public:
    using Entry = FOPropertyEntry<Record>;

    template <std::size_t N> constexpr explicit FOPropertyTable(const Entry (&entries)[N]) : m_entries(entries) {}

    // The entry of a property number; null for a number the record does not hold. Every read and store of a
    // property and every field of a record asks, so the numbers near the table's are looked up in an index made on
    // the first call (UI thread only, like the records); others take a walk.
    const Entry* Find(int nPropId) const {
        if (!m_bIndexed)
            MakeIndex();
        const int64_t slot = int64_t(nPropId) - m_nIndexBase;
        if (slot >= 0 && slot < int64_t(m_index.size())) {
            const int16_t i = m_index[size_t(slot)];
            return i ? &m_entries[size_t(i - 1)] : nullptr;
        }
        for (const Entry& e : m_entries) {
            if (e.id == nPropId)
                return &e;
        }
        return nullptr;
    }

    // Stores a value from the member of the property's kind. The caller has asked Accepts and dropped the caches.
    void Store(Record& r, const Entry& e, const FO_VALUE& value, platform::DeviceContext* pDC) const {
        if (e.intMember) {
            const int32_t v = e.IntOf(value);
            r.*e.intMember = v;
            if (e.link == Entry::Link::PointSize)
                r.*e.linkedMember = r.PointsToLogical(v, pDC, true);
            else if (e.link == Entry::Link::FontHeight)
                r.*e.linkedMember = r.LogicalToPoints(v, pDC, true);
        } else if (e.colorMember) {
            r.*e.colorMember = value.m_crValue;
        } else {
            r.*e.stringMember = value.m_strValue;
        }
    }

    // Fills the value's tag and the member of the property's kind, leaving the others; false for a number the record
    // does not hold.
    bool Get(const Record& r, int nPropId, FO_VALUE& value) const {
        const Entry* e = Find(nPropId);
        if (!e)
            return false;
        value.m_nType = e->kind;
        switch (e->kind) {
        case FOValueKind::Bool:
            value.m_bValue = r.*e->intMember;
            break;
        case FOValueKind::Int:
            value.m_nValue = r.*e->intMember;
            break;
        case FOValueKind::Color:
            value.m_crValue = r.*e->colorMember;
            break;
        default:
            value.m_strValue = r.*e->stringMember;
            break;
        }
        return true;
    }

    // Every property's value; the caches are the caller's.
    void CopyValues(Record& to, const Record& from) const {
        for (const Entry& e : m_entries) {
            if (e.intMember)
                to.*e.intMember = from.*e.intMember;
            else if (e.colorMember)
                to.*e.colorMember = from.*e.colorMember;
            else
                to.*e.stringMember = from.*e.stringMember;
        }
    }

    // All properties equal (strings character for character).
    bool EqualValues(const Record& a, const Record& b) const {
        for (const Entry& e : m_entries) {
            if (e.intMember) {
                if (a.*e.intMember != b.*e.intMember)
                    return false;
            } else if (e.colorMember) {
                if (a.*e.colorMember != b.*e.colorMember)
                    return false;
            } else if (a.*e.stringMember != b.*e.stringMember) {
                return false;
            }
        }
        return true;
    }

    // The id, then the properties in the stored field order (every number in it is in the table). A record read is
    // outside input: it is read into a copy, a value its range rule refuses keeps the receiver's value, and the copy
    // is assigned (which drops the receiver's caches) only once everything was read, so that a record that ends early
    // or is refused by the archive leaves the receiver unchanged.
    void Serialize(platform::Archive& ar, Record& r, std::span<const int> order) const {
        if (ar.IsStoring()) {
            r.CFOBaseProperties::Serialize(ar);
            Store(ar, r, order);
            return;
        }

        Record loaded(r);
        loaded.CFOBaseProperties::Serialize(ar);
        for (int id : order) {
            const Entry& e = *Find(id);
            if (e.intMember)
                ar >> loaded.*e.intMember;
            else if (e.colorMember)
                ar >> loaded.*e.colorMember;
            else
                ar >> loaded.*e.stringMember;
        }
        for (const Entry& e : m_entries) {
            if (e.ranged && !e.InRange(loaded.*e.intMember))
                loaded.*e.intMember = r.*e.intMember;
        }
        r = loaded;
    }

private:
    static_assert(sizeof(int32_t) == 4 && sizeof(platform::COLORREF) == 4);

    // One field of the stored order: its entry and, for a number or a colour, how many four-byte fields follow it
    // without a string between them (itself included), which are written into one stretch of room.
    struct Step {
        const Entry* entry;
        uint32_t run;
    };

    // A record of many shapes writes its style record thousands of times in the same order: the order's steps are
    // made on its first write and kept for that order (UI thread only, like the index).
    void Store(platform::Archive& ar, const Record& r, std::span<const int> order) const {
        if (m_plannedOrder.data() != order.data() || m_plannedOrder.size() != order.size()) {
            m_plan.clear();
            for (int id : order)
                m_plan.push_back(Step{Find(id), 0});
            for (size_t i = m_plan.size(); i-- > 0;) {
                if (!m_plan[i].entry->stringMember)
                    m_plan[i].run = 1 + (i + 1 < m_plan.size() ? m_plan[i + 1].run : 0);
            }
            m_plannedOrder = order;
        }
        for (size_t i = 0; i < m_plan.size();) {
            const Step& step = m_plan[i];
            if (!step.run) {
                ar << r.*step.entry->stringMember;
                ++i;
                continue;
            }
            unsigned char* p = ar.Extend(qsizetype(step.run) * 4);
            for (const size_t end = i + step.run; i < end; ++i, p += 4) {
                const Entry& e = *m_plan[i].entry;
                qToLittleEndian<uint32_t>(e.intMember ? uint32_t(r.*e.intMember) : r.*e.colorMember, p);
            }
        }
    }

    // Slot id - m_nIndexBase holds 1 + the index of the first entry of that id, 0 for none.
    void MakeIndex() const {
        m_nIndexBase = m_entries.empty() ? 0 : m_entries.front().id;
        for (const Entry& e : m_entries)
            m_nIndexBase = std::min(m_nIndexBase, e.id);
        m_index.fill(0);
        for (size_t i = m_entries.size(); i-- > 0;) {
            const int64_t slot = int64_t(m_entries[i].id) - m_nIndexBase;
            if (slot < int64_t(m_index.size()) && i < size_t(INT16_MAX))
                m_index[size_t(slot)] = int16_t(i + 1);
        }
        m_bIndexed = true;
    }

    std::span<const Entry> m_entries;
    mutable std::array<int16_t, 256> m_index{};
    mutable int m_nIndexBase = 0;
    mutable bool m_bIndexed = false;
    mutable std::span<const int> m_plannedOrder;
    mutable std::vector<Step> m_plan;
};
