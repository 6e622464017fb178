/*
 * Keeps a shape's area as a list of point pieces and their bounding rectangle. Build turns a point
 * list into pieces: open kinds become two-point segments, closed kinds one polygon, and Bézier
 * kinds are flattened first. Append, AppendParts and Copy add or replace pieces and update m_rect.
 * HitTest asks each piece, and GetLineExitPoint finds where a line from p to q leaves the area.
 */
#include "annotation/shapes/CFOArea.h"

#include <iterator>

#include "annotation/shapes/FOGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using platform::Point;
using platform::Rect;

ORV_IMPLEMENT_SERIAL(CFOArea, &FOIUnknown::classInfo, FOIUnknown::Schema)

namespace {

// a * b / c rounded half away from zero, in 64 bits; -1 for c = 0 or a result outside the int range.
int32_t MulDiv(int64_t a, int64_t b, int64_t c) {
    // The product is taken in 128 bits so it cannot overflow, and the remainder rounds half away
    // from zero: 21 / 2 gives 11, and -21 / 2 gives -11.
    if (c == 0)
        return -1;
    const __int128 p = __int128(a) * b;
    __int128 q = p / c;
    const __int128 r = p % c;
    if (2 * (r < 0 ? -r : r) >= (c < 0 ? -c : c))
        q += ((p < 0) != (c < 0)) ? -1 : 1;
    if (q > INT32_MAX || q < INT32_MIN)
        return -1;
    return static_cast<int32_t>(q);
}

int64_t Sign(int64_t v) {
    return (v > 0) - (v < 0);
}

// Moves value by step in the direction dir (+1 or -1) without passing limit.
int32_t MoveToward(int32_t value, int64_t step, int64_t dir, int32_t limit) {
    // Example: value 10, step 5, dir -1 and limit 7 give 7, not 5. dir 0 leaves the value.
    const int64_t moved = int64_t(value) + dir * step;
    if (dir > 0)
        return static_cast<int32_t>(std::min<int64_t>(moved, limit));
    if (dir < 0)
        return static_cast<int32_t>(std::max<int64_t>(moved, limit));
    return value;
}

} // namespace

CFOArea::CFOArea(const CFOArea& other) : FOIUnknown(other), m_pieces(other.m_pieces) {
    // Recomputes m_rect from the copied pieces rather than taking it over.
    RecalcBoundRect();
}

CFOArea& CFOArea::operator=(const CFOArea& other) {
    if (this != &other)
        Copy(other);
    return *this;
}

void CFOArea::RemoveAll() {
    m_pieces.clear();
    // Resets m_rect here, since RecalcBoundRect leaves it untouched when there are no pieces.
    m_rect = Rect();
}

CFOSmallArea* CFOArea::GetAt(int index) {
    if (index < 0 || index >= GetPieceCount())
        return nullptr;
    return &m_pieces[size_t(index)];
}

const CFOSmallArea* CFOArea::GetAt(int index) const {
    if (index < 0 || index >= GetPieceCount())
        return nullptr;
    return &m_pieces[size_t(index)];
}

Rect CFOArea::GetPieceBoundRect(int index) const {
    const CFOSmallArea* piece = GetAt(index);
    return piece ? piece->GetPointsBoundRect() : Rect();
}

void CFOArea::RecalcBoundRect() {
    UniteBoundRect(0);
}

void CFOArea::UniteBoundRect(size_t first) {
    if (first >= m_pieces.size())
        return;
    s_nPiecesBounded.fetch_add(m_pieces.size() - first, std::memory_order_relaxed);
    size_t i = first;
    // Starting at piece 0 replaces m_rect, and a later start extends the existing rectangle, which
    // Append relies on.
    if (i == 0)
        m_rect = m_pieces[i++].GetRect();
    for (; i < m_pieces.size(); ++i)
        m_rect = UnionRect(m_rect, m_pieces[i].GetRect());
}

const Rect& CFOArea::GetBoundRect() {
    // Recomputed on every call, so the result follows pieces changed through GetAt.
    RecalcBoundRect();
    return m_rect;
}

void CFOArea::Copy(const CFOArea& other) {
    if (this == &other)
        return;
    RemoveAll();
    m_pieces = other.m_pieces;
    RecalcBoundRect();
}

void CFOArea::Append(const CFOArea& other) {
    const size_t nOld = m_pieces.size();
    if (&other == this) {
        // Appending an area to itself copies its pieces once.
        m_pieces.reserve(2 * nOld);
        for (size_t i = 0; i < nOld; ++i)
            m_pieces.push_back(m_pieces[i]);
    } else {
        m_pieces.insert(m_pieces.end(), other.m_pieces.begin(), other.m_pieces.end());
    }
    // The union over every piece in order, continued from the pieces already there: a group appends its members one
    // by one, and going over all pieces again at each would cost the square of their count.
    UniteBoundRect(nOld);
}

void CFOArea::AppendParts(std::vector<CFOArea>& parts) {
    size_t nTotal = m_pieces.size();
    for (const CFOArea& part : parts)
        nTotal += part.m_pieces.size();
    // Room for all pieces is reserved once, and each part is emptied after its pieces move over.
    m_pieces.reserve(nTotal);
    for (CFOArea& part : parts) {
        if (&part == this)
            continue; // an area never takes itself apart
        std::move(part.m_pieces.begin(), part.m_pieces.end(), std::back_inserter(m_pieces));
        part.m_pieces.clear();
    }
    RecalcBoundRect();
}

void CFOArea::BuildOpen(const Point* points, int count) {
    // n points become n - 1 two-point pieces, and 0 or 1 point gives none. Example: 4 points give
    // 3 pieces.
    for (int i = 0; i + 1 < count; ++i)
        m_pieces.emplace_back(points + i, 2);
}

void CFOArea::BuildPolygon(const Point* points, int count) {
    // Two points make two identical two-point pieces instead of one polygon.
    if (count == 2) {
        m_pieces.emplace_back(points, 2);
        m_pieces.emplace_back(points, 2);
    } else {
        m_pieces.emplace_back(points, count);
    }
}

void CFOArea::Build(const Point* points, int count, int kind) {
    RemoveAll();
    // A null pointer or a negative count builds as zero points.
    if (!points || count < 0)
        count = 0;
    switch (kind) {
    case OpenPolyline:
        BuildOpen(points, count);
        break;
    case ClosedPolygon:
        BuildPolygon(points, count);
        break;
    case OpenBezier:
        // With fewer than 4 points, the Bézier kinds build as their straight counterparts.
        if (count >= 4) {
            std::vector<Point> flat;
            FOFlattenBezier(flat, points, count);
            BuildOpen(flat.data(), static_cast<int>(flat.size()));
        } else {
            BuildOpen(points, count);
        }
        break;
    case ClosedBezier:
        if (count >= 4) {
            std::vector<Point> flat;
            FOFlattenBezier(flat, points, count);
            m_pieces.emplace_back(flat.data(), static_cast<int>(flat.size()));
        } else {
            BuildPolygon(points, count);
        }
        break;
    default:
        // An unknown kind leaves the area empty with a reset rectangle and skips RecalcBoundRect.
        return;
    }
    RecalcBoundRect();
}

void CFOArea::BuildClosed(const Point* points, int count) {
    Build(points, count, ClosedPolygon);
}

bool CFOArea::HitTest(int x, int y, int tolerance) const {
    return std::any_of(m_pieces.begin(), m_pieces.end(),
                       [&](const CFOSmallArea& piece) { return piece.HitTest(x, y, tolerance); });
}

Point CFOArea::GetLineExitPoint(const Point& p, const Point& q, int distance) const {
    if (p == q)
        return p;
    const int64_t dx = int64_t(q.x) - p.x;
    const int64_t dy = int64_t(q.y) - p.y;
    // Ties, such as a 45-degree line, count as vertical.
    const bool horizontal = std::llabs(dy) < std::llabs(dx);

    // The crossing furthest along the forward direction of the dominant axis, that is the one nearest to q.
    Point result = p;
    auto further = [&](const Point& c) {
        if (horizontal)
            return p.x < q.x ? c.x > result.x : c.x < result.x;
        return p.y < q.y ? c.y > result.y : c.y < result.y;
    };
    for (const CFOSmallArea& piece : m_pieces) {
        const int n = piece.GetCount();
        if (n < 2)
            continue;
        const Point* v = piece.GetPoints();
        for (int k = 0; k < n; ++k) {
            const Point& a = v[k];
            // The wrap to index 0 treats every piece as closed, so the last-to-first edge is
            // tested too.
            const Point& b = v[(k + 1) % n];
            if (!FOSegmentsCross(p, q, a, b))
                continue;
            const Point c = FOLineIntersection(p, q, a, b);
            if (further(c))
                result = c;
        }
    }

    // With no crossing, the result stays p. When q lies left of or above p, the result moves one
    // unit further toward q, but not past it.
    if (q.x < p.x && int64_t(result.x) - 1 >= q.x)
        result.x -= 1;
    if (q.y < p.y && int64_t(result.y) - 1 >= q.y)
        result.y -= 1;

    // Then the result moves distance units along p to q without passing q. On a slanted line each
    // axis gets its share. Example: p (0, 0), q (30, 40), length 50 and distance 10 give steps of
    // 6 and 8.
    if (distance != 0) {
        if (dx == 0) {
            result.y = MoveToward(result.y, distance, Sign(dy), q.y);
        } else if (dy == 0) {
            result.x = MoveToward(result.x, distance, Sign(dx), q.x);
        } else {
            const int64_t length = FORound(FODistance(p.x, p.y, q.x, q.y));
            result.x = MoveToward(result.x, MulDiv(distance, std::llabs(dx), length), Sign(dx), q.x);
            result.y = MoveToward(result.y, MulDiv(distance, std::llabs(dy), length), Sign(dy), q.y);
        }
    }
    return result;
}

Rect CFOArea::UnionRect(const Rect& a, const Rect& b) {
    Rect na = a;
    Rect nb = b;
    na.NormalizeRect();
    nb.NormalizeRect();
    // Both rectangles are normalized first so flipped ones compare correctly. A null rectangle
    // drops out instead of pulling the union toward the origin.
    if (na.IsRectNull())
        return nb;
    if (nb.IsRectNull())
        return na;
    return Rect(std::min(na.left, nb.left), std::min(na.top, nb.top), std::max(na.right, nb.right),
                std::max(na.bottom, nb.bottom));
}
