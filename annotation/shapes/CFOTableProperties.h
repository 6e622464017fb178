// The one piece behind the property records that keep their properties in a table (FOPropertyTable): the style
// record (CFOCompProperties) and the canvas properties (CFOFormProperties). Setting, reading, checking, copying,
// comparing and cloning go by the record's table; a setter drops the caches its table entry names.
//
// The record (Record) keeps, for this piece: `s_table`, its FOPropertyTable; `FieldOrder`, the property numbers in
// the record's field order; `DropCaches(unsigned)`, which drops the caches whose bits it is given; the font
// properties' members (m_strFaceName, m_nPointSize, m_nFontHeight, m_crText, m_nWeight, m_bItalic, m_bUnderline,
// m_bStrikeOut); and, when a stored or loaded property means more than its value, `Stored(entry)`, called after each
// accepted store, and `Loaded()`, called after a record was read. The piece has no run-time class of its own: the
// records derive from CFOBaseProperties as the archive sees them.
#pragma once

#include "annotation/shapes/CFOBaseProperties.h"
#include "annotation/shapes/FOFontUnits.h"
#include "annotation/shapes/FOPropertyTable.h"
#include "annotation/shapes/FO_VALUE.h"

#include <memory>

template <class Record> class CFOTableProperties : public CFOBaseProperties {
public:
    using CFOBaseProperties::CFOBaseProperties;

    // The id, then the properties in the record's field order.
    void Serialize(platform::Archive& ar) override {
        Record::s_table.Serialize(ar, Self(), Record::FieldOrder);
        if (!ar.IsStoring())
            Self().Loaded();
    }
    // True for every property of the table, also when its range rule ignored the value; false for other numbers.
    bool SetValue(int nPropId, const FO_VALUE& value) override {
        const PropertyInfo* info = Record::s_table.Find(nPropId);
        if (!info)
            return false;
        Apply(*info, value, nullptr);
        return true;
    }
    bool GetValue(FO_VALUE& value, int nPropId) const override { return Record::s_table.Get(Self(), nPropId, value); }
    std::unique_ptr<CFOBaseProperties> Clone() const override { return std::make_unique<Record>(Self()); }
    // Equal ids and all properties equal (strings character for character); caches play no part.
    bool IsEqual(const CFOBaseProperties& other) const override {
        const auto* o = dynamic_cast<const Record*>(&other);
        return o && m_nId == o->m_nId && Record::s_table.EqualValues(Self(), *o);
    }

    // Font sizes: points to logical units and back through the context's resolution and mapping (without a context,
    // the screen's: 96 pixels an inch, one logical unit a pixel). Results saturate at the int range.
    virtual int PointsToLogical(int nPoints, platform::DeviceContext* pDC, bool bVertical) const {
        return FOPointsToLogical(nPoints, pDC, bVertical);
    }
    virtual int LogicalToPoints(int nLogical, platform::DeviceContext* pDC, bool bVertical) const {
        return FOLogicalToPoints(nLogical, pDC, bVertical);
    }

    // A new font, owned by the caller: the font properties, the height from the point size when the stored height is
    // below 1.
    virtual platform::Font CreateFont(platform::DeviceContext* pDC) const {
        const Record& r = Self();
        int height = r.m_nFontHeight;
        if (height < 1)
            height = PointsToLogical(r.m_nPointSize, pDC, true);
        return FOMakeLogicalFont(
            {r.m_strFaceName, height, r.m_nWeight, r.m_bItalic != 0, r.m_bUnderline != 0, r.m_bStrikeOut != 0});
    }
    int GetFontPointSize() const { return Self().m_nPointSize; }
    int GetFontHeight() const { return Self().m_nFontHeight; }
    platform::COLORREF GetFontColor() const { return Self().m_crText; }
    int GetFontWeight() const { return Self().m_nWeight; }

protected:
    using PropertyInfo = FOPropertyEntry<Record>;

    // Sets a property from a value by the property's rules; false when a rule refused it.
    bool Apply(const PropertyInfo& info, const FO_VALUE& value, platform::DeviceContext* pDC) {
        if (!info.Accepts(value))
            return false;
        Self().DropCaches(info.drops);
        Record::s_table.Store(Self(), info, value, pDC);
        Self().Stored(info);
        return true;
    }
    bool SetColorProperty(int nPropId, platform::COLORREF cr) {
        return Apply(*Record::s_table.Find(nPropId), FOColorValue(cr), nullptr);
    }
    // Every property's value; every cache is dropped.
    void CopyProperties(const Record& other) {
        Record::s_table.CopyValues(Self(), other);
        Self().DropCaches(~0u);
    }
    // Nothing more than the values by default.
    void Stored(const PropertyInfo&) {}
    void Loaded() {}

private:
    Record& Self() { return static_cast<Record&>(*this); }
    const Record& Self() const { return static_cast<const Record&>(*this); }
};
