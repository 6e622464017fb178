// The filled-shape base: the port list and the forwarding of geometry to the ports.
//
// Design notes:
// - MovePoint reports the base's result: a point index outside the shape moves nothing, and saying so lets a
//   point-edit action tell a no-op from a change. The ports follow only a move that happened.
// - FitToRect works on the position rectangle as it is (normalised), not on the bounds that are widened to one unit:
//   a shape without width or height cannot be fitted by scaling and is left alone.
// - The link operations walk the ports' link lists, which only the model's link makers fill; a link's ends are asked
//   through GetLinkStartPort/GetLinkEndPort.
#include "annotation/shapes/CFODrawPortsShape.h"

#include "annotation/shapes/CFOCompProperties.h"
#include "annotation/shapes/CFOLinkShape.h"
#include "annotation/shapes/CFOPortShape.h"
#include "annotation/shapes/FOGeometry.h"
#include "annotation/shapes/FO_VALUE.h"
#include "platform/DeviceContext.h"

#include <algorithm>
#include <climits>

using platform::Archive;
using platform::ArchiveException;
using platform::DeviceContext;
using platform::Point;
using platform::Rect;

ORV_IMPLEMENT_SERIAL(CFODrawPortsShape, &CFODrawShape::classInfo, FOIUnknown::Schema)

namespace {

// Holds one reference on a shape for the length of a scope.
class ScopedRef {
public:
    explicit ScopedRef(FOIUnknown* p) : m_p(p) {
        if (m_p)
            m_p->AddRef();
    }
    ~ScopedRef() {
        if (m_p)
            m_p->Release();
    }
    // Not copyable, so each AddRef made here is matched by exactly one Release.
    ScopedRef(const ScopedRef&) = delete;
    ScopedRef& operator=(const ScopedRef&) = delete;

private:
    FOIUnknown* m_p;
};

CFOPortShape* AsPort(FOIUnknown* p) {
    // Null and anything not of the port class give null, which is how every port loop here skips
    // foreign list entries.
    return p && p->IsKindOf(&CFOPortShape::classInfo) ? static_cast<CFOPortShape*>(p) : nullptr;
}

// Runs the shape's own transform; whether it was made (one that would take a point past the coordinate bound is
// not, and then the ports stay as they are too).
template <class Transform> bool MadeOnShape(CFODrawShape& shape, Transform transform) {
    // The matrix is copied first and compared afterwards; an unchanged matrix is read as a refused
    // transform, so one that changes nothing, such as a scale by 1 on both axes, also counts as
    // not made and the ports are left alone.
    const CFOMatrix before = *shape.GetOrCreateMatrix();
    transform();
    return !(*shape.GetOrCreateMatrix() == before);
}

} // namespace

// ---- Construction and copying ----

CFODrawPortsShape::CFODrawPortsShape() {
    // New shapes get a one-unit pen in colour 0; without a property set these defaults are
    // skipped.
    if (CFOCompProperties* pProps = GetCompProperties()) {
        pProps->SetPenWidth(1);
        pProps->SetLineColor(0);
    }
    ClearTrackPen();
}

// Delegating to the default constructor first sets up the defaults and an empty port list before
// Copy overwrites them.
CFODrawPortsShape::CFODrawPortsShape(const CFODrawPortsShape& source) : CFODrawPortsShape() {
    Copy(source);
}

CFODrawPortsShape::~CFODrawPortsShape() {
    // Each port's owner is cleared before the list empties, so no port keeps pointing at a
    // destroyed shape.
    RemoveAllPorts();
}

void CFODrawPortsShape::Copy(const CFODrawPortsShape& source) {
    // Without this guard a self-copy would run RemoveAllPorts on its own list and then clone from
    // that now empty list, losing every port.
    if (&source == this)
        return;
    CFODrawShape::Copy(source);
    // The bound rectangle, not the raw position, so the copy never starts with an empty position.
    m_rcPosition = source.GetBoundRect();
    RemoveAllPorts();
    // Ports are cloned and re-owned rather than shared, so each shape holds its own port objects.
    source.ForEachPort([this](CFOPortShape* pPort) {
        auto* pClone = static_cast<CFOPortShape*>(pPort->Clone());
        pClone->SetOwner(this);
        m_ports.AddTail(pClone);
    });
}

CFODrawShape* CFODrawPortsShape::Clone() const {
    return new CFODrawPortsShape(*this);
}

template <class F> void CFODrawPortsShape::ForEachPort(F f) const {
    // GetNext advances pos before the callback runs; entries that are not ports are passed over.
    for (CFOCompList::POSITION pos = m_ports.GetHeadPosition(); pos;) {
        if (CFOPortShape* pPort = AsPort(m_ports.GetNext(pos)))
            f(pPort);
    }
}

// ---- Record ----

void CFODrawPortsShape::SerializeAtomic(Archive& ar, const std::function<void(Archive&)>& base,
                                        const std::function<void(Archive&)>& rest) {
    // Storing writes the base record, then the rest, in that order; loading reads them in the same
    // order.
    if (ar.IsStoring()) {
        base(ar);
        rest(ar);
        return;
    }
    // Before reading, the base's current state is stored into a scratch archive so it can be
    // restored if the rest fails.
    Archive before;
    base(before);
    base(ar);
    try {
        rest(ar);
    } catch (...) {
        // An archive built from the saved bytes reads the base back, so a record that breaks in
        // the ports leaves the base state as it was before the load; the exception then goes on to
        // the caller.
        Archive restore(before.Bytes());
        base(restore);
        throw;
    }
}

void CFODrawPortsShape::Serialize(Archive& ar) {
    SerializeAtomic(
        ar, [this](Archive& a) { CFODrawShape::Serialize(a); },
        [this](Archive& a) {
            if (a.IsStoring()) {
                // The count comes first as int32, then each port as an archived object.
                a << static_cast<int32_t>(m_ports.GetCount());
                ForEachPort([&a](CFOPortShape* pPort) { a.WriteObject(pPort); });
                return;
            }
            int32_t nPorts = 0;
            a >> nPorts;
            // Every archived object takes at least two bytes.
            if (nPorts < 0 || nPorts > a.Remaining() / 2)
                throw ArchiveException(ArchiveException::BadLength);
            // E.g. with 10 bytes left a count of 6 is refused before anything is read. Ports
            // gather in a local list, so a throw partway leaves the shape's current ports
            // untouched.
            CFOCompList ports(PortBlockSize);
            for (int32_t i = 0; i < nPorts; ++i) {
                bool created = false;
                CFOPortShape* pPort = a.ReadObjectAs<CFOPortShape>(&created);
                if (!pPort)
                    throw ArchiveException(ArchiveException::BadClass);
                // A back-reference would put one port into two shapes.
                if (!created)
                    throw ArchiveException(ArchiveException::BadIndex);
                ports.AddTail(pPort);
            }
            // The old ports are released only after every new port has been read, and each new one
            // gets this shape as owner through AddPort.
            RemoveAllPorts();
            for (CFOCompList::POSITION pos = ports.GetHeadPosition(); pos;)
                AddPort(AsPort(ports.GetNext(pos)));
        });
}

// ---- Geometry forwarded to the ports ----

void CFODrawPortsShape::SetRectAndUpdate(const Rect& rect, double scaleX, double scaleY) {
    // The ports receive the new rectangle and scales while m_rcPosition still holds the old one.
    ForEachPort([&](CFOPortShape* p) { p->SetRectAndUpdate(rect, scaleX, scaleY); });
    m_rcPosition = rect;
}

void CFODrawPortsShape::OnPortsChanged() {
    ForEachPort([](CFOPortShape* p) { p->OnPortsChanged(); });
}

void CFODrawPortsShape::Scale(double sx, double sy, double cx, double cy) {
    // Ports are scaled only when the shape's own scale was made, so a refused scale moves neither.
    if (!MadeOnShape(*this, [&] { CFODrawShape::Scale(sx, sy, cx, cy); }))
        return;
    ForEachPort([&](CFOPortShape* p) { p->Scale(sx, sy, cx, cy); });
}

void CFODrawPortsShape::ScaleTracking(double sx, double sy, double cx, double cy) {
    // Tracking forwards to the ports without the made-or-not check that Scale and Rotate use.
    CFODrawShape::ScaleTracking(sx, sy, cx, cy);
    ForEachPort([&](CFOPortShape* p) { p->ScaleTracking(sx, sy, cx, cy); });
}

void CFODrawPortsShape::Rotate(int nAngle, double cx, double cy) {
    if (!MadeOnShape(*this, [&] { CFODrawShape::Rotate(nAngle, cx, cy); }))
        return;
    ForEachPort([&](CFOPortShape* p) { p->Rotate(nAngle, cx, cy); });
}

void CFODrawPortsShape::RotateTracking(int nAngle, double cx, double cy) {
    CFODrawShape::RotateTracking(nAngle, cx, cy);
    ForEachPort([&](CFOPortShape* p) { p->RotateTracking(nAngle, cx, cy); });
}

bool CFODrawPortsShape::MovePoint(int nIndex, int dx, int dy) {
    if (!CFODrawShape::MovePoint(nIndex, dx, dy))
        return false;
    ForEachPort([&](CFOPortShape* p) { p->MovePoint(nIndex, dx, dy); });
    return true;
}

void CFODrawPortsShape::Offset(int dx, int dy) {
    LimitOffset(dx, dy); // the ports move as far as the shape
    CFODrawShape::Offset(dx, dy);
    ForEachPort([&](CFOPortShape* p) { p->Offset(dx, dy); });
}

void CFODrawPortsShape::TrackOffset(int dx, int dy, int a, int b) {
    CFODrawShape::TrackOffset(dx, dy, a, b);
    ForEachPort([&](CFOPortShape* p) { p->TrackOffset(dx, dy, a, b); });
}

void CFODrawPortsShape::FitToRect(const Rect& rect) {
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    // Normalised so a rectangle stored with swapped corners still gives positive widths below.
    Rect b = m_rcPosition;
    b.NormalizeRect();
    if (b.right == b.left || b.bottom == b.top)
        return;
    // E.g. position (0,0)-(100,50) fitted to (10,10)-(60,110): sx=0.5, sy=2, dx=dy=10; x shrinks
    // about (0,0) to (0,0)-(50,50), the move gives (10,10)-(60,60), then y grows about (10,10) to
    // (10,10)-(60,110).
    const double sx = (double(rect.right) - rect.left) / (double(b.right) - b.left);
    const double sy = (double(rect.bottom) - rect.top) / (double(b.bottom) - b.top);
    // Differences are taken in 64 bits and held to the int32 range, so far-apart corners cannot
    // overflow the offset.
    const auto clamp = [](int64_t v) { return int(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    const int dx = clamp(int64_t(rect.left) - b.left);
    const int dy = clamp(int64_t(rect.top) - b.top);
    // A fit that would take a point past the coordinate bound is not made. One that stays inside is made in steps
    // that stay inside too: what shrinks shrinks in place first, then the move, then what grows grows.
    CFOMatrix fitted = *GetOrCreateMatrix();
    // The trial matrix applies the move, then the scale about the target's top-left corner, which
    // is the net effect of the three steps below.
    fitted.TranslateBy(Point(dx, dy));
    fitted.Translate(-double(rect.left), -double(rect.top));
    fitted.Scale(sx, sy);
    fitted.Translate(rect.left, rect.top);
    if (!TransformFits(fitted))
        return;
    // Factors above 1 are capped at 1 here so only shrinking happens before the move.
    if (sx < 1 || sy < 1)
        Scale(std::min(sx, 1.0), std::min(sy, 1.0), b.left, b.top);
    Offset(dx, dy);
    if (sx > 1 || sy > 1)
        Scale(std::max(sx, 1.0), std::max(sy, 1.0), rect.left, rect.top);
    // Tracking state and area are refreshed once, after the last step, to match the fitted
    // geometry.
    BeginTracking();
    UpdateArea();
}

void CFODrawPortsShape::OffsetPorts() {
    const Rect bounds = GetBoundRect();
    // Each port is placed again against the current bounds.
    ForEachPort([&](CFOPortShape* p) { p->PlaceInRect(bounds); });
}

void CFODrawPortsShape::OnEditChanged() {}

void CFODrawPortsShape::RecalcBounds() {
    // The points' bounds replace whatever position was stored.
    m_rcPosition = GetPointsBoundRect();
}

bool CFODrawPortsShape::TrackMovePoint(int nIndex, int dx, int dy) {
    if (!CFODrawShape::TrackMovePoint(nIndex, dx, dy))
        return false;
    ForEachPort([&](CFOPortShape* p) { p->TrackMovePoint(nIndex, dx, dy); });
    return true;
}

void CFODrawPortsShape::BeginTracking() {
    // The track points are resized only when their count differs, so the base tracks one track
    // point per shape point.
    if (m_nTrackCount != m_nPointCount)
        SetTrackPointCount(m_nPointCount);
    CFODrawShape::BeginTracking();
    ForEachPort([](CFOPortShape* p) { p->BeginTracking(); });
}

// ---- Drawing ----

void CFODrawPortsShape::DrawTrackOutline(DeviceContext* pDC) {
    CFODrawShape::DrawTrackOutline(pDC);
    DrawPortsOutline(pDC);
}

// Empty here, so DrawTrackOutline adds nothing beyond the base outline unless this is overridden.
void CFODrawPortsShape::DrawPortsOutline(DeviceContext*) {}

void CFODrawPortsShape::DrawShadow(DeviceContext* pDC) {
    // The shadow is the shape's points filled as one polygon.
    DrawShadowPolygon(pDC, m_points.data(), m_nPointCount);
}

void CFODrawPortsShape::DrawBodyAlt(DeviceContext*) {}
// Both body hooks draw nothing at this level.
void CFODrawPortsShape::DrawBody(DeviceContext*) {}

void CFODrawPortsShape::OnDraw(DeviceContext* pDC) {
    CFODrawShape::OnDraw(pDC);
    // Ports are drawn after the shape, so they paint over it.
    DrawPorts(pDC, true);
}

void CFODrawPortsShape::DrawPorts(DeviceContext* pDC, bool bFlag) {
    // Nothing is drawn when printing, when the caller passes false, or while m_bDrawState is off.
    if (!pDC || pDC->IsPrinting() || !bFlag || !m_bDrawState)
        return;
    // A shape with properties whose Visible style is 0 hides its ports; one without properties
    // still shows them.
    if (GetCompProperties() && !GetStyleInt(FOProp::Visible))
        return;
    ForEachPort([pDC](CFOPortShape* p) { p->OnDraw(pDC); });
}

// ---- Ports ----

void CFODrawPortsShape::OnPortsLinkChanged() {
    ForEachPort([](CFOPortShape* p) { p->OnLinkChanged(); });
}

int CFODrawPortsShape::GetPortCount() const {
    return m_ports.GetCount();
}

CFOPortShape* CFODrawPortsShape::GetPortAt(int nIndex) const {
    // Out-of-range indexes give null; otherwise the list is walked from the head, so the cost
    // grows with the index.
    if (nIndex < 0 || nIndex >= m_ports.GetCount())
        return nullptr;
    CFOCompList::POSITION pos = m_ports.GetHeadPosition();
    for (int i = 0; i < nIndex; ++i)
        m_ports.GetNext(pos);
    return AsPort(m_ports.GetAt(pos));
}

// Null is refused; there is no duplicate check, so adding the same port twice lists it twice.
bool CFODrawPortsShape::AddPort(CFOPortShape* pPort) {
    if (!pPort)
        return false;
    m_ports.AddTail(pPort);
    pPort->SetOwner(this);
    return true;
}

void CFODrawPortsShape::AddPorts(const CFOCompList& list) {
    for (CFOCompList::POSITION pos = list.GetHeadPosition(); pos;) {
        // Non-port entries are skipped without any report.
        if (CFOPortShape* pPort = AsPort(list.GetNext(pos))) {
            pPort->SetOwner(this);
            m_ports.AddTail(pPort);
        }
    }
}

bool CFODrawPortsShape::RemovePort(CFOPortShape* pPort) {
    // Find gives the first matching entry only; a null port or one not in the list returns false
    // and changes nothing.
    CFOCompList::POSITION pos = pPort ? m_ports.Find(pPort) : nullptr;
    if (!pos)
        return false;
    pPort->SetOwner(nullptr);
    m_ports.RemoveAt(pos);
    return true;
}

void CFODrawPortsShape::RemovePorts(const CFOCompList& list) {
    for (CFOCompList::POSITION pos = list.GetHeadPosition(); pos;)
        RemovePort(AsPort(list.GetNext(pos)));
}

void CFODrawPortsShape::RemoveAllPorts() {
    // Owners are cleared before the list empties, so no detached port still names this shape.
    ForEachPort([](CFOPortShape* p) { p->SetOwner(nullptr); });
    m_ports.RemoveAll();
}

void CFODrawPortsShape::UpdatePorts() {
    ForEachPort([](CFOPortShape* p) { p->UpdateLinks(); });
}

// ---- Link walking ----

CFOPortShape* CFODrawPortsShape::GetLinkStartPort(const FOIUnknown* pLink) const {
    // Anything not a link shape, null included, gives null.
    const auto* pLinkShape = dynamic_cast<const CFOLinkShape*>(pLink);
    return pLinkShape ? pLinkShape->GetStartPort() : nullptr;
}

CFOPortShape* CFODrawPortsShape::GetLinkEndPort(const FOIUnknown* pLink) const {
    const auto* pLinkShape = dynamic_cast<const CFOLinkShape*>(pLink);
    return pLinkShape ? pLinkShape->GetEndPort() : nullptr;
}

int CFODrawPortsShape::CollectLinks(CFOCompList& list) const {
    int n = 0;
    // Every port appends to the same list; the result is the sum of the counts the ports report.
    ForEachPort([&](CFOPortShape* p) { n += p->CollectLinks(list); });
    return n;
}

int CFODrawPortsShape::CollectLinks2(CFOCompList& list) const {
    int n = 0;
    ForEachPort([&](CFOPortShape* p) { n += p->CollectOutLinks(list); });
    return n;
}

int CFODrawPortsShape::CollectLinks3(CFOCompList& list) const {
    int n = 0;
    ForEachPort([&](CFOPortShape* p) { n += p->CollectInLinks(list); });
    return n;
}

// Named forms of the three numbered collectors, with matching signatures so they can be passed as
// member pointers below.
int CFODrawPortsShape::CollectAllLinks(CFOCompList& list) const {
    return CollectLinks(list);
}

int CFODrawPortsShape::CollectOutLinks(CFOCompList& list) const {
    return CollectLinks2(list);
}

int CFODrawPortsShape::CollectInLinks(CFOCompList& list) const {
    return CollectLinks3(list);
}

template <class F>
void CFODrawPortsShape::ForEachGatheredLink(int (CFODrawPortsShape::*collect)(CFOCompList&) const, F f) const {
    // Links are gathered into a scratch list first, so the callback walks that list rather than
    // the ports' own link lists.
    CFOCompList links(PortBlockSize);
    (this->*collect)(links);
    for (CFOCompList::POSITION pos = links.GetHeadPosition(); pos;)
        f(links.GetNext(pos));
}

bool CFODrawPortsShape::HasLinkTo(const FOIUnknown* pLink) const {
    bool found = false;
    // Only outgoing links are checked; the walk does not stop at a match, and once found stays
    // true.
    ForEachGatheredLink(&CFODrawPortsShape::CollectOutLinks, [&](FOIUnknown* l) { found = found || l == pLink; });
    return found;
}

int CFODrawPortsShape::CollectLinkedShapes(const CFODrawShape* pShape, CFOCompList& list) const {
    // Outgoing links ending at pShape come first, then incoming links starting at it, all in the
    // same list.
    return CollectOutLinkedShapes(pShape, list) + CollectInLinkedShapes(pShape, list);
}

int CFODrawPortsShape::CollectOutLinkedShapes(const CFODrawShape* pShape, CFOCompList& list) const {
    int n = 0;
    ForEachGatheredLink(&CFODrawPortsShape::CollectOutLinks, [&](FOIUnknown* l) {
        // Outgoing links match on the owner of their end port.
        const CFOPortShape* pEnd = GetLinkEndPort(l);
        if (pEnd && pEnd->GetOwner() == pShape) {
            list.AddTail(l);
            ++n;
        }
    });
    return n;
}

int CFODrawPortsShape::CollectInLinkedShapes(const CFODrawShape* pShape, CFOCompList& list) const {
    int n = 0;
    ForEachGatheredLink(&CFODrawPortsShape::CollectInLinks, [&](FOIUnknown* l) {
        // Incoming links match on the owner of their start port.
        const CFOPortShape* pStart = GetLinkStartPort(l);
        if (pStart && pStart->GetOwner() == pShape) {
            list.AddTail(l);
            ++n;
        }
    });
    return n;
}

CFOPortShape* CFODrawPortsShape::GetOtherPortOfLink(const FOIUnknown* pLink) const {
    CFOPortShape* pStart = GetLinkStartPort(pLink);
    CFOPortShape* pEnd = GetLinkEndPort(pLink);
    // If both ends belong to this shape, the start test wins and the end port is returned.
    if (pStart && pStart->GetOwner() == this)
        return pEnd;
    if (pEnd && pEnd->GetOwner() == this)
        return pStart;
    return nullptr;
}

CFOPortShape* CFODrawPortsShape::GetOwnPortOfLink(const FOIUnknown* pLink) const {
    CFOPortShape* pStart = GetLinkStartPort(pLink);
    // The start port is preferred when both ends belong to this shape.
    if (pStart && pStart->GetOwner() == this)
        return pStart;
    CFOPortShape* pEnd = GetLinkEndPort(pLink);
    if (pEnd && pEnd->GetOwner() == this)
        return pEnd;
    return nullptr;
}

int CFODrawPortsShape::CollectLinksToShape(const CFODrawShape* pShape, CFOCompList& list) const {
    int n = 0;
    ForEachGatheredLink(&CFODrawPortsShape::CollectAllLinks, [&](FOIUnknown* l) {
        const CFOPortShape* pStart = GetLinkStartPort(l);
        const CFOPortShape* pEnd = GetLinkEndPort(l);
        // A link counts when either end's owner is pShape.
        if ((pStart && pStart->GetOwner() == pShape) || (pEnd && pEnd->GetOwner() == pShape)) {
            list.AddTail(l);
            ++n;
        }
    });
    return n;
}

CFODrawShape* CFODrawPortsShape::GetOtherShapeOfLink(const FOIUnknown* pLink) const {
    const CFOPortShape* pPort = GetOtherPortOfLink(pLink);
    return pPort ? pPort->GetOwner() : nullptr;
}

// The list doubles as the visited set: a shape already in it is skipped, which ends the recursion
// on cycles. The start shape is not put in first, so with A linked out to B and B out to A, A's
// walk adds B, B's walk adds A, A's next walk finds B present, and the list ends as B, A.
int CFODrawPortsShape::CollectConnected(int (CFODrawPortsShape::*collect)(CFOCompList&) const,
                                        int (CFODrawPortsShape::*recurse)(CFOCompList&), CFOCompList& list) {
    int n = 0;
    ForEachGatheredLink(collect, [&](FOIUnknown* l) {
        CFODrawShape* pOther = GetOtherShapeOfLink(l);
        if (!pOther || list.Find(pOther))
            return;
        list.AddTail(pOther);
        // n counts only shapes added at this level; the recursive call's count is dropped.
        ++n;
        // Shapes without ports are listed but not walked further.
        if (pOther->IsKindOf(&CFODrawPortsShape::classInfo))
            (static_cast<CFODrawPortsShape*>(pOther)->*recurse)(list);
    });
    return n;
}

int CFODrawPortsShape::CollectAllConnected(CFOCompList& list) {
    return CollectConnected(&CFODrawPortsShape::CollectAllLinks, &CFODrawPortsShape::CollectAllConnected, list);
}

int CFODrawPortsShape::CollectOutConnected(CFOCompList& list) {
    return CollectConnected(&CFODrawPortsShape::CollectOutLinks, &CFODrawPortsShape::CollectOutConnected, list);
}

int CFODrawPortsShape::CollectInConnected(CFOCompList& list) {
    return CollectConnected(&CFODrawPortsShape::CollectInLinks, &CFODrawPortsShape::CollectInConnected, list);
}

// ---- Finding and creating ports ----

CFOPortShape* CFODrawPortsShape::FindPortAt(const Point& point) const {
    // When several ports pass the hit test, the last one wins.
    CFOPortShape* pHit = nullptr;
    ForEachPort([&](CFOPortShape* p) {
        if (p->HitTestPort(point))
            pHit = p;
    });
    if (pHit)
        return pHit;
    Rect r = GetBoundRect();
    // The inset is capped at half the size; for a shape 10 wide the x inset is at most 5, and at 5
    // no x passes the test below, so only a direct hit finds a port.
    const int dx = int(std::min<int64_t>(PortBorder, (int64_t(r.right) - r.left) / 2));
    const int dy = int(std::min<int64_t>(PortBorder, (int64_t(r.bottom) - r.top) / 2));
    if (!(int64_t(point.x) >= int64_t(r.left) + dx && int64_t(point.x) < int64_t(r.right) - dx &&
          int64_t(point.y) >= int64_t(r.top) + dy && int64_t(point.y) < int64_t(r.bottom) - dy))
        return nullptr;
    CFOPortShape* pNearest = nullptr;
    // Distances are truncated to whole units; on a tie the earlier port stays, as only a strictly
    // smaller distance replaces it.
    int64_t best = 0;
    ForEachPort([&](CFOPortShape* p) {
        const Point q = p->GetLinkPoint();
        const int64_t d = static_cast<int64_t>(FODistance(point.x, point.y, q.x, q.y));
        if (!pNearest || d < best) {
            pNearest = p;
            best = d;
        }
    });
    return pNearest;
}

CFOPortShape* CFODrawPortsShape::FindPortByPosition(double rx, double ry) const {
    CFOPortShape* pFound = nullptr;
    ForEachPort([&](CFOPortShape* p) {
        // Exact double comparison, so only identical relative positions match; the last match
        // wins.
        if (p->GetRelX() == rx && p->GetRelY() == ry)
            pFound = p;
    });
    return pFound;
}

CFOPortShape* CFODrawPortsShape::FindCenterPort() const {
    CFOPortShape* pFound = nullptr;
    ForEachPort([&](CFOPortShape* p) {
        // Accepts 0.49 to 0.51 on both axes; the first match wins.
        const auto near = [](double v) { return v >= 0.49 && v <= 0.51; };
        if (!pFound && near(p->GetRelX()) && near(p->GetRelY()))
            pFound = p;
    });
    return pFound;
}

CFOPortShape* CFODrawPortsShape::CreatePortAt(double rx, double ry) {
    return CreatePortAtRel(nullptr, rx, ry);
}

CFOPortShape* CFODrawPortsShape::CreatePortAtRel(CFOPortShape* pPort, double rx, double ry) {
    const Rect r = GetBoundRect();
    // E.g. bounds (10,20)-(110,220) with rx=0.25, ry=0.5 give x=35, y=120.
    const int x = FORound(r.left + (double(r.right) - r.left) * rx);
    const int y = FORound(r.top + (double(r.bottom) - r.top) * ry);
    if (!pPort)
        pPort = new CFOPortShape;
    pPort->PlacePort(x, y, this);
    pPort->SetRelative(rx, ry);
    {
        // One extra reference is held on the port while AddPort runs and released at the closing
        // brace.
        ScopedRef hold(pPort);
        AddPort(pPort);
    }
    pPort->SetOwner(this);
    return pPort;
}

CFOPortShape* CFODrawPortsShape::CreatePortAtPoint(const Point& point) {
    return CreatePortAtPoint2(nullptr, point);
}

CFOPortShape* CFODrawPortsShape::CreatePortAtPoint2(CFOPortShape* pPort, const Point& point) {
    // GetBoundRect is never empty, so both divisions are by at least 1.
    const Rect r = GetBoundRect();
    // E.g. bounds (0,0)-(200,100) and point (50,75) give rx=0.25, ry=0.75; points outside the
    // bounds give values outside 0 to 1, passed on unchanged.
    const double rx = (double(point.x) - r.left) / (double(r.right) - r.left);
    const double ry = (double(point.y) - r.top) / (double(r.bottom) - r.top);
    return CreatePortAtRel(pPort, rx, ry);
}

CFOPortShape* CFODrawPortsShape::CreateDefaultPort(int nCode) {
    static constexpr double kPositions[9][2] = {{0.5, 0.5}, {0, 0},   {0.5, 0}, {1, 0},  {1, 0.5},
                                                {1, 1},     {0.5, 1}, {0, 1},   {0, 0.5}};
    // Code 0 is the centre and 1 to 8 go clockwise round the edge from the top-left corner; any
    // other code falls back to the top-left corner.
    const double* pos = nCode >= 0 && nCode < 9 ? kPositions[nCode] : kPositions[1];
    return CreatePortAt(pos[0], pos[1]);
}

// ---- Style helpers ----

void CFODrawPortsShape::FillCurrentPoints(DeviceContext* pDC, bool bBezier) {
    const CFOCompProperties* pProps = GetCompProperties();
    if (!pProps)
        return;
    // A member pointer picks FillPolygon2 for bBezier and FillPolygon otherwise, with the same
    // arguments.
    const auto fill = bBezier ? &CFODrawShape::FillPolygon2 : &CFODrawShape::FillPolygon;
    (this->*fill)(pDC, m_points.data(), m_nPointCount, pProps->GetFillColor(), pProps->GetPatternColor(),
                  pProps->GetBrushType());
}

void CFODrawPortsShape::SetStyleInt(int nPropId, int nValue) {
    FO_VALUE value;
    value.m_nType = FOValueKind::Int;
    value.m_nValue = nValue;
    value.m_bValue = nValue;
    SetPropValue(nPropId, value);
}

void CFODrawPortsShape::SetStyleBool(int nPropId, bool bValue) {
    FO_VALUE value;
    value.m_nType = FOValueKind::Bool;
    value.m_bValue = bValue ? 1 : 0;
    SetPropValue(nPropId, value);
}

void CFODrawPortsShape::SetStyleColor(int nPropId, platform::COLORREF crValue) {
    FO_VALUE value;
    value.m_nType = FOValueKind::Color;
    value.m_crValue = crValue;
    SetPropValue(nPropId, value);
}

void CFODrawPortsShape::SetStyleString(int nPropId, const QString& value) {
    FO_VALUE v;
    v.m_nType = FOValueKind::String;
    v.m_strValue = value;
    SetPropValue(nPropId, v);
}
