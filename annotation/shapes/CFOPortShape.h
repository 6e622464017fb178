// A connection port of a filled shape: a draw shape of one point placed at a position relative to its owner's bounds
// (0, 0 the top-left corner, 1, 1 the bottom-right). The owner (CFODrawPortsShape) holds one reference on each of its
// ports and passes every change of its geometry on to them, so a port travels with the shape. The presenter's tools
// neither show nor link ports; the model's link makers connect link shapes (CFOLinkShape) to them.
//
// Ownership: the port does not own its owner (a back-pointer the owner sets and clears). Its link lists hold one
// reference on each entry, as every shape list does; a port that goes away first disconnects its links.
//
// Record: the draw-shape record, int32 0, int32 0 (read and ignored), relative x and y as doubles. A relative
// position that is not a finite number fails the read (it would place the port nowhere).
#pragma once

#include "annotation/shapes/CFOCompList.h"
#include "annotation/shapes/CFODrawShape.h"

#include <memory>
#include <unordered_map>

class CFOLinkShape;

class CFOPortShape : public CFODrawShape {
    ORV_DECLARE_SERIAL(CFOPortShape)

public:
    // The kit type of a port.
    static constexpr int KitType = 90;
    // Half the side of the square a port is drawn in and hit-tested by, logical units.
    static constexpr int HalfSize = 4;

    // One point at (0, 0); kit type 90, line colour the button-shadow colour, solid fill in 0xFF0000, line width 1;
    // relative position (0.5, 0.5); no owner; a random name.
    CFOPortShape();
    // The draw-shape copy, the position rectangle and the relative position; no owner and no links.
    CFOPortShape(const CFOPortShape& source);
    ~CFOPortShape() override;

    void Serialize(platform::Archive& ar) override;
    CFODrawShape* Clone() const override;

    // The port's point becomes (x, y) (the transform the identity) and the owner is noted.
    virtual void PlacePort(int x, int y, CFODrawShape* pOwner);
    virtual CFODrawShape* GetOwner() const;
    // Null clears the owner.
    virtual void SetOwner(CFODrawShape* pOwner);
    // The absolute position: the current point.
    virtual platform::Point GetLinkPoint() const;
    // Re-places the port inside the bounding rectangle by its relative position (rounded halves away from zero),
    // held to the coordinate bound.
    virtual void PlaceInRect(const platform::Rect& rect);
    // Whether the point lies in the port's square (HalfSize on every side of its position, far edges excluded).
    virtual bool HitTestPort(const platform::Point& point) const;
    virtual double GetRelX() const { return m_dRelX; }
    virtual double GetRelY() const { return m_dRelY; }
    virtual void SetRelative(double rx, double ry);

    // Links: the port's own link lists, gathered into the caller's list. Each returns the number appended.
    virtual int CollectLinks(CFOCompList& list) const;    // every link of the port
    virtual int CollectOutLinks(CFOCompList& list) const; // links that start here
    virtual int CollectInLinks(CFOCompList& list) const;  // links that end here
    // Asks every link to refresh its route to this port; nothing while there are no links.
    virtual void UpdateLinks();
    // The link joins the out list (it starts here) or the in list (it ends here), once; the list holds a reference.
    // A list of many links keeps an index beside it, so that N links joining one port cost in step with N.
    virtual void AddLink(CFOLinkShape* pLink, bool bOut);
    // The link leaves that list (released); false when it was not in it.
    virtual bool RemoveLink(CFOLinkShape* pLink, bool bOut);
    // Whether the link is in either list.
    bool HasLink(const CFOLinkShape* pLink) const;
    virtual void OnLinkChanged();
    // The port's links follow it (UpdateLinks).
    void OnPortsChanged() override;

    // The draw-shape operations the owner forwards; a port is a single point, so the base operations serve.
    // A port has no body of its own: it is drawn as a small filled square at its position.
    void DrawBody(platform::DeviceContext* pDC) override;
    void BuildArea(CFOArea& area) override;

private:
    double m_dRelX = 0.5;
    double m_dRelY = 0.5;
    CFODrawShape* m_pOwner = nullptr; // not owned
    // A link list and, once it holds IndexFrom links, the node of each of its links (each is listed once), kept in
    // step.
    struct LinkList {
        static constexpr int IndexFrom = 8;
        CFOCompList list;
        std::unique_ptr<std::unordered_map<const CFOLinkShape*, CFOCompList::POSITION>> pIndex;

        bool Holds(const CFOLinkShape* pLink) const;
        void Add(CFOLinkShape* pLink);
        bool Remove(CFOLinkShape* pLink);
    };
    LinkList& LinksOf(bool bOut) { return bOut ? m_outLinks : m_inLinks; }

    LinkList m_outLinks;
    LinkList m_inLinks;
};
