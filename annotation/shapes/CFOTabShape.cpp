/*
 * A draw shape with an ordered list of titled, named pages. The constructors tag it with the kit
 * type, and copying and Clone take the base's copy plus the pages. Serialize follows the base
 * record with the page count and each page's strings. A load replaces the pages only after every
 * page was read.
 */
#include "annotation/shapes/CFOTabShape.h"

#include "annotation/shapes/FOPropertyIds.h"
#include "annotation/shapes/FOPropertyTable.h"

ORV_IMPLEMENT_SERIAL(CFOTabShape, &CFODrawShape::classInfo, FOIUnknown::Schema)

CFOTabShape::CFOTabShape() {
    SetPropValue(FOProp::ShapeType, FOIntValue(KitType));
}

CFOTabShape::CFOTabShape(const CFOTabShape& source) : CFOTabShape() {
    Copy(source);
    m_pages = source.m_pages;
}

CFOTabShape::~CFOTabShape() = default;

void CFOTabShape::Serialize(platform::Archive& ar) {
    CFODrawShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(uint32_t(m_pages.size()));
        for (const Page& page : m_pages)
            ar << page.title << page.name;
        return;
    }
    // Every page takes at least two string lengths.
    std::vector<Page> pages(ar.ReadCount(2));
    for (Page& page : pages)
        ar >> page.title >> page.name;
    m_pages = std::move(pages);
}

CFODrawShape* CFOTabShape::Clone() const {
    return new CFOTabShape(*this);
}

void CFOTabShape::AddPage(const QString& title, const QString& name) {
    m_pages.push_back(Page{title, name});
}
