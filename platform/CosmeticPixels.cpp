#include "platform/CosmeticPixels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

namespace platform {

CosmeticPixels::CosmeticPixels(const QList<qreal>& dashes, const QRect& bounds, Sink on, Sink off)
    : m_bounds(bounds), m_on{std::move(on), {}}, m_off{std::move(off), {}} {
    for (qreal d : dashes) {
        // The comparison also takes a NaN as the longest entry.
        const int64_t length = d < qreal(MaxDash) ? std::max<int64_t>(1, int64_t(std::max<qreal>(d, 0))) : MaxDash;
        m_dashes.push_back(length);
        m_period += length;
    }
    m_on.runs.reserve(BatchSize);
    if (m_off.sink)
        m_off.runs.reserve(BatchSize);
}

void CosmeticPixels::Line(QPoint a, QPoint b) {
    const int64_t dx = std::abs(int64_t(b.x()) - a.x()), dy = std::abs(int64_t(b.y()) - a.y());
    const int64_t sx = a.x() < b.x() ? 1 : -1, sy = a.y() < b.y() ? 1 : -1;
    if (dx == 0 && dy == 0)
        return;
    if (dx >= dy)
        Walk(a.x(), sx, a.y(), sy, dx, dy, m_bounds.left(), m_bounds.right(), m_bounds.top(), m_bounds.bottom(), true);
    else
        Walk(a.y(), sy, a.x(), sx, dy, dx, m_bounds.top(), m_bounds.bottom(), m_bounds.left(), m_bounds.right(), false);
}

// One line along its major axis: the major coordinate m from m0 in direction sm for count steps, the minor one n from
// n0 in direction sn, moving dn times over the count; mlo..mhi and nlo..nhi the visible ranges (inclusive).
//
// The error term starts at e0 = count / 2 and loses dn a step, gaining count back whenever it goes below zero (and the
// minor coordinate moves then). Before step i the minor coordinate has moved k(i) = ceil((i * dn - e0) / count) times,
// never fewer than 0 as e0 < count; the steps whose pixel lies in the minor range are those with kmin <= k(i) <= kmax.
void CosmeticPixels::Walk(int64_t m0, int64_t sm, int64_t n0, int64_t sn, int64_t count, int64_t dn, int64_t mlo,
                          int64_t mhi, int64_t nlo, int64_t nhi, bool xMajor) {
    const int64_t e0 = count / 2;
    int64_t first = std::max<int64_t>(0, sm > 0 ? mlo - m0 : m0 - mhi);
    int64_t last = std::min<int64_t>(count - 1, sm > 0 ? mhi - m0 : m0 - mlo);
    const int64_t kmin = sn > 0 ? nlo - n0 : n0 - nhi;
    const int64_t kmax = sn > 0 ? nhi - n0 : n0 - nlo;
    if (kmax < 0 || (dn == 0 && kmin > 0)) {
        last = -1;
    } else if (dn > 0) {
        // k(i) >= kmin  <=>  i * dn > (kmin - 1) * count + e0;  k(i) <= kmax  <=>  i * dn <= kmax * count + e0.
        if (kmin > 0)
            first = std::max<int64_t>(first, int64_t((__int128(kmin - 1) * count + e0) / dn) + 1);
        last = int64_t(std::min<__int128>(last, (__int128(kmax) * count + e0) / dn));
    }
    if (first > last) {
        m_step += count;
        return;
    }

    // The error term and the minor coordinate at step `first`.
    const __int128 raw = __int128(e0) - __int128(first) * dn;
    __int128 err = raw % count;
    if (err < 0)
        err += count;
    const int64_t k = int64_t((err - raw) / count);
    int64_t e = int64_t(err);
    int64_t m = m0 + sm * first, n = n0 + sn * k;

    // The dash entry and what is left of it at that step.
    m_step += first;
    size_t index = 0;
    int64_t left = 0;
    if (m_period > 0) {
        int64_t pos = m_step % m_period;
        while (pos >= m_dashes[index])
            pos -= m_dashes[index++];
        left = m_dashes[index] - pos;
    }

    // Taken a stretch at a time: the steps up to the next move of the minor coordinate, the end of the dash entry or
    // the last step, whichever comes first, all of one row (or column) and one kind.
    bool runOn = true;
    int64_t runFrom = m, runN = n, previous = m;
    bool open = false;
    for (int64_t i = first; i <= last;) {
        const bool on = m_period == 0 || index % 2 == 0;
        int64_t length = last - i + 1;
        if (dn > 0)
            length = std::min(length, e / dn + 1);
        if (m_period > 0)
            length = std::min(length, left);
        if (open && (on != runOn || n != runN)) {
            Emit(runOn, runFrom, previous, runN, xMajor);
            open = false;
        }
        if (!open) {
            open = true;
            runOn = on;
            runFrom = m;
            runN = n;
        }
        previous = m + sm * (length - 1);
        if (m_period > 0 && (left -= length) == 0) {
            index = (index + 1) % m_dashes.size();
            left = m_dashes[index];
        }
        i += length;
        m += sm * length;
        e -= dn * length;
        if (e < 0) {
            n += sn;
            e += count;
        }
    }
    Emit(runOn, runFrom, previous, runN, xMajor);
    m_walked += last - first + 1;
    m_step += count - first;
}

// Half a pixel rounds up on both sides of zero: a figure moved by whole pixels falls on the same pixels moved, so one
// that reaches past the device's top or left lays there what it lays when drawn whole on a larger surface.
QPoint CosmeticPixels::Pixel(const QPointF& p) {
    return QPoint(int(std::floor(p.x() + 0.5)), int(std::floor(p.y() + 0.5)));
}

namespace {

struct Cubic {
    QPointF p0, c1, c2, p3;
};

// Whether every flat piece of a cubic with control point differences d1, d2, d3 moves at least two pixels farther
// along one axis, one way, than across it, its flat pieces spanning at least reach / 3 of its parameter (see Curve).
// The comparisons take a NaN as no.
bool OneWay(const QPointF& d1, const QPointF& d2, const QPointF& d3, double reach) {
    // Two pixels, and half of one for the rounding errors of the halving.
    constexpr double kMargin = 2.5;
    for (int axis = 0; axis < 2; ++axis)
        for (double sign : {1., -1.}) {
            double least = std::numeric_limits<double>::infinity();
            for (const QPointF& d : {d1, d2, d3}) {
                const double along = sign * (axis == 0 ? d.x() : d.y()), across = std::abs(axis == 0 ? d.y() : d.x());
                if (!(along - across >= least))
                    least = along - across;
            }
            if (least * reach >= kMargin)
                return true;
        }
    return false;
}

} // namespace

// The painter's flattening of a cubic, walked as it goes: a piece is halved until its control points lie within half a
// pixel (times its length) of its chord, or it has been halved nine times, and each flat piece ends in a point; the
// halving is the painter's to the last bit, so the points are the ones it gives.
//
// A piece whose control points' box lies outside the bounds by more than a pixel shows nothing (its points lie in that
// box, their pixels within half a pixel of them). A small one is flattened on (a few dozen halvings at most, its lines
// cut by arithmetic). Of one more than 4,096 pixels across only the steps its flattened lines take matter, each line's
// the larger of its moves across and down in whole pixels. Where every one of those lines moves farther along one axis
// than across it, and the same way, their steps add up to the move along that axis from the piece's first pixel to its
// last: one line's steps. The rounding of the ends changes each move by at most a pixel, so a flat piece whose points
// move two pixels farther along than across does that. The piece's derivative is a mix of three times its control
// points' differences, and each flat piece spans at least 2^-levels of its parameter, so each moves along, beyond its
// move across, at least 3 * 2^-levels times the least such margin of the differences (see OneWay). Such a piece is
// taken as one line, any other halved on as the painter halves it: a long piece far away costs a few halvings about
// the points where it turns or crosses a diagonal, and the pattern after it is where a walk of its flattening leaves
// it, wherever the bounds lie.
constexpr double kHalvedUpTo = 4096;

void CosmeticPixels::Curve(const QPointF& p0, const QPointF& c1, const QPointF& c2, const QPointF& p3) {
    constexpr int kLevels = 9;
    Cubic stack[kLevels + 1];
    int levels[kLevels + 1];
    bool away[kLevels + 1];
    stack[0] = Cubic{p0, c1, c2, p3};
    levels[0] = kLevels;
    away[0] = false;
    int top = 0;
    QPoint previous = Pixel(p0);
    while (top >= 0) {
        Cubic& b = stack[top];
        const double dx = b.p3.x() - b.p0.x(), dy = b.p3.y() - b.p0.y();
        double length = std::abs(dx) + std::abs(dy), off;
        if (length > 1.) {
            off = std::abs(dx * (b.p0.y() - b.c1.y()) - dy * (b.p0.x() - b.c1.x())) +
                  std::abs(dx * (b.p0.y() - b.c2.y()) - dy * (b.p0.x() - b.c2.x()));
        } else {
            off = std::abs(b.p0.x() - b.c1.x()) + std::abs(b.p0.y() - b.c1.y()) + std::abs(b.p0.x() - b.c2.x()) +
                  std::abs(b.p0.y() - b.c2.y());
            length = 1.;
        }
        bool line = off < 0.5 * length || levels[top] == 0;
        if (!line && !away[top]) {
            const double left = std::min({b.p0.x(), b.c1.x(), b.c2.x(), b.p3.x()});
            const double right = std::max({b.p0.x(), b.c1.x(), b.c2.x(), b.p3.x()});
            const double upper = std::min({b.p0.y(), b.c1.y(), b.c2.y(), b.p3.y()});
            const double lower = std::max({b.p0.y(), b.c1.y(), b.c2.y(), b.p3.y()});
            away[top] = std::max(right - left, lower - upper) > kHalvedUpTo &&
                        (right < m_bounds.left() - 1 || left > m_bounds.right() + 1 || lower < m_bounds.top() - 1 ||
                         upper > m_bounds.bottom() + 1);
        }
        if (away[top]) {
            ++m_measured;
            // A solid pen has no pattern to keep: the piece goes as one line, which lies within its control points
            // and so lays nothing either.
            line =
                line || m_period == 0 || OneWay(b.c1 - b.p0, b.c2 - b.c1, b.p3 - b.c2, 3. / double(1 << levels[top]));
        } else if (line) {
            ++m_flattened;
        }
        if (line) {
            const QPoint p = Pixel(b.p3);
            if (p != previous)
                Line(previous, p);
            previous = p;
            --top;
            continue;
        }
        // The first half above the second, which takes the piece's place; both computed as the painter does.
        Cubic& first = stack[top + 1];
        for (int axis = 0; axis < 2; ++axis) {
            const auto at = [axis](QPointF& p) -> double& { return axis == 0 ? p.rx() : p.ry(); };
            const double c = (at(b.c1) + at(b.c2)) * .5;
            at(first.c1) = (at(b.p0) + at(b.c1)) * .5;
            at(b.c2) = (at(b.c2) + at(b.p3)) * .5;
            at(first.p0) = at(b.p0);
            at(first.c2) = (at(first.c1) + c) * .5;
            at(b.c1) = (at(b.c2) + c) * .5;
            at(first.p3) = at(b.p0) = (at(first.c2) + at(b.c1)) * .5;
        }
        levels[top + 1] = --levels[top];
        away[top + 1] = away[top];
        ++top;
    }
}

void CosmeticPixels::Emit(bool on, int64_t mFrom, int64_t mTo, int64_t n, bool xMajor) {
    Batch& batch = on ? m_on : m_off;
    if (!batch.sink)
        return;
    const int lo = int(std::min(mFrom, mTo)), length = int(std::abs(mTo - mFrom) + 1);
    batch.runs.push_back(xMajor ? QRect(lo, int(n), length, 1) : QRect(int(n), lo, 1, length));
    ++m_runs;
    if (int(batch.runs.size()) == BatchSize) {
        batch.sink(batch.runs.data(), BatchSize);
        batch.runs.clear();
    }
}

void CosmeticPixels::Flush() {
    for (Batch* batch : {&m_on, &m_off}) {
        if (batch->sink && !batch->runs.empty())
            batch->sink(batch->runs.data(), int(batch->runs.size()));
        batch->runs.clear();
    }
}

} // namespace platform
