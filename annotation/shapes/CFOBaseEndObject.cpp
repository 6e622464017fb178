/*
 * Reads and writes the line end's record, places its outline, and draws its figure. A caller
 * places the end with SetEndPoints, which holds both points to the coordinate bound and calls the
 * virtual ComputeOutline. Drawing runs PrepareDC, DrawOutline and RestoreDC, with the pen and
 * brush built on first use and cached until a setter or a read drops them. Kinds compute outlines
 * in the Frame that FrameOf derives from E and P, placing points with BackPoint and OffsetPoint,
 * so every coordinate passes through RoundEnd. Serialize reads into locals and commits only after
 * every check has passed.
 */
#include "annotation/shapes/CFOBaseEndObject.h"

#include "annotation/shapes/CFOArea.h"
#include "annotation/shapes/CFOPenCache.h"
#include "annotation/shapes/FOGeometry.h"
#include "platform/DeviceContext.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

using platform::Point;

ORV_IMPLEMENT_SERIAL(CFOBaseEndObject, &FOIUnknown::classInfo, CFOBaseEndObject::Schema)

CFOBaseEndObject::CFOBaseEndObject() = default;

CFOBaseEndObject::CFOBaseEndObject(const CFOBaseEndObject& other) : FOIUnknown(other) {
    CopyValues(other);
}

// Dropping the pen only lets go of this object's share; the pen cache keeps its own.
CFOBaseEndObject::~CFOBaseEndObject() {
    ClearPen();
    ClearBrush();
}

// Copies values and the outline but not the caches, which are cleared afterwards: the target may
// be a freshly created object whose pen or brush would otherwise reflect its own default values
// rather than the copied ones.
void CFOBaseEndObject::CopyValues(const CFOBaseEndObject& other) {
    m_nLength = other.m_nLength;
    m_nWidth = other.m_nWidth;
    m_points = other.m_points;
    m_nPenWidth = other.m_nPenWidth;
    m_crLine = other.m_crLine;
    m_bNullPen = other.m_bNullPen;
    m_nPenStyle = other.m_nPenStyle;
    m_crBack = other.m_crBack;
    m_bTransparent = other.m_bTransparent;
    m_nBrushType = other.m_nBrushType;
    m_nHatchStyle = other.m_nHatchStyle;
    m_ptEnd = other.m_ptEnd;
    m_ptPrev = other.m_ptPrev;
    m_crHatch = other.m_crHatch;
    ClearPen();
    ClearBrush();
}

// The reference is taken before the old one is released, so Assign(slot, X) with X already in the
// slot moves X's count from 1 to 2 and back to 1, never through 0.
void CFOBaseEndObject::Assign(CFOBaseEndObject*& slot, CFOBaseEndObject* object) {
    if (object)
        object->AddRef();
    CFOBaseEndObject* old = slot;
    slot = object;
    if (old)
        old->Release();
}

// ---- record --------------------------------------------------------------------------------------------------------

void CFOBaseEndObject::Serialize(platform::Archive& ar) {
    // The base part comes first in both directions, so the read order mirrors the write order
    // exactly.
    FOIUnknown::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(m_nLength) << int32_t(m_nWidth);
        ar << int32_t(m_ptEnd.x) << int32_t(m_ptEnd.y);
        ar << int32_t(m_ptPrev.x) << int32_t(m_ptPrev.y);
        ar << uint32_t(m_crBack) << int32_t(m_bTransparent) << int32_t(m_nPenWidth) << uint32_t(m_crLine);
        ar << int32_t(m_bNullPen) << int32_t(m_nPenStyle) << int32_t(m_nBrushType) << int32_t(m_nHatchStyle);
        ar << uint32_t(m_crHatch);
        // Each point is written as two int32 values, 8 bytes, which the read's bound on the count
        // relies on.
        ar << int32_t(m_points.size());
        for (const Point& pt : m_points)
            ar << int32_t(pt.x) << int32_t(pt.y);
        return;
    }

    // Everything is read before anything is stored, so a record that ends early or announces more points than it
    // holds leaves this object as it was.
    int32_t length, width, ex, ey, px, py, transparent, penWidth, nullPen, penStyle, brushType, hatchStyle, count;
    uint32_t back, line, hatch;
    ar >> length >> width >> ex >> ey >> px >> py;
    ar >> back >> transparent >> penWidth >> line >> nullPen >> penStyle >> brushType >> hatchStyle >> hatch;
    ar >> count;
    // A count the remaining bytes cannot fill is refused before any allocation; for example, 40
    // bytes left admit at most 5 points. This keeps a large announced count from reserving memory
    // for points the record does not hold.
    if (count < 0 || qsizetype(count) > ar.Remaining() / 8)
        throw platform::ArchiveException(platform::ArchiveException::BadLength);
    // A value that ClampSize would change lies outside ±MaxSize, so comparing a value with its
    // clamped form tests the range without a separate bound.
    if (ClampSize(length) != length || ClampSize(width) != width || !platform::IsPointInRange(Point(ex, ey)) ||
        !platform::IsPointInRange(Point(px, py)))
        throw platform::ArchiveException(platform::ArchiveException::Generic);
    std::vector<Point> points(static_cast<size_t>(count));
    for (Point& pt : points) {
        ar >> pt.x >> pt.y;
        // The same clamp-and-compare test, here against MaxOutline; one bad point fails the whole
        // read before any field is touched.
        if (ClampOutlinePoint(pt) != pt)
            throw platform::ArchiveException(platform::ArchiveException::Generic);
    }

    m_nLength = length;
    m_nWidth = width;
    m_ptEnd = Point(ex, ey);
    m_ptPrev = Point(px, py);
    m_crBack = back;
    m_bTransparent = transparent;
    m_nPenWidth = penWidth;
    m_crLine = line;
    m_bNullPen = nullPen;
    if (penStyle >= platform::PS_SOLID && penStyle <= platform::PS_DASHDOTDOT)
        m_nPenStyle = penStyle;
    m_nBrushType = brushType;
    m_nHatchStyle = hatchStyle;
    m_crHatch = hatch;
    // The outline is replaced last, by a move, only after every point has passed its check.
    m_points = std::move(points);
    // The pen and brush were made from the old values.
    ClearPen();
    ClearBrush();
}

// ---- position and outline ------------------------------------------------------------------------------------------

void CFOBaseEndObject::SetEndPoints(const Point& ptEnd, const Point& ptPrev) {
    // For example, an x of MaxCoordinate + 5 becomes MaxCoordinate; y is held the same way and
    // independently.
    const auto held = [](const Point& p) {
        const int m = platform::MaxCoordinate;
        return Point(std::clamp(p.x, -m, m), std::clamp(p.y, -m, m));
    };
    m_ptEnd = held(ptEnd);
    m_ptPrev = held(ptPrev);
    // Recomputed on every placement, because the outline depends on E and P.
    ComputeOutline();
}

void CFOBaseEndObject::SetEndPoints(int x, int y, int xPrev, int yPrev) {
    SetEndPoints(Point(x, y), Point(xPrev, yPrev));
}

void CFOBaseEndObject::GetEndPoints(Point& ptEnd, Point& ptPrev) const {
    ptEnd = m_ptEnd;
    ptPrev = m_ptPrev;
}

// P is the neighbouring point, so at the start the figure faces from the second point toward the
// first, and at the end from the next-to-last toward the last.
bool CFOBaseEndObject::SetEndPointsFromLine(const Point* points, int count, bool bStart) {
    if (!points || count < 2)
        return false;
    if (bStart)
        SetEndPoints(points[0], points[1]);
    else
        SetEndPoints(points[count - 1], points[count - 2]);
    return true;
}

CFOBaseEndObject* CFOBaseEndObject::Clone() const {
    // Created through the runtime class so a derived kind clones as its own class; without a
    // factory, or when the factory yields something that is not a line end, a plain base copy is
    // returned instead.
    platform::SerializableObject* made = GetRuntimeClass()->create ? GetRuntimeClass()->create() : nullptr;
    auto* copy = dynamic_cast<CFOBaseEndObject*>(made);
    if (!copy) {
        delete made;
        return new CFOBaseEndObject(*this);
    }
    // CopyValues copies the outline too, so the clone shows the current figure until it is next
    // placed.
    copy->CopyValues(*this);
    return copy;
}

bool CFOBaseEndObject::DrawsAlike(const CFOBaseEndObject& other) const {
    // Only the base class compares outlines. A kind recomputes its outline from L, W, E and P, so
    // the compared values already decide it, whereas the base keeps whatever outline it was given.
    return GetRuntimeClass() == other.GetRuntimeClass() && m_nLength == other.m_nLength &&
           m_nWidth == other.m_nWidth && m_nPenWidth == other.m_nPenWidth && m_crLine == other.m_crLine &&
           m_bNullPen == other.m_bNullPen && m_nPenStyle == other.m_nPenStyle && m_crBack == other.m_crBack &&
           m_bTransparent == other.m_bTransparent && m_nBrushType == other.m_nBrushType &&
           m_nHatchStyle == other.m_nHatchStyle && m_crHatch == other.m_crHatch &&
           (GetRuntimeClass() != &classInfo || m_points == other.m_points);
}

void CFOBaseEndObject::AddOutlineToArea(CFOArea* pArea) {
    // Recomputed first so the area follows the current E and P even if the points were set by hand
    // since the last placement.
    ComputeOutline();
    if (!m_points.empty() && pArea)
        pArea->BuildClosed(m_points.data(), GetPointCount());
}

void CFOBaseEndObject::AllocPoints(int n) {
    // The max keeps a negative n from turning into a huge size_t.
    m_points.assign(static_cast<size_t>(std::max(n, 0)), Point());
}

void CFOBaseEndObject::GetPointsArray(std::vector<Point>& points) const {
    points = m_points;
}

const Point* CFOBaseEndObject::GetPointsPtr() const {
    // Null instead of data() of an empty vector, as the header promises.
    return m_points.empty() ? nullptr : m_points.data();
}

void CFOBaseEndObject::SetPointsArray(const std::vector<Point>& points) {
    SetPointsPtr(points.data(), static_cast<int>(points.size()));
}

void CFOBaseEndObject::SetPointsPtr(const Point* points, int count) {
    AllocPoints(count);
    if (points && count > 0)
        std::transform(points, points + count, m_points.begin(), ClampOutlinePoint);
}

void CFOBaseEndObject::ComputeOutline() {}

int64_t CFOBaseEndObject::GetReach() const {
    const auto magnitude = [](int v) { return v < 0 ? -int64_t(v) : int64_t(v); };
    // The integer form of 1.75 L, rounded up: L = 16 gives (112 + 3) / 4 = 28, and with W = 8 and
    // a pen width of 1 the reach is 37. Magnitudes are taken in int64 so negating INT_MIN cannot
    // overflow.
    return (7 * magnitude(m_nLength) + 3) / 4 + magnitude(m_nWidth) + magnitude(m_nPenWidth);
}

CFOBaseEndObject::Frame CFOBaseEndObject::FrameOf(const CFOBaseEndObject& end) {
    // The differences are taken in int64 so points at opposite coordinate bounds do not overflow
    // int.
    const double theta =
        std::atan2(double(int64_t(end.m_ptEnd.y) - end.m_ptPrev.y), double(int64_t(end.m_ptEnd.x) - end.m_ptPrev.x));
    Frame f;
    f.e = end.m_ptEnd;
    f.l = end.m_nLength;
    f.w = end.m_nWidth;
    f.c = std::cos(theta);
    f.s = std::sin(theta);
    // Stored once, so every BackPoint of one outline starts from the same products.
    f.lc = f.l * f.c;
    f.ls = f.l * f.s;
    return f;
}

// Example: E = (100, 50), P = (0, 50), L = 16, W = 8 gives θ = 0, c = 1, s = 0. Back::Half with
// side 1 then gives dx = -8 and dy = 8, hence (92, 58); side -1 gives (92, 42).
Point CFOBaseEndObject::BackPoint(const Point& origin, const Frame& f, Back k, int side, bool reducedWidth) {
    const auto part = [k](double v) {
        switch (k) {
        case Back::None:
            return 0.0;
        case Back::Full:
            return v;
        case Back::Half:
            return v * 0.5;
        case Back::Third:
            return v / 3;
        case Back::TwoThirds:
            return (v + v) / 3;
        case Back::FiveSixths:
            return v * 5 / 6;
        case Back::ThreeQuarters:
            return v * 0.75;
        case Back::OnePointTwo:
            return v * 1.2;
        case Back::OnePointFive:
            return v * 1.5;
        case Back::OnePointSevenFive:
            return v * 1.75;
        }
        return 0.0;
    };
    // With W = 8 the reduced width is 16 / 3, about 5.33, truncated later with the rest of the
    // offset.
    const double w = reducedWidth ? (double(f.w) + f.w) / 3 : double(f.w);
    double dx = -part(f.lc);
    double dy = -part(f.ls);
    if (side > 0) {
        dx -= w * f.s;
        dy += w * f.c;
    } else if (side < 0) {
        dx += w * f.s;
        dy -= w * f.c;
    }
    return OffsetPoint(origin, dx, dy);
}

int CFOBaseEndObject::RoundEnd(double value) {
    // Clamped before the narrowing so that no value is out of the float's range.
    const double bounded = std::clamp(value, double(INT_MIN), double(INT_MAX));
    return FORound(double(static_cast<float>(bounded)));
}

Point CFOBaseEndObject::OffsetPoint(const Point& origin, double dx, double dy) {
    // The offset is truncated before it is added: origin 10 with dx -2.7 gives 8, whereas rounding
    // 7.3 would give 7.
    return Point(RoundEnd(origin.x + std::trunc(dx)), RoundEnd(origin.y + std::trunc(dy)));
}

// ---- drawing -------------------------------------------------------------------------------------------------------

const platform::Pen* CFOBaseEndObject::GetPen(platform::DeviceContext*) {
    // The cache is asked only when nothing is held; every pen setter clears the cached pen, so the
    // next call fetches a pen for the new values.
    if (!m_pPen)
        m_pPen =
            CFOPenCache::GetInstance()->GetPen(m_bNullPen ? platform::PS_NULL : m_nPenStyle, m_nPenWidth, m_crLine);
    return m_pPen.get();
}

const platform::Brush* CFOBaseEndObject::GetBrush(platform::DeviceContext*) {
    if (!m_brush)
        m_brush = CreateBrush();
    // The pointer refers into the optional and stays valid until ClearBrush.
    return &*m_brush;
}

platform::Brush CFOBaseEndObject::CreateBrush() const {
    switch (m_nBrushType) {
    case HollowBrush:
        return platform::Brush::Null();
    case HatchBrush:
    case HatchBrush2:
        return platform::Brush::Hatch(m_nHatchStyle, m_crHatch);
    default:
        return platform::Brush::Solid(m_crLine);
    }
}

void CFOBaseEndObject::PrepareDC(platform::DeviceContext* pDC) {
    if (!pDC)
        return;
    // Paired with RestoreDC(-1), which pops this save, so mode, brush, pen and background colour
    // return to what the context had.
    pDC->SaveDC();
    if (m_bTransparent)
        pDC->SetBkMode(platform::TRANSPARENT);
    pDC->SelectBrush(*GetBrush(pDC));
    pDC->SelectPen(*GetPen(pDC));
    pDC->SetBkColor(m_crBack);
}

void CFOBaseEndObject::Draw(platform::DeviceContext* pDC) {
    if (!pDC)
        return;
    PrepareDC(pDC);
    DrawOutline(pDC);
    RestoreDC(pDC);
}

void CFOBaseEndObject::DrawOutline(platform::DeviceContext* pDC) {
    // Drawing needs at least two outline points.
    if (pDC && GetPointCount() > 1)
        DrawFilled(pDC, GetPointCount());
}

void CFOBaseEndObject::RestoreDC(platform::DeviceContext* pDC) {
    if (pDC)
        pDC->RestoreDC(-1);
}

bool CFOBaseEndObject::WithinSpan(const Point* points, size_t count) const {
    if (count == 0)
        return true;
    // Bounds are kept in int64, so a span from -MaxOutline to MaxOutline is computed without
    // overflow.
    int64_t minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (size_t i = 1; i < count; ++i) {
        minX = std::min<int64_t>(minX, points[i].x);
        maxX = std::max<int64_t>(maxX, points[i].x);
        minY = std::min<int64_t>(minY, points[i].y);
        maxY = std::max<int64_t>(maxY, points[i].y);
    }
    // Example: x values 0 and 131073 span more than 2^17 = 131072, so nothing is drawn.
    return maxX - minX <= MaxFigureSpan && maxY - minY <= MaxFigureSpan;
}

void CFOBaseEndObject::DrawBar(platform::DeviceContext* pDC, int a, int b) const {
    const Point ends[] = {Pt(a), Pt(b)};
    if (!WithinSpan(ends, 2))
        return;
    pDC->MoveTo(ends[0].x, ends[0].y);
    pDC->LineTo(ends[1].x, ends[1].y);
}

void CFOBaseEndObject::DrawLines(platform::DeviceContext* pDC, std::initializer_list<int> indexes, bool bClose) const {
    std::vector<Point> figure;
    for (int i : indexes)
        figure.push_back(Pt(i));
    // An empty index list draws nothing.
    if (figure.empty() || !WithinSpan(figure.data(), figure.size()))
        return;
    pDC->MoveTo(figure[0].x, figure[0].y);
    for (size_t i = 1; i < figure.size(); ++i)
        pDC->LineTo(figure[i].x, figure[i].y);
    if (bClose)
        pDC->LineTo(figure[0].x, figure[0].y);
}

void CFOBaseEndObject::DrawOpen(platform::DeviceContext* pDC, std::initializer_list<int> indexes) const {
    DrawLines(pDC, indexes, false);
}

void CFOBaseEndObject::DrawClosed(platform::DeviceContext* pDC, std::initializer_list<int> indexes) const {
    DrawLines(pDC, indexes, true);
}

void CFOBaseEndObject::DrawFilled(platform::DeviceContext* pDC, int n) const {
    // The count is capped at the outline's size, so asking for more points draws only the points
    // that exist.
    const int count = std::min(n, GetPointCount());
    if (count > 0 && WithinSpan(m_points.data(), size_t(count)))
        pDC->Polygon(m_points.data(), count);
}

void CFOBaseEndObject::DrawCircle(platform::DeviceContext* pDC, int a, int radius) const {
    const Point& centre = Pt(a);
    // The move to the arc's start and the current position the arc leaves behind are the same point (the arc runs
    // a whole turn from angle 0).
    const Point start(RoundEnd(double(centre.x) + radius), centre.y);
    // The move comes before the radius checks, so the current position lands on the start point
    // even when no circle is drawn.
    pDC->MoveTo(start.x, start.y);
    // The doubling is done in int64: a radius of 70000 gives 140000, beyond MaxFigureSpan, so
    // nothing is drawn.
    if (radius < 1 || 2 * int64_t(radius) > MaxFigureSpan)
        return;
    // The context's ellipse box covers left..right-1, so a circle of radius r about c spans c-r .. c+r+1.
    const auto edge = [](int64_t v) { return int(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); };
    // Example: centre (10, 20) with r = 5 gives the box (5, 15, 16, 26), and the arc starts and
    // ends at (15, 20).
    pDC->Arc(edge(int64_t(centre.x) - radius), edge(int64_t(centre.y) - radius), edge(int64_t(centre.x) + radius + 1),
             edge(int64_t(centre.y) + radius + 1), start.x, start.y, start.x, start.y);
    pDC->MoveTo(start.x, start.y);
}

void CFOBaseEndObject::DrawSmallCircle(platform::DeviceContext* pDC, int a) const {
    DrawCircle(pDC, a, m_nWidth);
}

void CFOBaseEndObject::DrawBigCircle(platform::DeviceContext* pDC, int a) const {
    // The cast truncates toward zero: L = 15 gives radius 7, and L = -15 gives -7, which draws
    // nothing.
    DrawCircle(pDC, a, static_cast<int>(m_nLength * 0.5));
}

// ---- setters -------------------------------------------------------------------------------------------------------

void CFOBaseEndObject::SetLineWidth(int nWidth) {
    ClearPen();
    m_nPenWidth = nWidth;
}

// The line colour also shapes the default solid brush in CreateBrush, so the brush is dropped
// along with the pen.
void CFOBaseEndObject::SetLineColor(platform::COLORREF cr) {
    ClearPen();
    ClearBrush();
    m_crLine = cr;
}

void CFOBaseEndObject::SetLineStyle(int nStyle) {
    ClearPen();
    if (nStyle >= platform::PS_SOLID && nStyle <= platform::PS_DASHDOTDOT)
        m_nPenStyle = nStyle;
}

void CFOBaseEndObject::SetBackColor(platform::COLORREF cr) {
    ClearBrush();
    m_crBack = cr;
}

void CFOBaseEndObject::SetNullPen(bool bNullPen) {
    ClearPen();
    m_bNullPen = bNullPen ? 1 : 0;
}

void CFOBaseEndObject::SetBrushType(int nType) {
    ClearBrush();
    m_nBrushType = nType;
}

void CFOBaseEndObject::SetHatchStyle(int nStyle) {
    ClearBrush();
    m_nHatchStyle = nStyle;
}

void CFOBaseEndObject::SetHatchColor(platform::COLORREF cr) {
    ClearBrush();
    m_crHatch = cr;
}
