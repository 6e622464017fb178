// The tab control shape of the kit's window-control family: a box with a list of tab pages, each with a title and a
// name. No tool of this system makes one; the model's factory makes it with two pages. It draws and hits as the
// draw-shape base does.
//
// Record: the draw-shape record, then the page count (the archive's element count) and each page's title and name
// (strings).
#pragma once

#include "annotation/shapes/CFODrawShape.h"

#include <QString>

#include <vector>

class CFOTabShape : public CFODrawShape {
    ORV_DECLARE_SERIAL(CFOTabShape)

public:
    static constexpr int KitType = 16;

    struct Page {
        QString title;
        QString name;
        bool operator==(const Page&) const = default;
    };

    // A draw shape of kit type 16 without pages.
    CFOTabShape();
    CFOTabShape(const CFOTabShape& source);
    ~CFOTabShape() override;

    void Serialize(platform::Archive& ar) override;
    CFODrawShape* Clone() const override;

    void AddPage(const QString& title, const QString& name);
    const std::vector<Page>& GetPages() const { return m_pages; }

private:
    std::vector<Page> m_pages;
};
