/*
 * Supplies the common body of the polyline shapes: their points, an optional end object at the
 * first and at the last point, and the right-angle editing rule. Setting an arrow kind stores it,
 * replaces the end object through FOCreateEndObject, and StyleEnds sizes and colours that object
 * from the pen. A change to the ends takes a fresh stamp from a counter shared by all lines,
 * unless an EndsState taken before the change shows they draw alike. Loading reads the whole
 * record before committing. Point moves run MovePointIn on transformed points and then map the
 * result back to the originals.
 */
#include "annotation/shapes/FOLineShapeCore.h"

#include "annotation/shapes/CFOArea.h"
#include "annotation/shapes/CFOBaseEndObject.h"
#include "annotation/shapes/CFOBaseProperties.h"
#include "annotation/shapes/CFOCompProperties.h"
#include "annotation/shapes/FOEndObjectKinds.h"
#include "annotation/shapes/FO_VALUE.h"
#include "platform/DeviceContext.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <utility>

using platform::Archive;
using platform::DeviceContext;
using platform::Point;
using platform::Rect;

namespace {

// m_bValue gets the same number, so the value reads the same as an integer or as a flag.
FO_VALUE IntValue(int v) {
    FO_VALUE value;
    value.m_nType = FOValueKind::Int;
    value.m_nValue = v;
    value.m_bValue = v;
    return value;
}

FO_VALUE ColorValue(platform::COLORREF cr) {
    FO_VALUE value;
    value.m_nType = FOValueKind::Color;
    value.m_crValue = cr;
    return value;
}

// Sums are formed in 64 bits and then clamped, so a huge style value saturates at the int limits
// instead of wrapping.
int ClampToInt(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

// One reference to a line end read from a record, let go unless the shape takes the end over.
class EndRef {
public:
    // The reader hands over a new object without a reference; taking one here means a throw later
    // in the record releases the object and so deletes it. A back-reference read twice is simply
    // held twice.
    explicit EndRef(CFOBaseEndObject* pEnd) : m_pEnd(pEnd) {
        if (m_pEnd)
            m_pEnd->AddRef();
    }
    EndRef(const EndRef&) = delete;
    EndRef& operator=(const EndRef&) = delete;
    ~EndRef() {
        if (m_pEnd)
            m_pEnd->Release();
    }
    CFOBaseEndObject* get() const { return m_pEnd; }

private:
    CFOBaseEndObject* m_pEnd;
};

} // namespace

FOLineShapeCore::FOLineShapeCore(int nShapeType) {
    m_bFreeTransform = 1;
    // The properties are set before ApplyDefaultDrawStyle runs; without a property object only the
    // flags are set.
    if (CFOCompProperties* pProps = GetCompProperties()) {
        pProps->SetValue(FOProp::ShapeType, IntValue(nShapeType));
        pProps->SetBrushType(1);
        pProps->ResetBrush();
        pProps->SetValue(FOProp::FillColor, ColorValue(0));
    }
    m_bRightAngle = 0;
    m_bAllowShadow = 1;
    m_bUseBrush = 0;
    ApplyDefaultDrawStyle();
}

// The int argument only picks this copying constructor: CFODrawShape copies the shared part, and
// CopyLine copies the ends and the right-angle flag.
FOLineShapeCore::FOLineShapeCore(const FOLineShapeCore& source, int) : CFODrawShape(source) {
    m_bFreeTransform = 1;
    CopyLine(source);
}

FOLineShapeCore::~FOLineShapeCore() {
    CFOBaseEndObject::Assign(m_pStartEnd, nullptr);
    CFOBaseEndObject::Assign(m_pEndEnd, nullptr);
}

void FOLineShapeCore::CopyLine(const FOLineShapeCore& source) {
    if (&source == this)
        return;
    // The target's ends are let go first, then rebuilt from the source's kinds. Only where both
    // the rebuilt end and the source's end exist is the rebuilt one replaced by a clone of the
    // source's, so the source's settings carry over without the two shapes sharing the object.
    CFOBaseEndObject::Assign(m_pStartEnd, nullptr);
    CFOBaseEndObject::Assign(m_pEndEnd, nullptr);
    m_bRightAngle = source.IsRightAngle() ? 1 : 0;
    // Virtual, but also called from a constructor: a class without line ends removes them again in its own.
    SetStartArrowKind(source.GetStyleInt(FOProp::StartArrowKind));
    SetEndArrowKind(source.GetStyleInt(FOProp::EndArrowKind));
    if (m_pStartEnd && source.m_pStartEnd)
        CFOBaseEndObject::Assign(m_pStartEnd, source.m_pStartEnd->Clone());
    if (m_pEndEnd && source.m_pEndEnd)
        CFOBaseEndObject::Assign(m_pEndEnd, source.m_pEndEnd->Clone());
    // A copy always gets a new stamp, never the source's.
    NoteEndsChanged();
}

// ---- Record ----

void FOLineShapeCore::SerializeExtra(Archive&) {}

void FOLineShapeCore::Serialize(Archive& ar) {
    if (ar.IsStoring()) {
        // The loader below reads the fields in this same order: draw part, right-angle flag, start
        // end, end end, then the extras.
        CFODrawShape::Serialize(ar);
        ar << m_bRightAngle;
        ar.WriteObject(m_pStartEnd);
        ar.WriteObject(m_pEndEnd);
        SerializeExtra(ar);
        return;
    }

    // Everything is read before anything is taken over: the draw-shape part is held aside and the extra fields,
    // read last, take themselves over only when they are complete. A damaged record leaves the shape as it was.
    DrawRecord draw = ReadDrawRecord(ar);
    int32_t bRightAngle = 0;
    ar >> bRightAngle;
    const EndRef start(ar.ReadObjectAs<CFOBaseEndObject>());
    const EndRef end(ar.ReadObjectAs<CFOBaseEndObject>());
    SerializeExtra(ar);
    // This line is reached only when every read above succeeded. An exception before it leaves the
    // shape untouched, and the EndRefs let go of the ends read so far.
    TakeDrawRecord(std::move(draw));
    m_bRightAngle = bRightAngle;
    CFOBaseEndObject::Assign(m_pStartEnd, start.get());
    CFOBaseEndObject::Assign(m_pEndEnd, end.get());
    NoteEndsChanged();
}

// ---- Hit area ----

void FOLineShapeCore::BuildArea(CFOArea& area) {
    // An empty line leaves the area and m_rcPosition as they were.
    if (m_nPointCount <= 0)
        return;
    // A single point makes a one-point piece, so that the bounds lie at the point.
    area.Build(m_points.data(), m_nPointCount, m_nPointCount == 1 ? CFOArea::ClosedPolygon : CFOArea::OpenPolyline);
    AppendEndsToArea(area, m_points.data(), m_nPointCount);
    // The position rectangle covers the end outlines as well as the points.
    m_rcPosition = area.GetBoundRect();
}

void FOLineShapeCore::AppendEndsToArea(CFOArea& area, const Point* points, int nCount) {
    // One object may serve both ends (a record can name it twice): each end is placed in turn.
    for (const bool bStart : {true, false}) {
        CFOBaseEndObject* pEnd = bStart ? m_pStartEnd : m_pEndEnd;
        // An end that cannot place itself on these points is left out of the area.
        if (!pEnd || !pEnd->SetEndPointsFromLine(points, nCount, bStart))
            continue;
        // Each end's outline is built in an area of its own and then appended as a separate piece.
        CFOArea scratch;
        pEnd->AddOutlineToArea(&scratch);
        area.Append(scratch);
    }
}

// ---- Line ends ----

void FOLineShapeCore::SetStartArrowKind(int nKind) {
    // Deleting first matters: the delete writes kind 0, and the SetValue after it overwrites that
    // with the new kind. When FOCreateEndObject yields nothing, the kind stays stored but no end
    // object exists.
    DeleteStartEndObject();
    if (CFOCompProperties* pProps = GetCompProperties())
        pProps->SetValue(FOProp::StartArrowKind, IntValue(nKind));
    if (CFOBaseEndObject* pEnd = FOCreateEndObject(nKind))
        SetStartEndObject(pEnd);
}

void FOLineShapeCore::SetEndArrowKind(int nKind) {
    DeleteEndEndObject();
    if (CFOCompProperties* pProps = GetCompProperties())
        pProps->SetValue(FOProp::EndArrowKind, IntValue(nKind));
    if (CFOBaseEndObject* pEnd = FOCreateEndObject(nKind))
        SetEndEndObject(pEnd);
}

void FOLineShapeCore::SetStartEndObject(CFOBaseEndObject* pObject) {
    CFOBaseEndObject::Assign(m_pStartEnd, pObject);
    NoteEndsChanged();
    // A null end also puts the kind back to 0 through SetStartArrowKind(0), so the property and
    // the object agree.
    if (!pObject) {
        if (CFOCompProperties* pProps = GetCompProperties())
            pProps->SetValue(FOProp::StartArrowKind, IntValue(0));
        SetStartArrowKind(0);
    }
}

CFOBaseEndObject* FOLineShapeCore::GetStartEndObject() const {
    return m_pStartEnd;
}

void FOLineShapeCore::SetEndEndObject(CFOBaseEndObject* pObject) {
    CFOBaseEndObject::Assign(m_pEndEnd, pObject);
    NoteEndsChanged();
    if (!pObject) {
        if (CFOCompProperties* pProps = GetCompProperties())
            pProps->SetValue(FOProp::EndArrowKind, IntValue(0));
        SetEndArrowKind(0);
    }
}

CFOBaseEndObject* FOLineShapeCore::GetEndEndObject() const {
    return m_pEndEnd;
}

void FOLineShapeCore::DeleteEndEndObject() {
    // Without an end nothing changes, neither the stamp nor the kind property.
    if (!m_pEndEnd)
        return;
    CFOBaseEndObject::Assign(m_pEndEnd, nullptr);
    NoteEndsChanged();
    if (CFOCompProperties* pProps = GetCompProperties())
        pProps->SetValue(FOProp::EndArrowKind, IntValue(0));
}

void FOLineShapeCore::DeleteStartEndObject() {
    if (!m_pStartEnd)
        return;
    CFOBaseEndObject::Assign(m_pStartEnd, nullptr);
    NoteEndsChanged();
    if (CFOCompProperties* pProps = GetCompProperties())
        pProps->SetValue(FOProp::StartArrowKind, IntValue(0));
}

void FOLineShapeCore::StyleEnd(CFOBaseEndObject* pEnd, int nWidthProp, int nLengthProp) {
    const CFOCompProperties* pProps = GetCompProperties();
    if (!pEnd || !pProps)
        return;
    // The sums are taken in 64 bits. A width property of 8 and a length of 10 with a 3-pixel pen
    // give an end 11 wide and 16 long.
    const int64_t lineWidth = pProps->GetPenWidth();
    pEnd->SetWidth(ClampToInt(GetStyleInt(nWidthProp) + lineWidth));
    pEnd->SetLength(ClampToInt(GetStyleInt(nLengthProp) + 2 * lineWidth));
    pEnd->SetLineColor(pProps->GetLineColor());
    pEnd->SetLineWidth(pProps->GetPenWidth());
    pEnd->SetLineStyle(pProps->GetPenStyle());
    pEnd->SetBackColor(pProps->GetFillColor());
}

void FOLineShapeCore::StyleEnds() {
    StyleEnd(m_pStartEnd, FOProp::StartArrowWidth, FOProp::StartArrowLength);
    StyleEnd(m_pEndEnd, FOProp::EndArrowWidth, FOProp::EndArrowLength);
    // Styling always takes a new stamp. Callers that can tell nothing visible changed put the old
    // stamp back with KeepStampWhenAlike.
    NoteEndsChanged();
}

void FOLineShapeCore::RestyleEnds() {
    // The snapshot holds the current end objects themselves. They are cloned before styling
    // because styling them in place would change the snapshot too, and the comparison would then
    // always find them alike.
    const EndsState before = GetEndsState();
    // One object may serve both ends (a record can name it twice): it is copied once.
    CFOBaseEndObject* pStart = m_pStartEnd ? m_pStartEnd->Clone() : nullptr;
    CFOBaseEndObject* pEnd = m_pEndEnd == m_pStartEnd ? pStart : (m_pEndEnd ? m_pEndEnd->Clone() : nullptr);
    CFOBaseEndObject::Assign(m_pStartEnd, pStart);
    CFOBaseEndObject::Assign(m_pEndEnd, pEnd);
    StyleEnds();
    KeepStampWhenAlike(before);
}

void FOLineShapeCore::KeepStampWhenAlike(const EndsState& before) {
    // Alike means the same no-line flag and, for each end, the same object or one that draws the
    // same. The stamp then stays as if nothing had happened.
    if (before.DrawsAlike(GetEndsState()))
        m_nEndsStamp = before.m_nStamp;
}

void FOLineShapeCore::NoteEndsChanged() {
    // One count for every line: a stamp is never handed out twice.
    static std::atomic<uint64_t> s_nStamps{0};
    // The first stamp handed out is 1, and the atomic counter keeps stamps unique across threads.
    m_nEndsStamp = ++s_nStamps;
}

// ---- Line ends as a change leaves them ----

FOLineShapeCore::EndsState::EndsState(CFOBaseEndObject* pStart, CFOBaseEndObject* pEnd, bool bNoLine,
                                      uint64_t nStamp)
    : m_bNoLine(bNoLine), m_nStamp(nStamp) {
    // The state holds the shape's end objects themselves through Assign, not copies.
    CFOBaseEndObject::Assign(m_pStart, pStart);
    CFOBaseEndObject::Assign(m_pEnd, pEnd);
}

// The moved-from state is left with null ends, so its destructor lets go of nothing.
FOLineShapeCore::EndsState::EndsState(EndsState&& other) noexcept
    : m_pStart(std::exchange(other.m_pStart, nullptr)), m_pEnd(std::exchange(other.m_pEnd, nullptr)),
      m_bNoLine(other.m_bNoLine), m_nStamp(other.m_nStamp) {}

FOLineShapeCore::EndsState& FOLineShapeCore::EndsState::operator=(EndsState&& other) noexcept {
    if (this != &other) {
        CFOBaseEndObject::Assign(m_pStart, nullptr);
        CFOBaseEndObject::Assign(m_pEnd, nullptr);
        m_pStart = std::exchange(other.m_pStart, nullptr);
        m_pEnd = std::exchange(other.m_pEnd, nullptr);
        m_bNoLine = other.m_bNoLine;
        m_nStamp = other.m_nStamp;
    }
    return *this;
}

FOLineShapeCore::EndsState::~EndsState() {
    CFOBaseEndObject::Assign(m_pStart, nullptr);
    CFOBaseEndObject::Assign(m_pEnd, nullptr);
}

bool FOLineShapeCore::EndsState::DrawsAlike(const EndsState& other) const {
    const auto alike = [](const CFOBaseEndObject* a, const CFOBaseEndObject* b) {
        // A null end matches only another null end.
        return a == b || (a && b && a->DrawsAlike(*b));
    };
    return m_bNoLine == other.m_bNoLine && alike(m_pStart, other.m_pStart) && alike(m_pEnd, other.m_pEnd);
}

FOLineShapeCore::EndsState FOLineShapeCore::GetEndsState() const {
    const CFOCompProperties* pProps = GetCompProperties();
    return EndsState(m_pStartEnd, m_pEndEnd, pProps && pProps->IsNoLine(), m_nEndsStamp);
}

void FOLineShapeCore::SetEndsState(const EndsState& state) {
    // The shape gets clones, so later styling of its ends never touches the state, and the state
    // can be applied again.
    const auto copy = [](const CFOBaseEndObject* pEnd) { return pEnd ? pEnd->Clone() : nullptr; };
    CFOBaseEndObject::Assign(m_pStartEnd, copy(state.m_pStart));
    CFOBaseEndObject::Assign(m_pEndEnd, copy(state.m_pEnd));
    // The pens are rebuilt only when the no-line flag actually changes.
    if (CFOCompProperties* pProps = GetCompProperties(); pProps && pProps->IsNoLine() != state.m_bNoLine) {
        pProps->SetNoLine(state.m_bNoLine);
        pProps->ResetPen();
        pProps->ResetShadowPen();
    }
    // The stamp comes from the state, so going back to an earlier state also restores its stamp.
    m_nEndsStamp = state.m_nStamp;
}

void FOLineShapeCore::UpdateCursorAndEnds() {
    CFODrawShape::UpdateCursorAndEnds();
    CFOCompProperties* pProps = GetCompProperties();
    if (!pProps)
        return;
    const EndsState before = GetEndsState();
    // For a solid pen, a width of 0 turns the line off. Other pen styles keep the flag as it is.
    if (pProps->GetPenStyle() == platform::PS_SOLID) {
        pProps->ResetPen();
        pProps->ResetShadowPen();
        pProps->SetNoLine(pProps->GetPenWidth() == 0);
    }
    // The ends are rebuilt from the stored kinds, so kind changes made elsewhere reach the
    // objects, which are then sized and coloured.
    SetStartArrowKind(GetStyleInt(FOProp::StartArrowKind));
    SetEndArrowKind(GetStyleInt(FOProp::EndArrowKind));
    StyleEnds();
    KeepStampWhenAlike(before);
}

// ---- Drawing ----

int FOLineShapeCore::GetExtraMargin() const {
    int64_t margin = CFODrawShape::GetExtraMargin();
    for (const CFOBaseEndObject* pEnd : {m_pStartEnd, m_pEndEnd})
        if (pEnd)
            margin = std::max(margin, pEnd->GetReach());
    // The result is the largest of the draw-shape margin and each end's reach, capped at
    // MaxExtraMargin. The 64-bit arithmetic keeps a large reach from wrapping.
    return static_cast<int>(std::min<int64_t>(margin, MaxExtraMargin));
}

void FOLineShapeCore::DrawLineFigure(DeviceContext* pDC, const Point* points, int nCount, bool bOwnStyle,
                                     platform::StrokeOutline* pOutline) {
    if (!points || nCount < 1)
        return;
    // The transparent background mode leaves the gaps of a dashed or dotted line unpainted. The
    // old mode is restored before the ends draw.
    const int oldMode = pDC->SetBkMode(platform::TRANSPARENT);
    pDC->Polyline(points, nCount, pOutline);
    pDC->SetBkMode(oldMode);
    for (const bool bStart : {true, false}) {
        CFOBaseEndObject* pEnd = bStart ? m_pStartEnd : m_pEndEnd;
        if (!pEnd || !pEnd->SetEndPointsFromLine(points, nCount, bStart))
            continue;
        // With its own style an end draws fully. The track and shadow figures draw only its
        // outline.
        if (bOwnStyle)
            pEnd->Draw(pDC);
        else
            pEnd->DrawOutline(pDC);
    }
}

void FOLineShapeCore::DrawBody(DeviceContext* pDC) {
    CFODrawShape::DrawBody(pDC);
    // A line of a few points strokes quickly; one of many keeps its outline (and its memory) between draws.
    constexpr int kKeptOutlinePoints = 16;
    if (m_nPointCount < kKeptOutlinePoints)
        m_bodyOutline.Clear();
    DrawLineFigure(pDC, m_points.data(), m_nPointCount, true,
                   m_nPointCount >= kKeptOutlinePoints ? &m_bodyOutline : nullptr);
}

void FOLineShapeCore::DrawBodyAlt(DeviceContext* pDC) {
    // The qualified call runs this class's DrawBody even when a subclass overrides it.
    FOLineShapeCore::DrawBody(pDC);
}

void FOLineShapeCore::DrawTrackOutline(DeviceContext* pDC) {
    DrawLineFigure(pDC, m_trackPoints.data(), m_nTrackCount, false);
}

void FOLineShapeCore::PrepareShadowDC(DeviceContext* pDC) {
    // The state is saved before any early return, so every call saves exactly one state for the
    // caller to restore.
    pDC->SaveDC();
    CFOCompProperties* pProps = GetCompProperties();
    if (!pProps || !m_bAllowShadow)
        return;
    if (const platform::Brush* pBrush = pProps->GetShadowBrush())
        pDC->SelectBrush(*pBrush);
    if (const platform::Pen* pPen = pProps->GetShadowPen())
        pDC->SelectPen(*pPen);
    // The background and text colours supply the two colours of a pattern shadow brush: its 1 bits
    // take the shadow colour and its 0 bits the pattern colour.
    pDC->SetBkMode(platform::TRANSPARENT);
    pDC->SetBkColor(pProps->GetShadowColor());
    pDC->SetTextColor(pProps->GetShadowPatternColor());
}

void FOLineShapeCore::DrawShadow(DeviceContext* pDC) {
    if (m_nPointCount < 1)
        return;
    // The moved points are a copy: the shape's own points never change while it draws.
    const Point offset = GetShadowOffset();
    PointArray moved(m_points.begin(), m_points.begin() + m_nPointCount);
    for (Point& p : moved)
        p = p + offset;
    DrawLineFigure(pDC, moved.data(), m_nPointCount, false);
}

// ---- Right angles and point moves ----

bool FOLineShapeCore::IsRightAngle() const {
    return m_bRightAngle != 0;
}

void FOLineShapeCore::SetRightAngle(bool bRightAngle) {
    m_bRightAngle = bRightAngle ? 1 : 0;
}

bool FOLineShapeCore::IsAxisParallel() const {
    // A segment fails only when both coordinates change. Zero-length segments, and lines of 0 or 1
    // point, pass.
    for (int i = 1; i < m_nPointCount; ++i) {
        if (m_points[i].x != m_points[i - 1].x && m_points[i].y != m_points[i - 1].y)
            return false;
    }
    return true;
}

void FOLineShapeCore::RouteRightAngle() {
    // Keeps the first and last points and adds two bends split across the longer axis, so (0,0) to
    // (10,4) becomes (0,0), (5,0), (5,4), (10,4). End points that share an axis give a two-point
    // line. For (0,0) to (1,1) no axis is longer, so y is halved to 0; the bend (0,0) is skipped
    // as already present, giving (0,0), (1,0), (1,1).
    const Point first = GetPoint(0);
    const Point last = GetPoint(m_nPointCount - 1);
    PointArray route{first};
    const auto addMiddle = [&route](const Point& p) {
        if (std::find(route.begin(), route.end(), p) == route.end())
            route.push_back(p);
    };
    if (first.x != last.x && first.y != last.y) {
        if (std::llabs(int64_t(last.x) - first.x) > std::llabs(int64_t(last.y) - first.y)) {
            const int m = static_cast<int>((int64_t(first.x) + last.x) / 2);
            addMiddle(Point(m, first.y));
            addMiddle(Point(m, last.y));
        } else {
            const int m = static_cast<int>((int64_t(first.y) + last.y) / 2);
            addMiddle(Point(first.x, m));
            addMiddle(Point(last.x, m));
        }
    }
    route.push_back(last);
    SetPointCount(static_cast<int>(route.size()));
    std::copy(route.begin(), route.end(), m_points.begin());
    ResetOriginalPoints();
}

Point FOLineShapeCore::GetRectHandlePoint(Point& ptOut, const Rect& rect, int nHandle) const {
    // Midpoints are formed in 64 bits so that extreme edges cannot overflow. Handles 0..7 run
    // clockwise from the top-left corner, and any other number gives the centre: for rect
    // (0,0,10,6), handle 3 is (10,3).
    const int cx = static_cast<int>((int64_t(rect.left) + rect.right) / 2);
    const int cy = static_cast<int>((int64_t(rect.top) + rect.bottom) / 2);
    switch (nHandle) {
    case 0:
        ptOut = Point(rect.left, rect.top);
        break;
    case 1:
        ptOut = Point(cx, rect.top);
        break;
    case 2:
        ptOut = Point(rect.right, rect.top);
        break;
    case 3:
        ptOut = Point(rect.right, cy);
        break;
    case 4:
        ptOut = Point(rect.right, rect.bottom);
        break;
    case 5:
        ptOut = Point(cx, rect.bottom);
        break;
    case 6:
        ptOut = Point(rect.left, rect.bottom);
        break;
    case 7:
        ptOut = Point(rect.left, cy);
        break;
    default:
        ptOut = Point(cx, cy);
        break;
    }
    return ptOut;
}

unsigned FOLineShapeCore::MovePointIn(PointArray& pts, int i, int dx, int dy) const {
    // Moves point i. With the right-angle flag it also drags the inner neighbours so that each
    // segment that was horizontal or vertical stays so; the first and last points move only when
    // they are i. The return value flags which neighbours moved. Example: moving point 0 of (0,0),
    // (5,0), (5,4), (10,4) by (0,2) drags point 1 by (0,2) only, since it shares y with point 0,
    // giving (0,2), (5,2), (5,4), (10,4).
    const int n = static_cast<int>(pts.size());
    const Point p = pts[i];
    unsigned moved = 0;
    if (m_bRightAngle) {
        // Every point is read before anything moves.
        const Point first = pts[0];
        const Point last = pts[n - 1];
        const Point prev = i >= 1 ? pts[i - 1] : Point();
        const Point next = i + 1 < n ? pts[i + 1] : Point();
        // Next to an end point that stays put, the moving point is frozen on the axis its segment
        // to that end runs along.
        if (i == 1) {
            if (p.x == prev.x)
                dx = 0;
            if (p.y == prev.y)
                dy = 0;
        }
        if (i == n - 2) {
            if (p.x == next.x)
                dx = 0;
            if (p.y == next.y)
                dy = 0;
        }
        // The previous point moves with i, except on an axis where it must stay in line with the
        // first or last point, which does not move.
        if (i >= 2) {
            int ax = dx;
            int ay = dy;
            if (i == n - 1) {
                if (last.x == prev.x)
                    ay = 0;
                if (last.y == prev.y)
                    ax = 0;
            }
            if (i == 2) {
                if (first.x == prev.x)
                    ax = 0;
                if (first.y == prev.y)
                    ay = 0;
            }
            pts[i - 1] = prev + Point(ax, ay);
            moved |= MovedPrev;
        }
        // The next point is dragged in the same way, unless it is the last point.
        if (i + 1 <= n - 2) {
            int bx = dx;
            int by = dy;
            if (i + 1 == n - 2) {
                if (last.x == next.x)
                    bx = 0;
                if (last.y == next.y)
                    by = 0;
            }
            if (i == 0) {
                if (first.x == next.x)
                    by = 0;
                if (first.y == next.y)
                    bx = 0;
            }
            pts[i + 1] = next + Point(bx, by);
            moved |= MovedNext;
        }
    }
    pts[i] = p + Point(dx, dy);
    return moved;
}

bool FOLineShapeCore::MovePoint(int nIndex, int dx, int dy) {
    // Works on transformed points and maps the result back through the inverse matrix. It returns
    // false with nothing changed for a bad index, or for a moved point that the inverse cannot map
    // or that falls outside the coordinate range.
    if (nIndex < 0 || nIndex >= m_nPointCount)
        return false;
    const CFOMatrix& m = *GetOrCreateMatrix();
    PointArray before;
    GetTransformedPoints(before);
    // The points stay within the coordinate bound of the records, as a moved shape's do. The rules move each point
    // they touch by the whole step or not at all on each axis, whatever its length: the step is shortened so that
    // none of them passes the bound, and the rules are applied again with it.
    PointArray pts = before;
    const unsigned touched = MovePointIn(pts, nIndex, dx, dy);
    // limit caps a step at the room left before the bound. With bound B and a point at B - 3, a
    // step of +10 becomes 3; a point already past the bound gets 0 in that direction.
    const auto limit = [](int d, int64_t from) {
        const int64_t b = platform::MaxCoordinate;
        if (d > 0)
            return int(std::min<int64_t>(d, std::max<int64_t>(0, b - from)));
        return int(std::max<int64_t>(d, std::min<int64_t>(0, -b - from)));
    };
    // Only an axis on which the first pass moved a point can shorten that axis's step. The
    // shortened step is then applied again from the unmoved points.
    for (const int j : {nIndex - 1, nIndex, nIndex + 1}) {
        const bool isTouched =
            j == nIndex || (j == nIndex - 1 && (touched & MovedPrev)) || (j == nIndex + 1 && (touched & MovedNext));
        if (!isTouched)
            continue;
        if (dx != 0 && pts[j].x != before[j].x)
            dx = limit(dx, before[j].x);
        if (dy != 0 && pts[j].y != before[j].y)
            dy = limit(dy, before[j].y);
    }
    pts = before;
    const unsigned moved = MovePointIn(pts, nIndex, dx, dy);
    // The originals are changed in a copy and committed only when every moved point maps back.
    PointArray originals = m_originalPoints;
    const auto takeBack = [&](int j) {
        Point q = pts[j];
        if (!m.InverseTransformPoint(q) || !platform::IsPointInRange(q))
            return false;
        originals[j] = q;
        return true;
    };
    if (!takeBack(nIndex) || ((moved & MovedPrev) && !takeBack(nIndex - 1)) ||
        ((moved & MovedNext) && !takeBack(nIndex + 1)))
        return false;
    m_originalPoints = std::move(originals);
    ApplyMatrix();
    UpdateArea();
    return true;
}

bool FOLineShapeCore::TrackMovePoint(int nIndex, int dx, int dy) {
    // The rules read the originals, so the bound is the smaller of the tracking and the point count.
    const int n = std::min(m_nTrackCount, m_nPointCount);
    if (nIndex < 0 || nIndex >= n)
        return false;
    // The shape's own points and originals stay untouched; only the tracking points that
    // MovePointIn moved are updated.
    m_matScratch = *GetOrCreateMatrix();
    PointArray pts(m_originalPoints.begin(), m_originalPoints.begin() + n);
    m_matScratch.TransformPoints(pts.data(), n);
    const unsigned moved = MovePointIn(pts, nIndex, dx, dy);
    m_trackPoints[nIndex] = pts[nIndex];
    if (moved & MovedPrev)
        m_trackPoints[nIndex - 1] = pts[nIndex - 1];
    if (moved & MovedNext)
        m_trackPoints[nIndex + 1] = pts[nIndex + 1];
    return true;
}
