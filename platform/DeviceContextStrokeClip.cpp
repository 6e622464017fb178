// The path a wide pen strokes, cut to what can be seen. The painter dashes and strokes a path along its whole length,
// off the surface as well, so a record's line thousands of screens long costs its length at every repaint. Here each
// segment is cut to the visible rectangle widened by more than anything a pen puts beside its line (half the width,
// a square cap's corner, a miter within the limit of two widths), so the cut ends, their caps and the joins outside
// lie beyond the surface. Segments that stay whole keep their joins as one run. A run that starts at a cut begins
// at the last whole dash period before the cut, on the segment's own line outside the rectangle, so that the painter's
// dashes fall where they fall along the whole figure.
#include "platform/DeviceContextDetail.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

namespace platform::detail {

namespace {

// A piece of a figure in order: a straight edge, or a stretch of curve wholly outside (its length for the dashes).
struct Edge {
    QPointF a, b;
    double length;
    bool outside;
};

// The parameter range [t0, t1] of the segment a-b that lies in r (edges included); false when none does.
bool ClipRange(const QPointF& a, const QPointF& b, const QRectF& r, double* t0, double* t1) {
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    double lo = 0, hi = 1;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            lo = std::max(lo, t);
        else
            hi = std::min(hi, t);
    }
    if (lo > hi)
        return false;
    *t0 = lo;
    *t1 = hi;
    return true;
}

bool Contains(const QRectF& r, const QPointF& p) {
    return p.x() >= r.left() && p.x() <= r.right() && p.y() >= r.top() && p.y() <= r.bottom();
}

struct Cubic {
    QPointF p0, c1, c2, p3;
    Cubic Half(bool second) const {
        const QPointF a = (p0 + c1) / 2, b = (c1 + c2) / 2, c = (c2 + p3) / 2;
        const QPointF ab = (a + b) / 2, bc = (b + c) / 2, m = (ab + bc) / 2;
        return second ? Cubic{m, bc, c, p3} : Cubic{p0, a, ab, m};
    }
    double Chord() const { return QLineF(p0, p3).length(); }
    double Polygon() const { return QLineF(p0, c1).length() + QLineF(c1, c2).length() + QLineF(c2, p3).length(); }
    QRectF Bounds() const {
        const double l = std::min({p0.x(), c1.x(), c2.x(), p3.x()}), r = std::max({p0.x(), c1.x(), c2.x(), p3.x()});
        const double t = std::min({p0.y(), c1.y(), c2.y(), p3.y()}), b = std::max({p0.y(), c1.y(), c2.y(), p3.y()});
        return QRectF(QPointF(l, t), QPointF(r, b));
    }
};

constexpr int kMaxDepth = 40;

// The length of the curve between t = a and b, by five-point Gauss-Legendre quadrature of its speed.
double SpanLength(const Cubic& c, double a, double b) {
    static constexpr double kNodes[5] = {-0.9061798459386640, -0.5384693101056831, 0.0, 0.5384693101056831,
                                         0.9061798459386640};
    static constexpr double kWeights[5] = {0.2369268850561891, 0.4786286704993665, 0.5688888888888889,
                                           0.4786286704993665, 0.2369268850561891};
    const QPointF d0 = c.c1 - c.p0, d1 = c.c2 - c.c1, d2 = c.p3 - c.c2;
    double sum = 0;
    for (int i = 0; i < 5; ++i) {
        const double t = (a + b) / 2 + (b - a) / 2 * kNodes[i], u = 1 - t;
        const QPointF v = 3 * (u * u * d0 + 2 * u * t * d1 + t * t * d2);
        sum += kWeights[i] * std::hypot(v.x(), v.y());
    }
    return sum * (b - a) / 2;
}

// The curve's length between a and b to a hundredth of a pixel, halving the span only where the quadrature of the two
// halves disagrees with that of the whole: a curve a million pixels long takes a few dozen spans, and never more than
// 2^kMaxLengthDepth.
constexpr int kMaxLengthDepth = 14;
double CurveLength(const Cubic& c, double a, double b, double whole, int depth) {
    const double m = (a + b) / 2;
    const double first = SpanLength(c, a, m), second = SpanLength(c, m, b);
    if (depth >= kMaxLengthDepth || std::abs(first + second - whole) <= 0.01)
        return first + second;
    return CurveLength(c, a, m, first, depth + 1) + CurveLength(c, m, b, second, depth + 1);
}

double CurveLength(const Cubic& c) {
    return CurveLength(c, 0, 1, SpanLength(c, 0, 1), 0);
}

// A curve as straight edges within `keep` (flat to a tenth of a pixel) and stretches wholly outside it, halving only
// where it meets `keep`: a curve of any size costs what it shows. The stretches outside are measured only when
// `measure` is set (their length places the dashes after them).
void FlattenCurve(const Cubic& c, const QRectF& keep, bool measure, int depth, std::vector<Edge>* out) {
    const QRectF bounds = c.Bounds();
    if (bounds.right() < keep.left() || bounds.left() > keep.right() || bounds.bottom() < keep.top() ||
        bounds.top() > keep.bottom()) {
        out->push_back(Edge{c.p0, c.p3, measure ? CurveLength(c) : 0.0, true});
        return;
    }
    const QLineF chord(c.p0, c.p3);
    const auto off = [&](const QPointF& p) {
        const double len = chord.length();
        if (len == 0)
            return QLineF(c.p0, p).length();
        return std::abs((p.x() - c.p0.x()) * chord.dy() - (p.y() - c.p0.y()) * chord.dx()) / len;
    };
    if (depth >= kMaxDepth || std::max(off(c.c1), off(c.c2)) <= 0.1) {
        out->push_back(Edge{c.p0, c.p3, chord.length(), false});
        return;
    }
    FlattenCurve(c.Half(false), keep, measure, depth + 1, out);
    FlattenCurve(c.Half(true), keep, measure, depth + 1, out);
}

bool FigureWithin(const FigureData& f, const QRectF& keep) {
    if (!Contains(keep, f.start))
        return false;
    for (const Segment& s : f.segments)
        if (!Contains(keep, s.end) || (s.bezier && (!Contains(keep, s.c1) || !Contains(keep, s.c2))))
            return false;
    return true;
}

} // namespace

QPainterPath StrokePathWithin(const std::vector<FigureData>& figures, double offset, const QRectF& keep,
                              double dashPeriod) {
    const QPointF d(offset, offset);
    QPainterPath path;
    // The figures that lie within keep their elements exactly, so a line on the surface strokes as it always did.
    std::vector<Edge> edges;
    struct Run {
        std::vector<QPointF> points;
        bool fromStart = false; // begins at the figure's first point, uncut
        bool toEnd = false;     // ends at its last point (the first again when closed), uncut
    };
    std::vector<Run> runs;
    for (const FigureData& figure : figures) {
        if (figure.segments.empty())
            continue;
        FigureData f = figure;
        f.start += d;
        for (Segment& s : f.segments) {
            s.c1 += d;
            s.c2 += d;
            s.end += d;
        }
        if (FigureWithin(f, keep)) {
            AppendFigure(&path, f, 0, f.closed);
            continue;
        }

        edges.clear();
        QPointF at = f.start;
        for (const Segment& s : f.segments) {
            if (s.bezier)
                FlattenCurve(Cubic{at, s.c1, s.c2, s.end}, keep, dashPeriod > 0, 0, &edges);
            else
                edges.push_back(Edge{at, s.end, QLineF(at, s.end).length(), false});
            at = s.end;
        }
        if (f.closed && at != f.start)
            edges.push_back(Edge{at, f.start, QLineF(at, f.start).length(), false});

        runs.clear();
        bool open = false, cut = false;
        double position = 0; // along the figure, where the painter's dashes are reckoned from
        for (size_t i = 0; i < edges.size(); ++i) {
            const Edge& e = edges[i];
            double t0 = 0, t1 = 0;
            if (e.outside || !ClipRange(e.a, e.b, keep, &t0, &t1)) {
                open = false;
                cut = true;
                position += e.length;
                continue;
            }
            const QPointF delta = e.b - e.a;
            if (!open || t0 > 0) {
                QPointF begin = e.a + delta * t0;
                if (dashPeriod > 0 && e.length > 0) {
                    const double lead = std::fmod(position + t0 * e.length, dashPeriod);
                    begin -= delta * (lead / e.length);
                }
                runs.push_back(Run{{begin}, i == 0 && t0 == 0, false});
                cut |= t0 > 0 || i > 0;
            }
            runs.back().points.push_back(t1 < 1 ? e.a + delta * t1 : e.b);
            open = t1 >= 1;
            cut |= !open;
            runs.back().toEnd = open && i + 1 == edges.size();
            position += e.length;
        }
        const bool closesInView = f.closed && !runs.empty() && runs.front().fromStart && runs.back().toEnd;
        if (!cut) {
            // The curves lay within after all: the figure as it is.
            AppendFigure(&path, f, 0, f.closed);
            continue;
        }
        // A solid closed figure joins its last edge to its first; dashes start afresh there and do not.
        if (closesInView && dashPeriod == 0 && runs.size() > 1) {
            runs.back().points.insert(runs.back().points.end(), runs.front().points.begin() + 1,
                                      runs.front().points.end());
            runs.erase(runs.begin());
        }
        for (const Run& run : runs) {
            path.moveTo(run.points.front());
            for (size_t i = 1; i < run.points.size(); ++i)
                path.lineTo(run.points[i]);
        }
    }
    return path;
}

} // namespace platform::detail

namespace platform::detail {

namespace {

// A subpath of a painter path: its start and its line or curve elements, each ending at `to`.
struct PathElement {
    bool curve;
    QPointF c1, c2, to;
};

} // namespace

std::vector<QPainterPath> StrokeBatches(const QPainterPath& path, double width) {
    if (path.elementCount() <= 2 * StrokeBatchElements)
        return {path};
    std::vector<QPainterPath> batches;
    QPainterPath batch;
    int count = 0;
    const auto flush = [&] {
        if (!batch.isEmpty())
            batches.push_back(batch);
        batch = QPainterPath();
        count = 0;
    };
    // The piece of a line before or after a cut: long enough for the painter to take its direction, short enough
    // that the cap it ends in lies within the stroke of the line beyond it. A power of two of the line's own vector,
    // so that the painter finds the very direction of the whole line and the cap's sides lie on the line's.
    const auto step = [&](double length) {
        double fraction = 0.5;
        while (fraction * length > 1)
            fraction /= 2;
        return fraction;
    };
    const auto longEnough = [&](double length) { return length >= width / 2 + 1.5; };

    std::vector<PathElement> elements;
    QPointF start;
    const auto emitSubpath = [&] {
        const int n = int(elements.size());
        if (n == 0)
            return;
        if (count + n > StrokeBatchElements)
            flush();
        if (n <= StrokeBatchElements) {
            batch.moveTo(start);
            for (const PathElement& e : elements) {
                if (e.curve)
                    batch.cubicTo(e.c1, e.c2, e.to);
                else
                    batch.lineTo(e.to);
            }
            count += n + 1;
            return;
        }
        // A long subpath is cut at vertices between two straight elements. Both batches stroke the join there: one
        // goes on a step along the next line, the other starts a step back along the line before, so each cap at a
        // cut lies inside the other's stroke and the joins and caps are those of the whole subpath. A closed subpath
        // (ending where it started, which the painter joins) is cut the same way at its start.
        const auto from = [&](int k) { return k == 0 ? start : elements[size_t(k - 1)].to; };
        const auto line = [&](int k) { return !elements[size_t(k)].curve; };
        const auto length = [&](int k) { return QLineF(from(k), elements[size_t(k)].to).length(); };
        const bool closed = elements.back().to == start && line(0) && line(n - 1) && n > 2;
        if (closed) {
            batch.moveTo(start - (start - from(n - 1)) * step(length(n - 1)));
            batch.lineTo(start);
        } else {
            batch.moveTo(start);
        }
        count += 2;
        for (int k = 0; k < n; ++k) {
            const PathElement& e = elements[size_t(k)];
            if (e.curve)
                batch.cubicTo(e.c1, e.c2, e.to);
            else
                batch.lineTo(e.to);
            ++count;
            if (k + 1 == n)
                break;
            const bool full = count >= StrokeBatchElements;
            const bool straight = line(k) && line(k + 1);
            const bool clean = straight && longEnough(length(k)) && longEnough(length(k + 1));
            if (!(full && clean) && count < 4 * StrokeBatchElements)
                continue;
            // Without a clean place within four batches' worth, the cut is made at this vertex as well as it can be.
            const QPointF v = e.to;
            if (straight) {
                batch.lineTo(v + (elements[size_t(k + 1)].to - v) * step(length(k + 1)));
                flush();
                batch.moveTo(v - (v - from(k)) * step(length(k)));
                batch.lineTo(v);
            } else {
                flush();
                batch.moveTo(v);
            }
            count = 2;
        }
        if (closed)
            batch.lineTo(start + (elements[0].to - start) * step(length(0)));
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        if (e.isMoveTo()) {
            emitSubpath();
            elements.clear();
            start = e;
        } else if (e.isLineTo()) {
            elements.push_back(PathElement{false, {}, {}, e});
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            elements.push_back(PathElement{true, e, path.elementAt(i + 1), path.elementAt(i + 2)});
            i += 2;
        }
    }
    emitSubpath();
    flush();
    return batches;
}

} // namespace platform::detail
