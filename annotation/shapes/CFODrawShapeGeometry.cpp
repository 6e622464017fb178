// Geometry of the draw shape: point lists, the transform operations, control handles and the tracking outline.
//
// Design notes:
// - The originals and the transform are the truth; the current points are always transform(original). Operations
//   that would need the inverse of a transform that has none (a zero scale collapses a shape) refuse the change
//   instead of writing an unmapped point that breaks that rule.
// - The tracking array always has room for twice the point count and for at least four points: TrackResizeByHandle
//   writes four tracking points on every shape, also on shapes with no or one point. Loops over the tracking points
//   that read originals stop at the smaller of the two counts.
#include "annotation/shapes/CFODrawShape.h"

#include "annotation/shapes/CFOArea.h"
#include "annotation/shapes/FOGeometry.h"
#include "platform/AtomicFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

using platform::Point;
using platform::Rect;

namespace {

// A text file of points is read up to this size.
constexpr qint64 kMaxImportFileSize = 16 * 1024 * 1024;

Point Mapped(const CFOMatrix& m, Point p) {
    m.TransformPoint(p);
    return p;
}

// Moves a stored (untransformed) point so that its transformed place moves by (dx, dy); false, the point unchanged,
// when the matrix cannot be inverted.
bool OffsetOriginal(const CFOMatrix* m, Point& original, int dx, int dy) {
    if (m) {
        Point q = Mapped(*m, original) + Point(dx, dy);
        if (!m->InverseTransformPoint(q))
            return false;
        original = q;
    } else {
        original += Point(dx, dy);
    }
    return true;
}

// Leading blanks, an optional sign and decimal digits; 0 when no digit follows; clamped to the int range.
int LeadingInt(const QByteArray& text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > int64_t(std::numeric_limits<int>::max()) + 1)
            value = int64_t(std::numeric_limits<int>::max()) + 1;
    }
    if (negative)
        value = -value;
    return static_cast<int>(
        std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A coordinate of a point file, held inside the range every record may hold, so that a shape made from the file
// draws and saves (and loads again) as any other.
int ImportedCoordinate(const QByteArray& text) {
    return std::clamp(LeadingInt(text), -platform::MaxCoordinate, platform::MaxCoordinate);
}

} // namespace

// ---- Point lists ----

void CFODrawShape::ReserveTrackPoints(int nCount) {
    const size_t needed = std::max<size_t>(2 * static_cast<size_t>(std::max(nCount, 0)), 4);
    if (m_trackPoints.size() < needed)
        m_trackPoints.resize(needed);
}

void CFODrawShape::SetPointCount(int nCount) {
    if (nCount < 0)
        return;
    m_nPointCount = nCount;
    m_points.assign(static_cast<size_t>(nCount), Point());
    m_originalPoints.assign(static_cast<size_t>(nCount), Point());
    SetTrackPointCount(nCount);
}

void CFODrawShape::GetPointsArray(PointArray& points) const {
    points.assign(m_points.begin(), m_points.begin() + m_nPointCount);
}

const Point* CFODrawShape::GetPoints() const {
    return m_points.data();
}

void CFODrawShape::SetPointsArray(const PointArray& points) {
    SetPointsPtr(points.data(), static_cast<int>(points.size()));
}

void CFODrawShape::SetPointsPtr(const Point* points, int nCount) {
    SetPointCount(nCount);
    if (points && nCount > 0)
        std::copy_n(points, m_nPointCount, m_points.begin());
    ResetOriginalPoints();
}

void CFODrawShape::GetTransformedPoints(PointArray& points) {
    const CFOMatrix& m = *GetOrCreateMatrix();
    points.resize(static_cast<size_t>(m_nPointCount));
    for (int i = 0; i < m_nPointCount; ++i)
        points[i] = Mapped(m, m_originalPoints[i]);
}

Point CFODrawShape::GetPoint(int nIndex) {
    if (nIndex < 0 || nIndex >= m_nPointCount)
        return Point();
    return Mapped(*GetOrCreateMatrix(), m_originalPoints[nIndex]);
}

void CFODrawShape::SetPoint(int nIndex, const Point& point) {
    if (nIndex < 0 || nIndex >= m_nPointCount)
        return;
    Point q = point;
    if (!GetOrCreateMatrix()->InverseTransformPoint(q))
        return;
    m_originalPoints[nIndex] = q;
    m_points[nIndex] = point;
}

bool CFODrawShape::AddPoint(const Point& point) {
    return InsertPoint(m_nPointCount, point);
}

bool CFODrawShape::AddPointsArray(const PointArray& points) {
    return InsertPointsArray(m_nPointCount, points);
}

bool CFODrawShape::AddPointsPtr(const Point* points, int nCount) {
    return InsertPointsPtr(m_nPointCount, points, nCount);
}

bool CFODrawShape::InsertPoint(int nIndex, const Point& point) {
    return InsertPointsPtr(nIndex, &point, 1);
}

bool CFODrawShape::InsertPointsArray(int nIndex, const PointArray& points) {
    return InsertPointsPtr(nIndex, points.data(), static_cast<int>(points.size()));
}

bool CFODrawShape::InsertPointsPtr(int nIndex, const Point* points, int nCount) {
    if (nIndex < 0 || nIndex > m_nPointCount || !points || nCount < 1)
        return false;
    if (nCount > std::numeric_limits<int>::max() / 2 - m_nPointCount)
        return false;
    const CFOMatrix& m = *GetOrCreateMatrix();
    PointArray inserted(points, points + nCount);
    for (Point& q : inserted) {
        if (!m.InverseTransformPoint(q))
            return false;
    }
    PointArray originals = m_originalPoints;
    originals.insert(originals.begin() + nIndex, inserted.begin(), inserted.end());
    SetPointCount(static_cast<int>(originals.size()));
    m_originalPoints = std::move(originals);
    ApplyMatrix();
    UpdateArea();
    return true;
}

bool CFODrawShape::RemovePoint(int nIndex) {
    if (nIndex < 0 || nIndex >= m_nPointCount)
        return false;
    PointArray originals = m_originalPoints;
    originals.erase(originals.begin() + nIndex);
    SetPointCount(m_nPointCount - 1);
    m_originalPoints = std::move(originals);
    ApplyMatrix();
    UpdateArea();
    return true;
}

bool CFODrawShape::ImportPoints(const QString& path) {
    const platform::BoundedFile file = platform::ReadFileBounded(path, kMaxImportFileSize);
    if (!file.ok())
        return false;
    // A CR before a line's LF ends the numbers as any other letter does.
    QList<QByteArray> lines = file.bytes.split('\n');
    if (lines.isEmpty())
        lines.append(QByteArray());
    // The shape takes the declared count; points that no line gives stay at (0, 0). The count is bounded so that a
    // damaged first line cannot make a huge allocation.
    const int declared = LeadingInt(lines.front());
    if (declared >= 0) {
        const int nCount = std::min(declared, MaxImportPoints);
        SetPointCount(nCount);
        int n = 0;
        for (qsizetype i = 1; i < lines.size() && n < nCount; ++i) {
            const QByteArray& line = lines[i];
            const qsizetype comma = line.indexOf(',');
            if (comma < 0)
                continue;
            m_points[n++] = Point(ImportedCoordinate(line), ImportedCoordinate(line.mid(comma + 1)));
        }
    }
    BeginTracking();
    ResetOriginalPoints();
    UpdateArea();
    return true;
}

void CFODrawShape::ResetOriginalPoints() {
    m_originalPoints.assign(m_points.begin(), m_points.begin() + m_nPointCount);
    GetOrCreateMatrix()->SetIdentity();
}

Rect CFODrawShape::GetPointsBoundRect() const {
    if (m_nPointCount <= 0)
        return Rect();
    Rect r(m_points[0], m_points[0]);
    for (int i = 1; i < m_nPointCount; ++i) {
        r.left = std::min(r.left, m_points[i].x);
        r.top = std::min(r.top, m_points[i].y);
        r.right = std::max(r.right, m_points[i].x);
        r.bottom = std::max(r.bottom, m_points[i].y);
    }
    return r;
}

void CFODrawShape::RecalcBounds() {
    m_rcPosition = GetPointsBoundRect();
}

void CFODrawShape::BuildArea(CFOArea& area) {
    if (m_nPointCount <= 0)
        return;
    area.BuildClosed(m_points.data(), m_nPointCount);
    m_rcPosition = area.GetBoundRect();
}

void CFODrawShape::GetBoundPoints(PointArray& points) const {
    const Rect b = GetBoundRect();
    const Point mid = b.CenterPoint();
    points = {Point(b.left, b.top),     Point(mid.x, b.top),    Point(b.right, b.top),   Point(b.right, mid.y),
              Point(b.right, b.bottom), Point(mid.x, b.bottom), Point(b.left, b.bottom), Point(b.left, mid.y)};
}

void CFODrawShape::GetSpecialPoints(PointArray&) const {}

int CFODrawShape::GetRotateAngle() {
    if (m_nPointCount < 2)
        return 0;
    const CFOMatrix& m = *GetOrCreateMatrix();
    const Point p0 = Mapped(m, m_originalPoints[0]);
    const Point p1 = Mapped(m, m_originalPoints[1]);
    const double dx = double(p1.x) - p0.x;
    const double dy = double(p1.y) - p0.y;
    if (dx == 0)
        return dy < 0 ? -900 : (dy > 0 ? 900 : 0);
    double angle = std::atan(dy / dx) * 57.29577951308232;
    if (dx < 0)
        angle += 180;
    return FORound(angle * 10);
}

bool CFODrawShape::FindNearPoint(Point& ptOut, const Point& point) {
    const int64_t x0 = int64_t(point.x) - SnapDistance;
    const int64_t x1 = int64_t(point.x) + SnapDistance;
    const int64_t y0 = int64_t(point.y) - SnapDistance;
    const int64_t y1 = int64_t(point.y) + SnapDistance;
    const auto inside = [&](const Point& p) { return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1; };
    for (int i = 0; i < m_nPointCount; ++i) {
        if (inside(m_points[i])) {
            ptOut = m_points[i];
            return true;
        }
    }
    const Rect b = GetBoundRect();
    const int qx = FORound((double(b.right) - b.left) * 0.25);
    const int qy = FORound((double(b.bottom) - b.top) * 0.25);
    const Point mid = b.CenterPoint();
    const Point candidates[17] = {
        Point(b.left, b.top),     Point(b.left + qx, b.top),    Point(mid.x, b.top),    Point(mid.x + qx, b.top),
        Point(b.right, b.top),    Point(b.right, b.top + qy),   Point(b.right, mid.y),  Point(b.right, mid.y + qy),
        Point(b.right, b.bottom), Point(mid.x + qx, b.bottom),  Point(mid.x, b.bottom), Point(b.left + qx, b.bottom),
        Point(b.left, b.bottom),  Point(b.left, b.bottom - qy), Point(b.left, mid.y),   Point(b.left, b.top + qy),
        Point(mid.x, mid.y),
    };
    for (const Point& p : candidates) {
        if (inside(p)) {
            ptOut = p;
            return true;
        }
    }
    return false;
}

// ---- Transform operations ----

namespace {
// The transform with op appended about the centre (cx, cy).
template <class Op> CFOMatrix TransformedAbout(CFOMatrix m, double cx, double cy, Op op) {
    m.Translate(-cx, -cy);
    op(m);
    m.Translate(cx, cy);
    return m;
}
} // namespace

template <class Op> void CFODrawShape::TransformAbout(double cx, double cy, Op op) {
    const CFOMatrix m = TransformedAbout(*GetOrCreateMatrix(), cx, cy, op);
    if (!TransformFits(m))
        return;
    *GetOrCreateMatrix() = m;
    ApplyMatrix();
    BeginTracking();
    UpdateArea();
}

void CFODrawShape::ApplyMatrix() {
    const CFOMatrix& m = *GetOrCreateMatrix();
    for (int i = 0; i < m_nPointCount; ++i)
        m_points[i] = Mapped(m, m_originalPoints[i]);
    for (ControlHandle& h : m_handles)
        h.current = Mapped(m, h.original);
}

bool CFODrawShape::TransformFits(const CFOMatrix& m) const {
    for (int i = 0; i < m_nPointCount; ++i)
        if (!platform::IsPointInRange(Mapped(m, m_originalPoints[i])))
            return false;
    return true;
}

bool CFODrawShape::ScaleFits(double sx, double sy, double cx, double cy) const {
    return TransformFits(
        TransformedAbout(m_pMatrix ? *m_pMatrix : CFOMatrix(), cx, cy, [&](CFOMatrix& m) { m.Scale(sx, sy); }));
}

void CFODrawShape::LimitOffset(int& dx, int& dy) const {
    if (m_nPointCount <= 0)
        return;
    int64_t minX = m_points[0].x, maxX = minX, minY = m_points[0].y, maxY = minY;
    for (int i = 1; i < m_nPointCount; ++i) {
        minX = std::min<int64_t>(minX, m_points[i].x), maxX = std::max<int64_t>(maxX, m_points[i].x);
        minY = std::min<int64_t>(minY, m_points[i].y), maxY = std::max<int64_t>(maxY, m_points[i].y);
    }
    // Never a move the caller did not ask for: a shorter one in the same direction, or none.
    const auto limit = [](int d, int64_t lo, int64_t hi) {
        const int64_t m = platform::MaxCoordinate;
        if (d > 0)
            return int(std::min<int64_t>(d, std::max<int64_t>(0, m - hi)));
        if (d < 0)
            return int(std::max<int64_t>(d, std::min<int64_t>(0, -m - lo)));
        return 0;
    };
    dx = limit(dx, minX, maxX);
    dy = limit(dy, minY, maxY);

    // The points are the stored ones through the transform, rounded half away from zero: a point at a half that the
    // move takes across zero lands one unit further than the step, so a move to the bound could pass it. The step is
    // shortened by what it would pass.
    if (!m_pMatrix)
        return;
    const int64_t m = platform::MaxCoordinate;
    for (int tries = 0; tries < 3 && (dx != 0 || dy != 0); ++tries) {
        CFOMatrix moved = *m_pMatrix;
        moved.TranslateBy(Point(dx, dy));
        int64_t overX = 0, overY = 0;
        for (int i = 0; i < m_nPointCount; ++i) {
            const Point p = Mapped(moved, m_originalPoints[i]);
            overX = std::max<int64_t>(overX, dx > 0 ? p.x - m : (dx < 0 ? -m - p.x : 0));
            overY = std::max<int64_t>(overY, dy > 0 ? p.y - m : (dy < 0 ? -m - p.y : 0));
        }
        if (overX == 0 && overY == 0)
            return;
        const auto shorten = [](int d, int64_t over) {
            return int(d > 0 ? std::max<int64_t>(0, d - over) : std::min<int64_t>(0, d + over));
        };
        dx = shorten(dx, overX);
        dy = shorten(dy, overY);
    }
}

void CFODrawShape::Offset(int dx, int dy) {
    LimitOffset(dx, dy);
    GetOrCreateMatrix()->TranslateBy(Point(dx, dy));
    ApplyMatrix();
    UpdateArea();
}

void CFODrawShape::OffsetIfMoved(int dx, int dy) {
    if (dx != 0 || dy != 0)
        Offset(dx, dy);
}

void CFODrawShape::OffsetPorts() {}

void CFODrawShape::Scale(double sx, double sy, double cx, double cy) {
    TransformAbout(cx, cy, [&](CFOMatrix& m) { m.Scale(sx, sy); });
}

void CFODrawShape::Rotate(int nAngle, double cx, double cy) {
    TransformAbout(cx, cy, [&](CFOMatrix& m) { m.Rotate(nAngle); });
}

void CFODrawShape::SkewX(int nAngle, double cx, double cy) {
    TransformAbout(cx, cy, [&](CFOMatrix& m) { m.SkewX(nAngle); });
}

void CFODrawShape::SkewY(int nAngle, double cx, double cy) {
    TransformAbout(cx, cy, [&](CFOMatrix& m) { m.SkewY(nAngle); });
}

void CFODrawShape::FitToRect(const Rect& rect) {
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    const Rect b = GetAreaBoundRect();
    if (b.Width() == 0 || b.Height() == 0)
        return;
    const double sx = (double(rect.right) - rect.left) / (double(b.right) - b.left);
    const double sy = (double(rect.bottom) - rect.top) / (double(b.bottom) - b.top);
    CFOMatrix m = *GetOrCreateMatrix();
    m.Translate(-double(b.left), -double(b.top));
    m.Scale(sx, sy);
    m.Translate(b.left, b.top);
    m.Translate(double(rect.left) - b.left, double(rect.top) - b.top);
    if (!TransformFits(m))
        return;
    *GetOrCreateMatrix() = m;
    ApplyMatrix();
    UpdateArea();
    BeginTracking();
}

void CFODrawShape::ResizeAnchored(const platform::Size& size, int nHandle) {
    if (size.cx == 0 || size.cy == 0)
        return;
    const Rect b = GetBoundRect();
    PointArray anchors;
    GetBoundPoints(anchors);
    const Point anchor = nHandle >= 0 && nHandle < 8 ? anchors[nHandle] : b.CenterPoint();
    // GetBoundRect is never empty, so both divisions are by at least 1.
    Scale(double(size.cx) / (double(b.right) - b.left), double(size.cy) / (double(b.bottom) - b.top), anchor.x,
          anchor.y);
    BeginTracking();
    UpdateArea();
}

bool CFODrawShape::MovePoint(int nIndex, int dx, int dy) {
    if (nIndex < 0 || nIndex >= m_nPointCount)
        return false;
    // The point stays within the coordinate bound of the records, as a moved shape does.
    const int64_t m = platform::MaxCoordinate;
    dx = int(std::clamp<int64_t>(int64_t(m_points[nIndex].x) + dx, -m, m) - m_points[nIndex].x);
    dy = int(std::clamp<int64_t>(int64_t(m_points[nIndex].y) + dy, -m, m) - m_points[nIndex].y);
    // The stored point too: through a transform that shrinks, the bound of the current point is not enough.
    Point original = m_originalPoints[nIndex];
    if (!OffsetOriginal(m_pMatrix.get(), original, dx, dy) || !platform::IsPointInRange(original))
        return false;
    m_originalPoints[nIndex] = original;
    ApplyMatrix();
    UpdateArea();
    return true;
}

// ---- Control handles ----

Point CFODrawShape::GetHandleAt(int k) {
    return Mapped(*GetOrCreateMatrix(), m_handles[k].original);
}

void CFODrawShape::SetHandleAt(int k, const Point& point) {
    const CFOMatrix& m = *GetOrCreateMatrix();
    Point q = point;
    if (!m.InverseTransformPoint(q))
        return;
    m_handles[k].original = q;
    // The current point follows the transform, as for every other operation.
    m_handles[k].current = Mapped(m, q);
    OnHandleChangedAt(k, point);
}

bool CFODrawShape::OffsetHandleAt(int k, int dx, int dy) {
    if (!OffsetOriginal(m_pMatrix.get(), m_handles[k].original, dx, dy))
        return false;
    ApplyMatrix();
    return true;
}

bool CFODrawShape::TrackHandleAt(int k, int dx, int dy) {
    m_matScratch = *GetOrCreateMatrix();
    m_handles[k].tracking = Mapped(m_matScratch, m_handles[k].original) + Point(dx, dy);
    return true;
}

void CFODrawShape::OnHandleChangedAt(int k, const Point& point) {
    switch (k) {
    case 0:
        OnHandle1Changed(point);
        break;
    case 1:
        OnHandle2Changed(point);
        break;
    case 2:
        OnHandle3Changed(point);
        break;
    case 3:
        OnHandle4Changed(point);
        break;
    default:
        OnHandle5Changed(point);
        break;
    }
}

// The named entries of handle N (1 to 5) pass the handle's index to the one body of each; what a handle change does
// is the shape's (OnHandle<N>Changed, nothing here).
// clang-format off
#define ORV_HANDLE_ENTRIES(N)                                                                                          \
    Point CFODrawShape::GetHandle##N() { return GetHandleAt(N - 1); }                                                  \
    void CFODrawShape::SetHandle##N(const Point& point) { SetHandleAt(N - 1, point); }                                 \
    bool CFODrawShape::OffsetHandle##N(int dx, int dy) { return OffsetHandleAt(N - 1, dx, dy); }                       \
    bool CFODrawShape::TrackHandle##N(int dx, int dy) { return TrackHandleAt(N - 1, dx, dy); }                         \
    void CFODrawShape::OnHandle##N##Changed(const Point&) {}
// clang-format on

ORV_HANDLE_ENTRIES(1)
ORV_HANDLE_ENTRIES(2)
ORV_HANDLE_ENTRIES(3)
ORV_HANDLE_ENTRIES(4)
ORV_HANDLE_ENTRIES(5)
#undef ORV_HANDLE_ENTRIES

// ---- Tracking ----

void CFODrawShape::SetTrackPointCount(int nCount) {
    if (nCount < 0)
        return;
    m_nTrackCount = nCount;
    // A new array; its points start at (0, 0) until a tracking operation fills them.
    m_trackPoints.assign(std::max<size_t>(2 * static_cast<size_t>(nCount), 4), Point());
}

void CFODrawShape::GetTrackPointsArray(PointArray& points) const {
    points.assign(m_trackPoints.begin(), m_trackPoints.begin() + m_nTrackCount);
}

const Point* CFODrawShape::GetTrackPoints() const {
    return m_trackPoints.data();
}

void CFODrawShape::SetTrackPointsArray(const PointArray& points) {
    SetTrackPoints(points.data(), static_cast<int>(points.size()));
}

void CFODrawShape::SetTrackPoints(const Point* points, int nCount) {
    if (nCount < 0)
        return;
    SetTrackPointCount(nCount);
    if (points)
        std::copy_n(points, nCount, m_trackPoints.begin());
}

void CFODrawShape::TrackThrough(const CFOMatrix& s) {
    const int n = std::min(m_nTrackCount, m_nPointCount);
    for (int i = 0; i < n; ++i)
        m_trackPoints[i] = Mapped(s, m_originalPoints[i]);
    for (ControlHandle& h : m_handles)
        h.tracking = Mapped(s, h.original);
}

void CFODrawShape::BeginTracking() {
    ReserveTrackPoints(m_nTrackCount);
    const int n = std::min(m_nTrackCount, m_nPointCount);
    std::copy_n(m_points.begin(), n, m_trackPoints.begin());
    for (ControlHandle& h : m_handles)
        h.tracking = h.current;
}

void CFODrawShape::TrackOffset(int dx, int dy, int, int) {
    m_matScratch = *GetOrCreateMatrix();
    m_matScratch.TranslateBy(Point(dx, dy));
    TrackThrough(m_matScratch);
}

void CFODrawShape::TrackOffsetHelper(int dx, int dy, int a, int b) {
    TrackOffset(dx, dy, a, b);
}

void CFODrawShape::ScaleTracking(double sx, double sy, double cx, double cy) {
    m_matScratch = *GetOrCreateMatrix();
    m_matScratch.Translate(-cx, -cy);
    m_matScratch.Scale(sx, sy);
    m_matScratch.Translate(cx, cy);
    TrackThrough(m_matScratch);
}

void CFODrawShape::RotateTracking(int nAngle, double cx, double cy) {
    m_matScratch = *GetOrCreateMatrix();
    m_matScratch.Translate(-cx, -cy);
    m_matScratch.Rotate(nAngle);
    m_matScratch.Translate(cx, cy);
    TrackThrough(m_matScratch);
}

bool CFODrawShape::TrackMovePoint(int nIndex, int dx, int dy) {
    if (nIndex < 0 || nIndex >= m_nTrackCount || nIndex >= m_nPointCount)
        return false;
    m_matScratch = *GetOrCreateMatrix();
    m_trackPoints[nIndex] = Mapped(m_matScratch, m_originalPoints[nIndex]) + Point(dx, dy);
    return true;
}

Point CFODrawShape::GetTrackPoint(int nIndex) {
    if (nIndex < 0 || nIndex >= m_nTrackCount)
        return Point();
    m_matScratch = *GetOrCreateMatrix();
    return Mapped(m_matScratch, m_trackPoints[nIndex]);
}

void CFODrawShape::SetTrackPoint(int nIndex, const Point& point) {
    if (nIndex < 0 || nIndex >= m_nTrackCount)
        return;
    m_matScratch = *GetOrCreateMatrix();
    Point q = point;
    if (m_matScratch.InverseTransformPoint(q))
        m_trackPoints[nIndex] = q;
}

Rect CFODrawShape::GetTrackBoundRect() const {
    if (m_nTrackCount <= 0)
        return Rect();
    Rect r(m_trackPoints[0], m_trackPoints[0]);
    for (int i = 1; i < m_nTrackCount; ++i) {
        r.left = std::min(r.left, m_trackPoints[i].x);
        r.top = std::min(r.top, m_trackPoints[i].y);
        r.right = std::max(r.right, m_trackPoints[i].x);
        r.bottom = std::max(r.bottom, m_trackPoints[i].y);
    }
    return r;
}

void CFODrawShape::TrackResizeByHandle(const Rect& rect, int nHandle, int x, int y, int a, int b) {
    ReserveTrackPoints(m_nTrackCount);
    const Rect rcOld(m_trackPoints[0], m_trackPoints[2]);
    Rect r = rect;
    switch (nHandle) {
    case 0:
        r = Rect(rect.left, rect.top, x, y);
        break;
    case 1:
        r = Rect(rect.left, rect.top, rect.right, y);
        break;
    case 2:
        r = Rect(x, rect.top, rect.right, y);
        break;
    case 3:
        r = Rect(x, rect.top, rect.right, rect.bottom);
        break;
    case 4:
        r = Rect(x, y, rect.right, rect.bottom);
        break;
    case 5:
        r = Rect(rect.left, y, rect.right, rect.bottom);
        break;
    case 6:
        r = Rect(rect.left, y, x, rect.bottom);
        break;
    case 7:
        r = Rect(rect.left, rect.top, x, rect.bottom);
        break;
    default:
        break;
    }
    m_trackPoints[0] = Point(r.left, r.top);
    m_trackPoints[1] = Point(r.left, r.bottom);
    m_trackPoints[2] = Point(r.right, r.bottom);
    m_trackPoints[3] = Point(r.right, r.top);
    OnTrackResized(rcOld, r, a, b);
}

void CFODrawShape::OnTrackResized(const Rect&, const Rect&, int, int) {}
