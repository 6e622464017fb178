#include "platform/CosmeticPixels.h"

#include <algorithm>
#include <cstdlib>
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

    bool runOn = true;
    int64_t runFrom = m, runN = n, previous = m;
    bool open = false;
    for (int64_t i = first; i <= last; ++i) {
        const bool on = m_period == 0 || index % 2 == 0;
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
        previous = m;
        if (m_period > 0 && --left == 0) {
            index = (index + 1) % m_dashes.size();
            left = m_dashes[index];
        }
        m += sm;
        e -= dn;
        if (e < 0) {
            n += sn;
            e += count;
        }
    }
    Emit(runOn, runFrom, previous, runN, xMajor);
    m_walked += last - first + 1;
    m_step += count - first;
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
