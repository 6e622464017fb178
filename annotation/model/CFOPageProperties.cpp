/*
 * Stores, loads, reads and writes the fields of a page's property record. Serialize writes the
 * base record, then the page number, the item rectangle corners, the model id and the colour.
 * Loading reads the same fields in the same order into a copy. SetValue and GetValue map property
 * ids to members and to the matching tagged member of the value. Clone and the page branch of Copy
 * use the defaulted member-wise copy.
 */
#include "annotation/model/CFOPageProperties.h"

#include "annotation/shapes/FO_VALUE.h"

ORV_IMPLEMENT_SERIAL(CFOPageProperties, &CFOBaseProperties::classInfo, CFOBaseProperties::Schema)

CFOPageProperties::CFOPageProperties(int32_t nId) : CFOBaseProperties(nId) {}

void CFOPageProperties::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        CFOBaseProperties::Serialize(ar);
        // Must match the load below field for field; m_bMarked is absent from both.
        ar << m_nPageNumber << m_rcItem.left << m_rcItem.top << m_rcItem.right << m_rcItem.bottom << m_strModelId
           << m_crPage;
        return;
    }
    // Read into a copy, so that a record that ends early leaves this one unchanged.
    CFOPageProperties loaded(*this);
    loaded.CFOBaseProperties::Serialize(ar);
    ar >> loaded.m_nPageNumber >> loaded.m_rcItem.left >> loaded.m_rcItem.top >> loaded.m_rcItem.right >>
        loaded.m_rcItem.bottom >> loaded.m_strModelId >> loaded.m_crPage;
    *this = loaded;
}

bool CFOPageProperties::SetValue(int nPropId, const FO_VALUE& value) {
    switch (nPropId) {
    case FOPageProp::PageNumber:
        // The value's tag is not checked: the member for this id is taken whatever m_nType says.
        m_nPageNumber = value.m_nValue;
        return true;
    case FOPageProp::Marked:
        m_bMarked = value.m_bValue;
        return true;
    case FOPageProp::Reserved:
        return true;
    case FOPageProp::ModelId:
        m_strModelId = value.m_strValue;
        return true;
    case FOPageProp::PageColor:
        m_crPage = value.m_crValue;
        return true;
    default:
        return false;
    }
}

bool CFOPageProperties::GetValue(FO_VALUE& value, int nPropId) const {
    switch (nPropId) {
    case FOPageProp::PageNumber:
        value.m_nType = FOValueKind::Int;
        value.m_nValue = m_nPageNumber;
        return true;
    case FOPageProp::Marked:
        value.m_nType = FOValueKind::Bool;
        value.m_bValue = m_bMarked;
        return true;
    case FOPageProp::Reserved:
        return true;
    case FOPageProp::ModelId:
        value.m_nType = FOValueKind::String;
        value.m_strValue = m_strModelId;
        return true;
    case FOPageProp::PageColor:
        value.m_nType = FOValueKind::Color;
        value.m_crValue = m_crPage;
        return true;
    default:
        return false;
    }
}

std::unique_ptr<CFOBaseProperties> CFOPageProperties::Clone() const {
    return std::make_unique<CFOPageProperties>(*this);
}

CFOBaseProperties& CFOPageProperties::Copy(const CFOBaseProperties& other) {
    // Here the whole record is assigned, including the id and m_bMarked, unlike a load.
    if (const auto* o = dynamic_cast<const CFOPageProperties*>(&other))
        *this = *o;
    else
        CFOBaseProperties::Copy(other);
    return *this;
}

bool CFOPageProperties::IsEqual(const CFOBaseProperties& other) const {
    const auto* o = dynamic_cast<const CFOPageProperties*>(&other);
    // m_bMarked is compared although it is not stored, so a saved and reloaded record equals its
    // source only if the receiver already had the same flag.
    return o && m_nId == o->m_nId && m_nPageNumber == o->m_nPageNumber && m_bMarked == o->m_bMarked &&
           m_rcItem == o->m_rcItem && m_strModelId == o->m_strModelId && m_crPage == o->m_crPage;
}
