/*
 * Implements a one-point port that follows its owner's bounds by a relative position and keeps two
 * lists of link shapes. The owner places the port through PlaceInRect or PlacePort, and each
 * placement rebuilds the area. Links are rerouted only through UpdateLinks, which OnPortsChanged
 * calls. The drawn square and the hit area are the same clamped square of HalfSize around the
 * point. A link list adds an index once it reaches IndexFrom entries, and the destructor tells
 * every listed link that the port is going.
 */
#include "annotation/shapes/CFOPortShape.h"

#include "annotation/shapes/CFOArea.h"
#include "annotation/shapes/CFOCompProperties.h"
#include "annotation/shapes/CFODrawPortsShape.h"
#include "annotation/shapes/CFOLinkShape.h"
#include "annotation/shapes/FOGeometry.h"
#include "annotation/shapes/FO_VALUE.h"
#include "platform/DeviceContext.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <climits>
#include <cmath>

using platform::Point;
using platform::Rect;

ORV_IMPLEMENT_SERIAL(CFOPortShape, &CFODrawShape::classInfo, FOIUnknown::Schema)

namespace {

// The colour of button shadows: the application palette's dark colour, or the classic grey without an application.
platform::COLORREF ButtonShadowColor() {
    // Only a GUI application has a palette; a core application, or no application at all, gets the
    // fixed grey.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return platform::FromQColor(QGuiApplication::palette().color(QPalette::Dark));
    return 0x808080;
}

// The square of half side h around p, clamped to the coordinate range.
Rect SquareAround(const Point& p, int h) {
    // The sums are taken in 64 bits and then clamped: a point at x = INT32_MAX with h = 4 gives
    // right = INT32_MAX rather than a wrapped value.
    const auto clamp = [](int64_t v) { return int(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    return Rect(clamp(int64_t(p.x) - h), clamp(int64_t(p.y) - h), clamp(int64_t(p.x) + h), clamp(int64_t(p.y) + h));
}

} // namespace

CFOPortShape::CFOPortShape() {
    SetPointCount(1);
    ResetOriginalPoints();
    // The style values are written only when the shape has a property set.
    if (CFOCompProperties* pProps = GetCompProperties()) {
        FO_VALUE type;
        type.m_nType = FOValueKind::Int;
        type.m_nValue = KitType;
        pProps->SetValue(FOProp::ShapeType, type);
        FO_VALUE name;
        name.m_nType = FOValueKind::String;
        name.m_strValue = FORandomNumberText();
        pProps->SetValue(FOProp::ObjectName, name);
        FO_VALUE fill;
        fill.m_nType = FOValueKind::Color;
        fill.m_crValue = 0xFF0000;
        pProps->SetValue(FOProp::FillColor, fill);
        // Brush type 1 gives the solid fill in the 0xFF0000 set just above.
        pProps->SetBrushType(1);
        pProps->SetLineColor(ButtonShadowColor());
        pProps->SetPenWidth(1);
    }
}

CFOPortShape::CFOPortShape(const CFOPortShape& source)
    : CFODrawShape(source), m_dRelX(source.m_dRelX), m_dRelY(source.m_dRelY) {
    // The area is rebuilt from the copied point, then the source's position rectangle is put back
    // over the one BuildArea set; the owner and both link lists start empty.
    UpdateArea();
    m_rcPosition = source.m_rcPosition;
}

CFOPortShape::~CFOPortShape() {
    // Walks both lists, out links and then in links, and tells every link through OnPortGone that
    // this port is going, before the members are destroyed.
    for (CFOCompList* pList : {&m_outLinks.list, &m_inLinks.list}) {
        for (CFOCompList::POSITION pos = pList->GetHeadPosition(); pos;)
            static_cast<CFOLinkShape*>(pList->GetNext(pos))->OnPortGone(this);
    }
}

CFODrawShape* CFOPortShape::Clone() const {
    return new CFOPortShape(*this);
}

void CFOPortShape::Serialize(platform::Archive& ar) {
    // The draw-shape record comes first, then the port's own fields, both passed through the ports
    // shape's SerializeAtomic.
    CFODrawPortsShape::SerializeAtomic(
        ar, [this](platform::Archive& a) { CFODrawShape::Serialize(a); },
        [this](platform::Archive& a) {
            if (a.IsStoring()) {
                // The two leading int32 zeros keep the record layout; a read skips them.
                a << int32_t(0) << int32_t(0) << m_dRelX << m_dRelY;
                return;
            }
            int32_t ignored = 0;
            double rx = 0;
            double ry = 0;
            // Both ints go into one scratch variable, since their values are unused.
            a >> ignored >> ignored >> rx >> ry;
            // A NaN or infinite position rejects the record before either field changes, so a
            // failed read keeps the old relative position.
            if (!std::isfinite(rx) || !std::isfinite(ry))
                throw platform::ArchiveException(platform::ArchiveException::Generic);
            m_dRelX = rx;
            m_dRelY = ry;
        });
}

void CFOPortShape::PlacePort(int x, int y, CFODrawShape* pOwner) {
    // A port holds exactly one point; SetPointCount runs only when the count differs.
    if (GetPointCount() != 1)
        SetPointCount(1);
    m_points[0] = Point(x, y);
    ResetOriginalPoints();
    m_pOwner = pOwner;
    // The area and the position rectangle follow the new point; the links are not rerouted here.
    UpdateArea();
}

CFODrawShape* CFOPortShape::GetOwner() const {
    return m_pOwner;
}

void CFOPortShape::SetOwner(CFODrawShape* pOwner) {
    m_pOwner = pOwner;
}

Point CFOPortShape::GetLinkPoint() const {
    // With no point, the link point is the default Point.
    return GetPointCount() > 0 ? m_points[0] : Point();
}

void CFOPortShape::PlaceInRect(const Rect& rect) {
    // A record may carry any finite relative position: the port stops at the coordinate bound, so that the shape
    // that carries it still reads back once saved.
    const auto place = [](double v) {
        const double m = platform::MaxCoordinate;
        return FORound(std::clamp(v, -m, m));
    };
    // Worked example: rect (0, 0, 100, 40) with relative (0.5, 0.25) gives x = 50 and y = 10. The
    // span is taken in double so that a wide rectangle cannot overflow int.
    const int x = place(rect.left + (double(rect.right) - rect.left) * m_dRelX);
    const int y = place(rect.top + (double(rect.bottom) - rect.top) * m_dRelY);
    PlacePort(x, y, m_pOwner);
}

bool CFOPortShape::HitTestPort(const Point& point) const {
    // Worked example: a port at (10, 10) hits x and y from 6 to 13; (14, 10) misses because the
    // far edges are excluded.
    const Rect r = SquareAround(GetLinkPoint(), HalfSize);
    return point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom;
}

void CFOPortShape::SetRelative(double rx, double ry) {
    m_dRelX = rx;
    m_dRelY = ry;
}

int CFOPortShape::CollectLinks(CFOCompList& list) const {
    // Out links come first, then in links; a link held in both lists is appended and counted
    // twice.
    return CollectOutLinks(list) + CollectInLinks(list);
}

int CFOPortShape::CollectOutLinks(CFOCompList& list) const {
    // Returns the size of this list, not the caller's new total.
    list.AddTailList(m_outLinks.list);
    return m_outLinks.list.GetCount();
}

int CFOPortShape::CollectInLinks(CFOCompList& list) const {
    list.AddTailList(m_inLinks.list);
    return m_inLinks.list.GetCount();
}

void CFOPortShape::UpdateLinks() {
    // A copy: a link's refresh never changes the lists, but a list walked while it is changed is no list.
    CFOCompList links;
    CollectLinks(links);
    for (CFOCompList::POSITION pos = links.GetHeadPosition(); pos;)
        static_cast<CFOLinkShape*>(links.GetNext(pos))->UpdateRoute();
}

bool CFOPortShape::LinkList::Holds(const CFOLinkShape* pLink) const {
    // Once the index is built it answers by hash lookup; below IndexFrom links the list is
    // searched entry by entry.
    return pIndex ? pIndex->count(pLink) != 0 : list.Find(pLink) != nullptr;
}

void CFOPortShape::LinkList::Add(CFOLinkShape* pLink) {
    // Null and already listed links are ignored, so each link is in a given list at most once.
    if (!pLink || Holds(pLink))
        return;
    const CFOCompList::POSITION added = list.AddTail(pLink);
    if (pIndex) {
        // Once an index exists, every new node is recorded in it, keeping it in step with the
        // list.
        pIndex->emplace(pLink, added);
    } else if (list.GetCount() >= IndexFrom) {
        pIndex = std::make_unique<std::unordered_map<const CFOLinkShape*, CFOCompList::POSITION>>();
        for (CFOCompList::POSITION pos = list.GetHeadPosition(); pos;) {
            // The position is saved before GetNext advances it.
            const CFOCompList::POSITION at = pos;
            pIndex->emplace(static_cast<const CFOLinkShape*>(list.GetNext(pos)), at);
        }
    }
}

bool CFOPortShape::LinkList::Remove(CFOLinkShape* pLink) {
    CFOCompList::POSITION pos = nullptr;
    if (pIndex) {
        const auto it = pIndex->find(pLink);
        if (it == pIndex->end())
            return false;
        pos = it->second;
        // The index entry goes before the node is removed, since RemoveAt may release the link.
        pIndex->erase(it);
    } else {
        pos = list.Find(pLink);
    }
    // A list search that finds nothing gives a null position, and so false.
    if (!pos)
        return false;
    list.RemoveAt(pos); // may delete the link: it is not used after this
    return true;
}

void CFOPortShape::AddLink(CFOLinkShape* pLink, bool bOut) {
    LinksOf(bOut).Add(pLink);
}

bool CFOPortShape::RemoveLink(CFOLinkShape* pLink, bool bOut) {
    return LinksOf(bOut).Remove(pLink);
}

bool CFOPortShape::HasLink(const CFOLinkShape* pLink) const {
    return m_outLinks.Holds(pLink) || m_inLinks.Holds(pLink);
}
// Nothing happens when a link changes; routes are refreshed only through UpdateLinks.
void CFOPortShape::OnLinkChanged() {}

void CFOPortShape::OnPortsChanged() {
    UpdateLinks();
}

void CFOPortShape::DrawBody(platform::DeviceContext* pDC) {
    // Drawn with the context's current pen and brush, on the same square the hit test uses.
    pDC->Rectangle(SquareAround(GetLinkPoint(), HalfSize));
}

void CFOPortShape::BuildArea(CFOArea& area) {
    const Rect r = SquareAround(GetLinkPoint(), HalfSize);
    const Point square[4] = {Point(r.left, r.top), Point(r.right, r.top), Point(r.right, r.bottom),
                             Point(r.left, r.bottom)};
    // The closed square becomes the hit area, and its bounds replace any position rectangle set
    // earlier.
    area.BuildClosed(square, 4);
    m_rcPosition = area.GetBoundRect();
}
