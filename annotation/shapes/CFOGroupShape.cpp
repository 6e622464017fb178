/*
 * Keeps a group's member shapes and refits its four-point frame to the union of their bounds.
 * Adding a member joins it to running sums of bounds, area bounds and drawn reach, stamped with
 * the member list's change count, so a join looks at the new member alone; any other change sums
 * every member again. FitFrame takes the summed bounds as the frame's corners, through a matching
 * transform when the stored points form a rectangle, then places the ports, and UpdatePositionRect
 * reads the same sums while m_bSumsHeld is set. A move runs in two passes: OffsetHeld shifts
 * frames and members at every depth, then FitHeldFrames refits groups innermost first.
 */
#include "annotation/shapes/CFOGroupShape.h"

#include "annotation/shapes/CFOArea.h"
#include "annotation/shapes/FOGeometry.h"
#include "annotation/shapes/FOPropertyIds.h"
#include "annotation/shapes/FOPropertyTable.h"
#include "platform/Archive.h"

#include <algorithm>
#include <cstdint>
#include <utility>

using platform::Point;
using platform::Rect;

// Each side is widened by the margin in 64 bits, so a bound near the int limits plus the margin
// cannot overflow; e.g. bounds (0,0,100,50) with margin 5 give the reach (-5,-5,105,55).
void CFOGroupShape::DrawnReach::Add(const Rect& bounds, int nMargin) {
    const int64_t m = nMargin;
    m_bAny = true;
    m_left = std::min(m_left, bounds.left - m);
    m_top = std::min(m_top, bounds.top - m);
    m_right = std::max(m_right, bounds.right + m);
    m_bottom = std::max(m_bottom, bounds.bottom + m);
}

// The farthest the drawing sticks out past r on any side, and never below 0; e.g. the reach
// (-5,-5,105,55) against r (0,0,100,50) gives 5. With nothing added it answers 0 rather than a
// distance from the INT64 sentinels.
int64_t CFOGroupShape::DrawnReach::Past(const Rect& r) const {
    if (!m_bAny)
        return 0;
    return std::max<int64_t>({0, r.left - m_left, r.top - m_top, m_right - r.right, m_bottom - r.bottom});
}

// The composite is registered with the group as its base class, so the
// IsKindOf(&CFOGroupShape::classInfo) walks below also descend into composites.
ORV_IMPLEMENT_SERIAL(CFOGroupShape, &CFODrawPortsShape::classInfo, FOIUnknown::Schema)
ORV_IMPLEMENT_SERIAL(CFOCompositeShape, &CFOGroupShape::classInfo, FOIUnknown::Schema)

CFOGroupShape::CFOGroupShape() : CFOGroupShape(KitType) {}

// The kit type lives in the ShapeType property; the composite passes its own value here.
CFOGroupShape::CFOGroupShape(int nKitType) {
    SetPropValue(FOProp::ShapeType, FOIntValue(nKitType));
}

// Members are cloned one by one, so the copy holds a separate tree. Their areas are built before
// the group's own, since the group's area is made from theirs.
CFOGroupShape::CFOGroupShape(const CFOGroupShape& source) : CFOGroupShape() {
    Copy(source);
    for (CFOCompList::POSITION pos = source.m_members.GetHeadPosition(); pos;) {
        CFODrawShape* pCopy = source.m_members.GetNext(pos)->Clone();
        m_members.AddTail(pCopy);
    }
    UpdateMemberAreas();
    UpdateArea();
}

CFOGroupShape::~CFOGroupShape() = default;

// On loading, the areas are placed again but the frame is not refitted, so a frame as the record
// wrote it (turned, say) stays.
void CFOGroupShape::Serialize(platform::Archive& ar) {
    CFODrawPortsShape::Serialize(ar);
    m_members.Serialize(ar);
    if (!ar.IsStoring()) {
        UpdateMemberAreas();
        UpdateArea();
    }
}

CFODrawShape* CFOGroupShape::Clone() const {
    return new CFOGroupShape(*this);
}

// Depth first: each member is compared, and a member group is searched before the next member is
// tried. The walk ends because AddMember refuses any join that would make a cycle.
bool CFOGroupShape::Holds(const CFODrawShape* pShape) const {
    for (CFOCompList::POSITION pos = m_members.GetHeadPosition(); pos;) {
        const CFODrawShape* pMember = m_members.GetNext(pos);
        if (pMember == pShape)
            return true;
        if (pMember->IsKindOf(&CFOGroupShape::classInfo) && static_cast<const CFOGroupShape*>(pMember)->Holds(pShape))
            return true;
    }
    return false;
}

namespace {
// Sets the flag for its scope, and gives it back its value after.
class HoldFlag {
public:
    // The old value is saved before the flag is set, so nested holders restore in reverse order
    // and an inner scope ending does not clear an outer scope's hold.
    explicit HoldFlag(bool& bFlag) : m_bFlag(bFlag), m_bWas(bFlag) { m_bFlag = true; }
    ~HoldFlag() { m_bFlag = m_bWas; }
    HoldFlag(const HoldFlag&) = delete;
    HoldFlag& operator=(const HoldFlag&) = delete;

private:
    bool& m_bFlag;
    bool m_bWas;
};
} // namespace

void CFOGroupShape::AddMember(CFODrawShape* pShape) {
    if (!pShape || pShape == this || IsMember(pShape))
        return;
    // Adding a group that already contains this one would make a cycle.
    if (pShape->IsKindOf(&CFOGroupShape::classInfo) && static_cast<CFOGroupShape*>(pShape)->Holds(this))
        return;
    // The change count is taken before the append, so the cached set and sums are extended in
    // place only when they were current just before it. Otherwise the sums are made again at once,
    // and the set is made again later by IsMember.
    const uint64_t nChanges = m_members.GetChangeCount();
    m_members.AddTail(pShape);
    if (m_pMemberSet && m_nMemberSetChanges == nChanges) {
        m_pMemberSet->insert(pShape);
        m_nMemberSetChanges = m_members.GetChangeCount();
    }
    if (m_sums.bValid && m_sums.nChanges == nChanges) {
        m_sums.Add(pShape);
        m_sums.nChanges = m_members.GetChangeCount();
    } else {
        SumMembers();
    }
    // The hold keeps FitFrame, and the placing it triggers, from summing every member again: the
    // sums were just brought up to date.
    const HoldFlag held(m_bSumsHeld);
    FitFrame();
}

// Below MemberSetFrom (16) members a linear Find answers. From 16 on, a hash set is built and
// reused while its change count matches the list's; any change not mirrored into the set leaves
// the count behind, and the next query builds the set anew.
bool CFOGroupShape::IsMember(const CFODrawShape* pShape) {
    if (m_members.GetCount() < MemberSetFrom)
        return m_members.Find(pShape) != nullptr;
    if (!m_pMemberSet || m_nMemberSetChanges != m_members.GetChangeCount()) {
        m_pMemberSet = std::make_unique<std::unordered_set<const CFODrawShape*>>();
        m_pMemberSet->reserve(size_t(m_members.GetCount()));
        for (CFOCompList::POSITION pos = m_members.GetHeadPosition(); pos;)
            m_pMemberSet->insert(m_members.GetNext(pos));
        m_nMemberSetChanges = m_members.GetChangeCount();
    }
    return m_pMemberSet->count(pShape) != 0;
}

void CFOGroupShape::MemberSums::Add(const CFODrawShape* pMember) {
    // The first member's rectangle is taken as it is rather than united with the default Rect.
    const Rect b = pMember->GetBoundRect();
    rcBounds = bAnyMember ? FOUnionRect(rcBounds, b) : b;
    bAnyMember = true;
    drawn.Add(b, pMember->GetExtraMargin());
    // The rectangle BuildArea would leave: the union of the pieces in order is the union of each member's union. A
    // member group answers from its own last placing, so that no area is built on the way.
    Rect r;
    if (pMember->IsKindOf(&CFOGroupShape::classInfo)) {
        const auto* pGroup = static_cast<const CFOGroupShape*>(pMember);
        // A member group without pieces adds nothing to rcArea, as BuildArea appends no pieces for
        // it either.
        if (!pGroup->m_bAreaHasPieces)
            return;
        r = pGroup->m_rcArea;
    } else {
        const CFOArea& area = pMember->GetArea(0);
        if (area.GetPieceCount() == 0)
            return;
        r = area.GetStoredBoundRect();
    }
    rcArea = bAnyPieces ? CFOArea::UnionRect(rcArea, r) : r;
    bAnyPieces = true;
}

// Starts from a default MemberSums, so stale pieces and reach are dropped. The sums are stamped
// with the current change count, which AddMember compares before joining one more member.
void CFOGroupShape::SumMembers() {
    m_sums = MemberSums();
    for (CFOCompList::POSITION pos = m_members.GetHeadPosition(); pos;)
        m_sums.Add(m_members.GetNext(pos));
    m_sums.bValid = true;
    m_sums.nChanges = m_members.GetChangeCount();
}

// Only a direct member is found; a shape deeper down is left to its own group. The sums are not
// held here, so FitFrame sums the remaining members again.
bool CFOGroupShape::RemoveMember(CFODrawShape* pShape) {
    CFOCompList::POSITION pos = m_members.Find(pShape);
    if (!pos)
        return false;
    m_members.RemoveAt(pos);
    FitFrame();
    return true;
}

bool CFOGroupShape::FitFrameAround(const CFODrawShape* pShape) {
    // A shape has one holder (see the record), so the walk ends at the member that leads to it.
    for (CFOCompList::POSITION pos = m_members.GetHeadPosition(); pos;) {
        CFODrawShape* pMember = m_members.GetNext(pos);
        // The recursive call refits the inner group first and this level fits after it, which
        // gives the innermost-first order.
        if (pMember == pShape || (pMember->IsKindOf(&CFOGroupShape::classInfo) &&
                                  static_cast<CFOGroupShape*>(pMember)->FitFrameAround(pShape))) {
            FitFrame();
            return true;
        }
    }
    return false;
}

// The record is read into a separate list, so a read that throws leaves m_members untouched; the
// members are swapped only after a whole read.
bool CFOGroupShape::LoadMembers(const QByteArray& record) {
    MemberList loaded;
    try {
        platform::Archive ar(record);
        loaded.Serialize(ar);
    } catch (const platform::ArchiveException&) {
        return false;
    }
    m_members.RemoveAll();
    m_members.AddTailList(loaded);
    UpdateMemberAreas();
    FitFrame();
    return true;
}

void CFOGroupShape::UpdateMemberAreas() {
    for (CFOCompList::POSITION pos = m_members.GetHeadPosition(); pos;)
        m_members.GetNext(pos)->UpdateArea();
}

// The corners are set before the base Create, starting at top-left and going clockwise, the same
// order FitFrame and MapFrameTo use.
void CFOGroupShape::Create(const Rect& rect, QString caption) {
    SetPointsArray({rect.TopLeft(), Point(rect.right, rect.top), rect.BottomRight(), Point(rect.left, rect.bottom)});
    CFODrawPortsShape::Create(rect, caption);
}

// Passed to each direct member; a member group passes it on through this same override.
void CFOGroupShape::SetView(CFOViewServices* pView) {
    CFODrawShape::SetView(pView);
    for (CFOCompList::POSITION pos = m_members.GetHeadPosition(); pos;)
        m_members.GetNext(pos)->SetView(pView);
}

void CFOGroupShape::SetModel(CFODataModel* pModel) {
    CFODrawShape::SetModel(pModel);
    for (CFOCompList::POSITION pos = m_members.GetHeadPosition(); pos;)
        m_members.GetNext(pos)->SetModel(pModel);
}

// The position follows the built area's bounds only when some member gave pieces; with none it
// keeps its last value.
void CFOGroupShape::BuildArea(CFOArea& area) {
    for (CFOCompList::POSITION pos = m_members.GetHeadPosition(); pos;)
        area.Append(m_members.GetNext(pos)->GetArea(0));
    if (area.GetPieceCount() > 0)
        m_rcPosition = area.GetStoredBoundRect();
}

bool CFOGroupShape::HitTestArea(int, int x, int y, int tolerance) const {
    // The area is the members' first areas in order, and it is hit where any of its pieces is.
    for (CFOCompList::POSITION pos = m_members.GetHeadPosition(); pos;)
        if (m_members.GetNext(pos)->HitTestArea(0, x, y, tolerance))
            return true;
    return false;
}

Rect CFOGroupShape::GetAreaBoundRect() {
    Rect bounds;
    bool bAny = false;
    UniteMemberAreaBounds(bounds, bAny);
    return bAny ? bounds : Rect();
}

void CFOGroupShape::UniteMemberAreaBounds(Rect& bounds, bool& bAny) {
    // The union of the pieces in order is the union of each member's union (a member without pieces adds none).
    for (CFOCompList::POSITION pos = m_members.GetHeadPosition(); pos;) {
        CFODrawShape* pMember = m_members.GetNext(pos);
        // A member group is walked into rather than asked for its own area, which would build it.
        if (pMember->IsKindOf(&CFOGroupShape::classInfo)) {
            static_cast<CFOGroupShape*>(pMember)->UniteMemberAreaBounds(bounds, bAny);
            continue;
        }
        CFOArea& area = pMember->GetArea(0);
        if (area.GetPieceCount() == 0)
            continue;
        const Rect r = area.GetBoundRect();
        bounds = bAny ? CFOArea::UnionRect(bounds, r) : r;
        bAny = true;
    }
}

void CFOGroupShape::UpdatePositionRect() {
    // The members summed, not built: a group refits at every member added or edited, and building its area would
    // copy the pieces of every level below each time.
    if (!m_bSumsHeld)
        SumMembers();
    // When no member has pieces, m_rcPosition keeps its last value.
    m_bAreaHasPieces = m_sums.bAnyPieces;
    m_rcArea = m_sums.rcArea;
    if (m_bAreaHasPieces)
        m_rcPosition = m_rcArea;
    // The reach is measured against both the bounds and the normalized frame, and the larger is
    // kept; e.g. a member drawn to x 120, with bounds ending at 100 and a frame at 110, gives 20.
    int64_t nReach = m_sums.drawn.Past(GetBoundRect());
    if (GetPointCount() > 0) {
        Rect frame = GetPointsBoundRect();
        frame.NormalizeRect();
        nReach = std::max(nReach, m_sums.drawn.Past(frame));
    }
    // Capped at MaxExtraMargin before the narrowing to int, so a huge 64-bit reach cannot wrap.
    m_nMemberReach = static_cast<int>(std::min<int64_t>(nReach, MaxExtraMargin));
}

int CFOGroupShape::GetExtraMargin() const {
    return std::max(CFODrawPortsShape::GetExtraMargin(), m_nMemberReach);
}

void CFOGroupShape::OnDraw(platform::DeviceContext* pDC) {
    for (CFOCompList::POSITION pos = m_members.GetHeadPosition(); pos;)
        m_members.GetNext(pos)->OnDraw(pDC);
    DrawPorts(pDC, true);
}

// Two passes, so every frame and member at every depth has moved before any group refits; fitting
// during the walk would sum members not yet shifted.
void CFOGroupShape::Offset(int dx, int dy) {
    OffsetHeld(dx, dy);
    FitHeldFrames();
}

void CFOGroupShape::OffsetHeld(int dx, int dy) {
    // The frame is captured before the base Offset moves it, so it can be compared with the
    // members' bounds.
    const PointArray frame(GetPoints(), GetPoints() + GetPointCount());
    // The frame's own move places the group, which sums the members where they still are: a frame on their bounds
    // before the move is fitted to them after it; any other (as written in a record, turned) moves as it is, so that
    // the undo gives it back.
    CFODrawPortsShape::Offset(dx, dy);
    const Rect was = m_sums.rcBounds;
    // E.g. members at (0,0,10,10) with a frame on those corners: after Offset(5,0) the flag is
    // set, and FitHeldFrames refits the frame to (5,0,15,10).
    m_bFitAfterMove = m_sums.bAnyMember && frame == PointArray{was.TopLeft(), Point(was.right, was.top),
                                                               was.BottomRight(), Point(was.left, was.bottom)};
    for (CFOCompList::POSITION pos = m_members.GetHeadPosition(); pos;) {
        CFODrawShape* pMember = m_members.GetNext(pos);
        if (pMember->IsKindOf(&CFOGroupShape::classInfo)) {
            static_cast<CFOGroupShape*>(pMember)->OffsetHeld(dx, dy); // its area follows at its fit
            continue;
        }
        // A plain member gets its area rebuilt at once; a member group waits for its fit.
        pMember->Offset(dx, dy);
        pMember->UpdateArea();
    }
}

// Inner groups fit before this one, so their bounds are current when this group sums them.
void CFOGroupShape::FitHeldFrames() {
    for (CFOCompList::POSITION pos = m_members.GetHeadPosition(); pos;) {
        CFODrawShape* pMember = m_members.GetNext(pos);
        if (pMember->IsKindOf(&CFOGroupShape::classInfo))
            static_cast<CFOGroupShape*>(pMember)->FitHeldFrames();
    }
    // std::exchange clears the flag as it reads it, so a later fit does not act on a stale move.
    if (std::exchange(m_bFitAfterMove, false))
        FitFrame();
    else
        PlacePortsOnFrame();
}

// The frame and the members scale about the same centre; the ports are then placed from the
// members' new bounds without refitting the frame.
void CFOGroupShape::Scale(double sx, double sy, double cx, double cy) {
    CFODrawPortsShape::Scale(sx, sy, cx, cy);
    for (CFOCompList::POSITION pos = m_members.GetHeadPosition(); pos;) {
        CFODrawShape* pMember = m_members.GetNext(pos);
        pMember->Scale(sx, sy, cx, cy);
        pMember->UpdateArea();
    }
    PlacePortsOnFrame();
}

void CFOGroupShape::PlacePortsOnFrame() {
    UpdateArea();
    if (GetPortCount() > 0)
        OffsetPorts();
}

void CFOGroupShape::FitFrame() {
    // The members do not change while the frame fits: the placings on the way take the sums made here.
    if (!m_bSumsHeld)
        SumMembers();
    // The hold is taken after summing, so the placing below reads these same sums.
    const HoldFlag held(m_bSumsHeld);
    const Rect bounds = m_sums.rcBounds;
    const PointArray corners = {bounds.TopLeft(), Point(bounds.right, bounds.top), bounds.BottomRight(),
                                Point(bounds.left, bounds.bottom)};
    // An equal frame is left alone; failing that, a transform onto the stored rectangle is tried,
    // and only when both fail are the points replaced.
    if (!FrameIs(corners) && !MapFrameTo(corners))
        SetPointsArray(corners);
    PlacePortsOnFrame();
}

bool CFOGroupShape::FrameIs(const PointArray& corners) const {
    return GetPointCount() == static_cast<int>(corners.size()) &&
           std::equal(corners.begin(), corners.end(), GetPoints());
}

bool CFOGroupShape::MapFrameTo(const PointArray& corners) {
    // A frame of no width or height would take a transform that cannot be undone: it takes the points themselves.
    if (GetPointCount() != 4 || corners[1].x <= corners[0].x || corners[3].y <= corners[0].y)
        return false;
    const Point* o = GetOriginalPoints();
    // The stored points must be an axis-aligned rectangle with positive width and height, ordered
    // top-left, top-right, bottom-right, bottom-left.
    if (o[0].y != o[1].y || o[1].x != o[2].x || o[2].y != o[3].y || o[3].x != o[0].x || o[1].x <= o[0].x ||
        o[3].y <= o[0].y)
        return false;
    // E.g. stored (0,0)-(10,10) and corners (5,5)-(25,15): sx is 20/10 = 2, sy is 10/10 = 1, and
    // the offset is (5,5).
    const double sx = double(int64_t(corners[1].x) - corners[0].x) / (int64_t(o[1].x) - o[0].x);
    const double sy = double(int64_t(corners[3].y) - corners[0].y) / (int64_t(o[3].y) - o[0].y);
    const CFOMatrix m(sx, 0, 0, sy, corners[0].x - o[0].x * sx, corners[0].y - o[0].y * sy);
    // Integer points are compared exactly; a miss returns before the matrix is touched.
    for (int i = 0; i < 4; ++i) {
        Point p = o[i];
        m.TransformPoint(p);
        if (p != corners[size_t(i)])
            return false;
    }
    *GetOrCreateMatrix() = m;
    ApplyMatrix();
    return true;
}

CFOCompositeShape::CFOCompositeShape() : CFOGroupShape(KitType) {}

CFOCompositeShape::CFOCompositeShape(const CFOCompositeShape& source) : CFOGroupShape(source) {}

CFOCompositeShape::~CFOCompositeShape() = default;

CFODrawShape* CFOCompositeShape::Clone() const {
    return new CFOCompositeShape(*this);
}
