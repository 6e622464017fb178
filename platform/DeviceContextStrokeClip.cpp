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

double CurveLength(const Cubic& c, int depth) {
    const double chord = c.Chord(), polygon = c.Polygon();
    if (polygon - chord < 0.5 || depth >= kMaxDepth)
        return (chord + polygon) / 2;
    return CurveLength(c.Half(false), depth + 1) + CurveLength(c.Half(true), depth + 1);
}

// A curve as straight edges within `keep` (flat to a tenth of a pixel) and stretches wholly outside it, halving only
// where it meets `keep`: a curve of any size costs what it shows.
void FlattenCurve(const Cubic& c, const QRectF& keep, int depth, std::vector<Edge>* out) {
    const QRectF bounds = c.Bounds();
    if (bounds.right() < keep.left() || bounds.left() > keep.right() || bounds.bottom() < keep.top() ||
        bounds.top() > keep.bottom()) {
        out->push_back(Edge{c.p0, c.p3, CurveLength(c, depth), true});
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
    FlattenCurve(c.Half(false), keep, depth + 1, out);
    FlattenCurve(c.Half(true), keep, depth + 1, out);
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
                FlattenCurve(Cubic{at, s.c1, s.c2, s.end}, keep, 0, &edges);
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
