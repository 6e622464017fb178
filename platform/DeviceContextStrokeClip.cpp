// The path a wide pen strokes, cut to what can be seen. The painter dashes and strokes a path along its whole length,
// off the surface as well, so a record's line thousands of screens long costs its length at every repaint. Here each
// segment is cut to the visible rectangle widened by more than anything a pen puts beside its line (half the width,
// a square cap's corner, a miter within the limit of two widths), so the cut ends, their caps and the joins outside
// lie beyond the surface. Segments that stay whole keep their joins as one run; curves that come near are kept whole
// (see StrokePathWithin). A run that starts at a cut begins at the last whole dash period before the cut, on the
// segment's own line outside the rectangle (before a curve, on a line up to its start from farther out), so that the
// painter's dashes fall where they fall along the whole figure.
#include "platform/DeviceContextDetail.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::detail {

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

namespace {

// A piece of a figure in order: a straight edge, a curve laid whole (through c1 and c2), or a stretch of curve wholly
// outside (its length for the dashes).
struct Edge {
    QPointF a, b;
    double length;
    bool outside;
    bool curve = false;
    QPointF c1 = QPointF(), c2 = QPointF();
};

// Whether the rectangles share no point (edges included).
bool Apart(const QRectF& a, const QRectF& b) {
    return a.right() < b.left() || a.left() > b.right() || a.bottom() < b.top() || a.top() > b.bottom();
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
    QRectF Bounds() const {
        const double l = std::min({p0.x(), c1.x(), c2.x(), p3.x()}), r = std::max({p0.x(), c1.x(), c2.x(), p3.x()});
        const double t = std::min({p0.y(), c1.y(), c2.y(), p3.y()}), b = std::max({p0.y(), c1.y(), c2.y(), p3.y()});
        return QRectF(QPointF(l, t), QPointF(r, b));
    }
};

constexpr int kMaxDepth = 40;

// The lines the painter flattens a curve to (with no transform; Qt's own flattening, so the very lines, at most 512
// of them): its dasher measures along them, and its joins take their directions.
QPolygonF PaintersFlattening(const QPointF& from, const QPointF& c1, const QPointF& c2, const QPointF& to) {
    QPainterPath path(from);
    path.cubicTo(c1, c2, to);
    const QList<QPolygonF> flat = path.toSubpathPolygons();
    return flat.isEmpty() ? QPolygonF() : flat.front();
}

double PolylineLength(const QPolygonF& line) {
    double length = 0;
    for (qsizetype i = 1; i < line.size(); ++i)
        length += QLineF(line[i - 1], line[i]).length();
    return length;
}

// The length the painter's dasher measures along a curve: that of its flattening.
double PaintersLength(const QPointF& from, const QPointF& c1, const QPointF& c2, const QPointF& to) {
    return PolylineLength(PaintersFlattening(from, c1, c2, to));
}

// A solid pen's curve as straight edges within `keep` (flat to a tenth of a pixel) and stretches wholly outside it,
// halving only where it meets `keep`: a curve of any size costs what it shows.
void FlattenCurve(const Cubic& c, const QRectF& keep, int depth, std::vector<Edge>* out) {
    if (Apart(c.Bounds(), keep)) {
        out->push_back(Edge{c.p0, c.p3, 0.0, true});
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

// A dashed pen's curve as the lines of the painter's flattening of it: those that come into `keep` as edges, each
// stretch of those that miss it as one edge outside, of their length.
void FlattenedLines(const QPolygonF& line, const QRectF& keep, std::vector<Edge>* out) {
    bool outside = false;
    for (qsizetype i = 1; i < line.size(); ++i) {
        const QPointF a = line[i - 1], b = line[i];
        const double length = QLineF(a, b).length();
        double t0 = 0, t1 = 0;
        if (ClipRange(a, b, keep, &t0, &t1)) {
            out->push_back(Edge{a, b, length, false});
            outside = false;
        } else if (outside) {
            out->back().b = b;
            out->back().length += length;
        } else {
            out->push_back(Edge{a, b, length, true});
            outside = true;
        }
    }
}

// Whether a figure `length` pixels long lies within one dash of the pattern standing at `phase` at its start: the
// painter's dasher then lays it as one piece, and joins its ends where it ends on its start.
bool WithinOneDash(const QList<qreal>& pattern, double period, double phase, double length) {
    double p = std::fmod(phase, period);
    if (p < 0)
        p += period;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (p < pattern[i])
            return i % 2 == 0 && p + length <= pattern[i];
        p -= pattern[i];
    }
    return false;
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
                              const QList<qreal>& pattern, double phase) {
    const QPointF d(offset, offset);
    double dashPeriod = 0;
    for (qreal entry : pattern)
        dashPeriod += entry;
    const bool measure = dashPeriod > 0;
    // The longest dashed curve laid whole (see DashedBatchLength).
    const double longest = measure ? DashedBatchLength(dashPeriod) : 0.0;
    std::vector<char> nearAfter;
    QPainterPath path;
    // The figures that lie within keep their elements exactly, so a line on the surface strokes as it always did.
    std::vector<Edge> edges;
    struct Run {
        QPointF start;
        std::vector<Segment> segments;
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

        // Whether anything of the figure after each segment comes into keep: the length of what lies before it
        // places its dashes, and nothing after the last such segment is measured.
        if (measure) {
            nearAfter.assign(f.segments.size(), 0);
            bool near = f.closed && !Apart(QRectF(f.segments.back().end, f.start).normalized(), keep);
            for (size_t i = f.segments.size(); i-- > 0;) {
                nearAfter[i] = near;
                const Segment& s = f.segments[i];
                const QPointF from = i == 0 ? f.start : f.segments[i - 1].end;
                QRectF box = QRectF(from, s.end).normalized();
                if (s.bezier)
                    box = Cubic{from, s.c1, s.c2, s.end}.Bounds();
                near = near || !Apart(box, keep);
            }
        }
        edges.clear();
        QPointF at = f.start;
        for (size_t i = 0; i < f.segments.size(); ++i) {
            const Segment& s = f.segments[i];
            if (!s.bezier) {
                edges.push_back(Edge{at, s.end, QLineF(at, s.end).length(), false});
                at = s.end;
                continue;
            }
            // A curve that comes near is laid whole where its span and, dashed, its length let it; one wholly
            // outside is passed over (measured as the painter's dasher measures it, not at all when nothing after
            // it is laid); a larger dashed one is laid as the lines the dasher walks, a larger solid one cut to what
            // of it comes near.
            const Cubic c{at, s.c1, s.c2, s.end};
            const QRectF bounds = c.Bounds();
            const bool spanned = bounds.width() <= WholeCurveSpan && bounds.height() <= WholeCurveSpan;
            if (Apart(bounds, keep)) {
                const double length = measure && nearAfter[i] ? PaintersLength(at, s.c1, s.c2, s.end) : 0.0;
                edges.push_back(Edge{at, s.end, length, true, false, s.c1, s.c2});
            } else if (measure) {
                const QPolygonF line = PaintersFlattening(at, s.c1, s.c2, s.end);
                const double length = PolylineLength(line);
                if (spanned && length <= longest)
                    edges.push_back(Edge{at, s.end, length, false, true, s.c1, s.c2});
                else
                    FlattenedLines(line, keep, &edges);
            } else if (spanned) {
                edges.push_back(Edge{at, s.end, 0.0, false, true, s.c1, s.c2});
            } else {
                FlattenCurve(c, keep, 0, &edges);
            }
            at = s.end;
        }
        if (f.closed && at != f.start)
            edges.push_back(Edge{at, f.start, QLineF(at, f.start).length(), false});

        // A figure that ends on its start is joined there by the painter, dashed when one dash runs along all of it
        // (and then every run of it lies within that dash).
        const bool returns = f.closed || at == f.start;
        bool oneDash = false;
        if (measure && returns) {
            double length = 0;
            for (const Edge& e : edges)
                length += e.length;
            oneDash = WithinOneDash(pattern, dashPeriod, phase, length);
        }
        const bool leads = measure && !oneDash;

        runs.clear();
        bool open = false, cut = false;
        double position = 0; // along the figure, where the painter's dashes are reckoned from
        for (size_t i = 0; i < edges.size(); ++i) {
            const Edge& e = edges[i];
            double t0 = 0, t1 = 1;
            if (e.outside || (!e.curve && !ClipRange(e.a, e.b, keep, &t0, &t1))) {
                open = false;
                cut = true;
                position += e.length;
                continue;
            }
            const QPointF delta = e.b - e.a;
            if (!open || t0 > 0) {
                Run run{e.a + delta * t0, {}, i == 0 && t0 == 0, false};
                const double lead = leads ? std::fmod(position + t0 * e.length, dashPeriod) : 0.0;
                if (lead > 0 && e.curve) {
                    // The curve starts outside keep, after a cut: a line up to it from farther out brings the
                    // pattern to where it stands there, and stays outside (away from keep's centre).
                    const QPointF away = e.a - keep.center();
                    const double distance = std::hypot(away.x(), away.y());
                    if (distance > 0) {
                        run.start += away * (lead / distance);
                        run.segments.push_back(Segment{false, {}, {}, e.a});
                    }
                } else if (lead > 0 && e.length > 0) {
                    run.start -= delta * (lead / e.length);
                }
                runs.push_back(std::move(run));
                cut |= t0 > 0 || i > 0;
            }
            runs.back().segments.push_back(Segment{e.curve, e.c1, e.c2, t1 < 1 ? e.a + delta * t1 : e.b});
            open = t1 >= 1;
            cut |= !open;
            runs.back().toEnd = open && i + 1 == edges.size();
            position += e.length;
        }
        const bool closesInView = returns && !runs.empty() && runs.front().fromStart && runs.back().toEnd;
        if (!cut) {
            // The curves lay within after all: the figure as it is.
            AppendFigure(&path, f, 0, f.closed);
            continue;
        }
        // The last run goes on into the first through the figure's start, where the painter joins them.
        if (closesInView && (!measure || oneDash) && runs.size() > 1) {
            runs.back().segments.insert(runs.back().segments.end(), runs.front().segments.begin(),
                                        runs.front().segments.end());
            runs.erase(runs.begin());
        }
        for (Run& run : runs)
            AppendFigure(&path, FigureData{run.start, std::move(run.segments), false}, 0, false);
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

// The rows between top and bottom that the stroke of a pen `width` wide along the element from `from` reaches (its
// control points' span widened by the width), at least one: what the element puts on the scan lines of a fill.
double ElementRows(const QPointF& from, const PathElement& e, double width, double top, double bottom) {
    double low = std::min(from.y(), e.to.y()), high = std::max(from.y(), e.to.y());
    if (e.curve) {
        low = std::min({low, e.c1.y(), e.c2.y()});
        high = std::max({high, e.c1.y(), e.c2.y()});
    }
    return std::max(1.0, std::min(high + width, bottom) - std::max(low - width, top) + 1);
}

// What a run of elements costs the painter's fill: the rows they cross (see ElementRows) and their span across.
// Elements whose points lie within a few pixels across put their edges on the same few pixels of each scan line,
// where the fill counts them together: the run is heavy only when it spans more.
struct Load {
    double rows = 0;
    double left = std::numeric_limits<double>::infinity(), right = -std::numeric_limits<double>::infinity();

    void Add(const QPointF& from, const PathElement& e, double width, double top, double bottom) {
        rows += ElementRows(from, e, width, top, bottom);
        for (const QPointF& p : {from, e.to, e.curve ? e.c1 : from, e.curve ? e.c2 : from}) {
            left = std::min(left, p.x());
            right = std::max(right, p.x());
        }
    }
    void Add(const Load& other) {
        rows += other.rows;
        left = std::min(left, other.left);
        right = std::max(right, other.right);
    }
    // Whether the run crosses `times` as many rows as a batch takes, over more than a few pixels across.
    bool Heavy(int times = 1) const { return rows >= times * StrokeBatchRows && right - left > 8; }
};

// The power of two times `v` no longer than `most` pixels nor than half of v: a step along an element's own
// direction, so that the painter finds that very direction in it (scaling by a power of two is exact).
QPointF Step(const QPointF& v, double most) {
    const double length = std::hypot(v.x(), v.y());
    double fraction = 0.5;
    while (fraction * length > most)
        fraction /= 2;
    return v * fraction;
}

// Cuts one path into batches (see CutStroke). The painter strokes a subpath's pieces as it strokes the subpath when
// each cut lies in a gap of the dashes (nothing spans it) or, solid, at a vertex that both pieces stroke with its
// join: the piece before goes on a step along the next element, the piece after starts a step back along the element
// before, both steps along the elements' own directions (a curve's tangent there), ending in flat caps, which lie
// within the join's stroke (with the pen's own caps the subpath's real ends are drawn apart: `StrokeCut::ends`).
class Cutter {
public:
    Cutter(double width, const QList<qreal>& pattern, double phase, bool flatCaps, double top, double bottom,
           bool separateLines, StrokeCut* out)
        : m_width(width), m_pattern(pattern), m_phase(phase), m_flatCaps(flatCaps), m_top(top), m_bottom(bottom),
          m_separateLines(separateLines), m_out(out) {
        for (qreal d : pattern)
            m_period += d;
        m_dashed = m_period > 0;
        m_longest = m_dashed ? DashedBatchLength(m_period) : std::numeric_limits<double>::infinity();
    }

    void Subpath(const QPointF& start, const std::vector<PathElement>& elements) {
        const int n = int(elements.size());
        if (n == 0)
            return;
        Load load;
        double length = 0; // at most (the control points' polygon), dashed
        for (int k = 0; k < n && n <= StrokeBatchElements; ++k) {
            const QPointF from = k == 0 ? start : elements[size_t(k - 1)].to;
            load.Add(from, elements[size_t(k)], m_width, m_top, m_bottom);
            if (m_dashed)
                length += Reach(from, elements[size_t(k)]);
        }
        if (n <= StrokeBatchElements && (n == 1 || (!load.Heavy() && length <= m_longest))) {
            Load joined = m_load;
            joined.Add(load);
            if (m_count + n + 1 > StrokeBatchElements || joined.Heavy() || m_length + length > m_longest)
                Flush();
            m_batch.moveTo(start);
            for (const PathElement& e : elements)
                Append(e);
            m_count += n + 1;
            m_load.Add(load);
            m_length += length;
            return;
        }
        Flush();
        if (m_dashed)
            CutDashed(start, elements);
        else
            CutLong(start, elements);
    }

    void Flush() {
        // A batch of separate lines from a path that is not is stroked as the whole path is.
        if (!m_separateLines && !m_batch.isEmpty() && SeparateLines(m_batch))
            EndInNoLine(&m_batch);
        if (!m_batch.isEmpty())
            m_out->batches.push_back(StrokeBatch{m_batch, m_batchPhase, m_flatPieces, false, m_joint});
        m_batch = QPainterPath();
        m_joint = -1;
        m_count = 0;
        m_load = Load();
        m_length = 0;
        m_batchPhase = -1;
        m_flatPieces = false;
    }

private:
    // Whether the batch has `times` as many elements, or as heavy a load, or (dashed) as long a path, as a batch takes.
    bool Full(int times = 1) const {
        return m_count >= times * StrokeBatchElements || m_load.Heavy(times) || m_length >= times * m_longest;
    }

    // The length of an element's control points' polygon: never shorter than the element.
    static double Reach(const QPointF& from, const PathElement& e) {
        if (!e.curve)
            return QLineF(from, e.to).length();
        return QLineF(from, e.c1).length() + QLineF(e.c1, e.c2).length() + QLineF(e.c2, e.to).length();
    }

    void Append(const PathElement& e) {
        if (e.curve)
            m_batch.cubicTo(e.c1, e.c2, e.to);
        else
            m_batch.lineTo(e.to);
    }

    // Where the pattern stands `at` pixels along a subpath.
    double PhaseAt(double at) const {
        if (!m_dashed)
            return -1;
        const double p = std::fmod(m_phase + at, m_period);
        return p < 0 ? p + m_period : p;
    }

    // The middle of a gap of the pattern strictly between `from` and `to` pixels along the subpath, or -1: of a gap
    // half a pixel wide or more, a quarter of a pixel or more inside them; of any gap when `loose`.
    double GapWithin(double from, double to, bool loose = false) const {
        if (!m_dashed)
            return -1;
        const double periodStart = std::floor((m_phase + from) / m_period) * m_period - m_phase;
        for (int k = 0; k < 3; ++k) {
            double at = periodStart + k * m_period;
            for (qsizetype i = 0; i + 1 < m_pattern.size(); i += 2) {
                at += m_pattern[i];
                const double gap = m_pattern[i + 1];
                const double middle = at + gap / 2;
                at += gap;
                const double margin = loose ? 0.0 : 0.25;
                if ((gap >= 0.5 || (loose && gap > 0)) && middle > from + margin && middle < to - margin)
                    return middle;
                if (middle >= to)
                    return -1;
            }
        }
        return -1;
    }

    void CutLong(const QPointF& start, const std::vector<PathElement>& elements) {
        const int n = int(elements.size());
        const auto from = [&](int k) { return k == 0 ? start : elements[size_t(k - 1)].to; };
        const auto line = [&](int k) { return !elements[size_t(k)].curve; };
        const auto length = [&](int k) { return QLineF(from(k), elements[size_t(k)].to).length(); };
        // The directions in which element k leaves its start and reaches its end (zero for an element of no length).
        const auto outward = [&](int k) {
            const PathElement& e = elements[size_t(k)];
            const QPointF p = from(k);
            if (e.curve)
                for (const QPointF& q : {e.c1, e.c2})
                    if (q != p)
                        return q - p;
            return e.to - p;
        };
        const auto inward = [&](int k) {
            const PathElement& e = elements[size_t(k)];
            if (e.curve)
                for (const QPointF& q : {e.c2, e.c1})
                    if (q != e.to)
                        return e.to - q;
            return e.to - from(k);
        };
        // A step along an element: up to a pixel on a line, a sixteenth along a curve's tangent.
        const auto step = [&](int k, bool out) { return Step(out ? outward(k) : inward(k), line(k) ? 1.0 : 1.0 / 16); };
        const bool closed = elements.back().to == start && n > 2;
        const bool flatCuts = !m_flatCaps;
        // How far along the lines either side of a cut the pieces overlap (see OverlapAhead).
        const double reach = m_width / 2 + 2;
        std::vector<char> crowded; // the elements near a tight curve
        const std::vector<Stretch> stretches = TightStretches(start, elements, &crowded);
        Load whole;
        for (int k = 0; k < n && n <= kJointTimes * StrokeBatchElements; ++k)
            whole.Add(from(k), elements[size_t(k)], m_width, m_top, m_bottom);
        const bool fits = n <= 2 * StrokeBatchElements && !whole.Heavy(2);
        // (What a joint fill may hold, see JointHolds.)
        double top = start.y(), bottom = start.y();
        for (int k = 0; k < n && n <= kJointTimes * StrokeBatchElements; ++k) {
            const PathElement& e = elements[size_t(k)];
            top = std::min({top, e.to.y(), e.curve ? e.c1.y() : top, e.curve ? e.c2.y() : top});
            bottom = std::max({bottom, e.to.y(), e.curve ? e.c1.y() : bottom, e.curve ? e.c2.y() : bottom});
        }
        const QRectF box(QPointF(whole.left, top), QPointF(whole.right, bottom));
        const bool jointFits = n <= kJointTimes * StrokeBatchElements && JointHolds(n, whole, box);
        const bool endTight = std::any_of(stretches.begin(), stretches.end(),
                                          [&](const Stretch& s) { return s.from <= 0 || s.to >= n - 1; });
        if (!stretches.empty() && (jointFits || (fits && endTight))) {
            // A tight curve near an end: the stroke's cap there is its own; a subpath within what a batch may hold
            // goes whole, and so does one with tight curves anywhere within what a joint fill holds (its real ends
            // and the join at a start it comes back to are the whole stroke's then).
            m_batch.moveTo(start);
            for (const PathElement& e : elements)
                Append(e);
            Flush();
            return;
        }
        // The vertices not to be cut, and the stretch that starts after each vertex (-1: none).
        std::vector<char> kept(size_t(n), 0);
        std::vector<int> stretchAfter(size_t(n), -1);
        for (size_t i = 0; i < stretches.size(); ++i) {
            const Stretch& s = stretches[i];
            if (!s.bounded)
                continue;
            for (int k = std::max(s.from, 0); k < std::min(s.to, n); ++k)
                kept[size_t(k)] = 1;
            if (s.from >= 1)
                stretchAfter[size_t(s.from - 1)] = int(i);
        }
        // The caps of the real ends take the direction of the first and last elements that go anywhere.
        const auto addStart = [&] {
            for (int k = 0; k < n; ++k)
                if (outward(k) != QPointF()) {
                    AddEnd(start, outward(k), line(k));
                    break;
                }
        };
        // A real end among tight curves keeps the pen's cap in its batch, whose fill takes out of the cap what the
        // whole stroke's does, where the batch's cut end can have the cap too: at a vertex between elements away
        // from tight curves that go on for half a width and more, whose stroke holds the cap. Elsewhere it is laid
        // apart, as every other real end.
        const auto capsFit = [&](int k) {
            const auto fits = [&](int j) { return !crowded[size_t(j)] && length(j) >= m_width / 2 + 1.5; };
            return fits(k) && fits(k + 1);
        };
        const bool tightStart = flatCuts && !closed && crowded[0];
        const bool tightEnd = flatCuts && !closed && crowded[size_t(n - 1)];
        bool capsAtCut = true; // whether the batch's start can take the pen's cap
        m_flatPieces = flatCuts && !tightStart;
        if (closed) {
            m_batch.moveTo(start - step(n - 1, false));
            m_batch.lineTo(start);
        } else {
            m_batch.moveTo(start);
            if (flatCuts && !tightStart)
                addStart();
        }
        m_count = 2;
        for (int k = 0; k < n; ++k) {
            const PathElement& e = elements[size_t(k)];
            Append(e);
            ++m_count;
            m_load.Add(from(k), e, m_width, m_top, m_bottom);
            if (k + 1 == n)
                break;
            const bool moves = inward(k) != QPointF() && outward(k + 1) != QPointF();
            const bool cuttable = moves && !kept[size_t(k)];
            // A stretch kept whole starts a batch of its own where the batch so far and it would hold more than
            // twice what a batch takes.
            bool beforeStretch = false;
            if (const int i = stretchAfter[size_t(k)]; i >= 0) {
                Load joined = m_load;
                joined.Add(stretches[size_t(i)].load);
                beforeStretch = m_count > 2 &&
                                (m_count + stretches[size_t(i)].elements > 2 * StrokeBatchElements || joined.Heavy(2));
            }
            // A cluster past the bound is cut all the same, where its batch holds twice a batch's elements or a
            // batch's rows: fewer cuts among its tight curves, each of which may fill a few pixels that the whole
            // stroke's fill takes out.
            const bool full = crowded[size_t(k)] || crowded[size_t(k + 1)]
                                  ? m_count >= 2 * StrokeBatchElements || m_load.Heavy()
                                  : Full();
            const bool tightCut = crowded[size_t(k)] || crowded[size_t(k + 1)];
            if (tightCut && full && !beforeStretch && !kept[size_t(k)] && JointTakesBatch()) {
                // Among tight curves the batches of a joint fill are cut in the middle of a line, where the flat
                // ends of the pieces either side lie on one another, wind opposite ways and take each other out: the
                // pieces' outlines filled together wind as the whole stroke's does. A batch waits for such a line up
                // to twice as long again.
                const bool midLine = line(k + 1) && length(k + 1) > 0;
                if (!midLine && m_count < 4 * StrokeBatchElements)
                    continue;
                if (midLine) {
                    const int joint = Joint();
                    const QPointF middle = (e.to + elements[size_t(k + 1)].to) / 2;
                    m_batch.lineTo(middle);
                    if (flatCuts && !m_flatPieces) {
                        m_flatPieces = true;
                        addStart();
                    }
                    capsAtCut = false;
                    Flush();
                    m_joint = joint;
                    m_flatPieces = flatCuts;
                    m_batch.moveTo(middle);
                    m_count = 1;
                    continue;
                }
            }
            if (!cuttable || !(full || beforeStretch))
                continue;
            const QPointF v = e.to;
            OverlapAhead(elements, k, v, reach, step(k + 1, true));
            capsAtCut = flatCuts && capsFit(k);
            if (flatCuts && !m_flatPieces && !capsAtCut) {
                m_flatPieces = true;
                addStart();
            }
            const int joint = tightCut && JointTakesBatch() ? Joint() : -1;
            Flush();
            m_joint = joint;
            m_flatPieces = flatCuts;
            OverlapBehind(start, elements, k, reach, step(k, false));
        }
        const bool capAtEnd = tightEnd && capsAtCut;
        if (capAtEnd)
            m_flatPieces = false;
        if (closed)
            StepOn(start, step(0, true));
        else
            for (int k = n - 1; flatCuts && !capAtEnd && k >= 0; --k)
                if (inward(k) != QPointF()) {
                    AddEnd(elements.back().to, -inward(k), line(k));
                    break;
                }
        Flush();
    }

    // The joint fill that the batch, cut among tight curves, belongs to, and that the batch after it goes on with while
    // the fill holds up to kJointTimes what a batch takes (elements or rows); -1 past that, where the next batch
    // starts afresh. The fill of the whole stroke sums the windings of its outline: where a tight curve's outline winds
    // back over the rest, pieces filled one by one would each fill what the whole stroke leaves out.
    int Joint() {
        if (m_joint < 0) {
            m_joint = m_out->joints++;
            m_jointLoad = Load();
            m_jointCount = 0;
            m_jointBox = QRectF();
        }
        m_jointLoad.Add(m_load);
        m_jointCount += m_count;
        m_jointBox |= m_batch.controlPointRect();
        return JointHolds(m_jointCount, m_jointLoad, m_jointBox) ? m_joint : -1;
    }

    // Whether the batch so far goes into a joint fill: the batch's own, or the one it goes on with.
    bool JointTakesBatch() const {
        Load load = m_load;
        int count = m_count;
        QRectF box = m_batch.controlPointRect();
        if (m_joint >= 0) {
            load.Add(m_jointLoad);
            count += m_jointCount;
            box |= m_jointBox;
        }
        return JointHolds(count, load, box);
    }

    // Whether a joint fill holds `count` elements that cost `load` with their control points in `box`: up to
    // kJointTimes what a batch takes (elements and rows), within kJointSpan pixels either way. The fill sorts the
    // edges it meets on each scan line by their pixel, the edges on one pixel together: a cluster within a few dozen
    // pixels either way costs it about what its batches would, where elements spread along the device's lines or down
    // its rows cost it about the square of those it meets on a line.
    bool JointHolds(int count, const Load& load, const QRectF& box) const {
        return count < kJointTimes * StrokeBatchElements && !load.Heavy(kJointTimes) && box.width() <= kJointSpan &&
               box.height() <= kJointSpan;
    }

    // Ends the batch past its cut at `vertex` (the end of element k): along the lines after it for `reach` pixels,
    // the last of them in part, or a step along `step` where a curve comes first. The painter's outline takes a
    // shortcut through a vertex on the inside of its join, and the lines after it, up to half the pen along them, fill
    // that in again: a piece that stopped a step past the vertex would leave a sliver there unfilled.
    void OverlapAhead(const std::vector<PathElement>& elements, int k, const QPointF& vertex, double reach,
                      const QPointF& step) {
        const int n = int(elements.size());
        QPointF at = vertex;
        double along = 0;
        for (int j = k + 1; j < n && j <= k + 8 && along < reach; ++j) {
            const PathElement& e = elements[size_t(j)];
            if (e.curve)
                break;
            const double length = QLineF(at, e.to).length();
            const QPointF to = along + length <= reach ? e.to : at + (e.to - at) * ((reach - along) / length);
            if (to == m_batch.elementAt(0))
                break;
            m_batch.lineTo(to);
            ++m_count;
            along += length;
            at = e.to;
        }
        if (along == 0)
            StepOn(vertex, step);
    }

    // Starts a batch before its cut at the end of element k, as OverlapAhead ends the one before: along the lines
    // before it for `reach` pixels, or a step back along `back` where a curve comes first.
    void OverlapBehind(const QPointF& start, const std::vector<PathElement>& elements, int k, double reach,
                       const QPointF& back) {
        const auto from = [&](int j) { return j == 0 ? start : elements[size_t(j - 1)].to; };
        const QPointF vertex = elements[size_t(k)].to;
        int first = k + 1;
        double along = 0;
        QPointF begin = vertex;
        for (int j = k; j >= 0 && j >= k - 7 && along < reach; --j) {
            const PathElement& e = elements[size_t(j)];
            if (e.curve)
                break;
            const double length = QLineF(from(j), e.to).length();
            begin = along + length <= reach ? from(j) : e.to - (e.to - from(j)) * ((reach - along) / length);
            along += length;
            first = j;
        }
        if (first > k) {
            m_batch.moveTo(vertex - back);
            m_batch.lineTo(vertex);
            m_count = 2;
            return;
        }
        m_batch.moveTo(begin);
        for (int j = first; j <= k; ++j)
            m_batch.lineTo(elements[size_t(j)].to);
        m_count = k - first + 2;
    }

    // Ends the batch a step on from `vertex` along `step`, a shorter one (by halves) where the batch would end on its
    // own start: the painter takes a subpath that ends where it starts for a closed one and joins it there (a batch
    // that starts a step back from a vertex where the path turns back ends on that point a step on).
    void StepOn(const QPointF& vertex, QPointF step) {
        const QPointF first = m_batch.elementAt(0);
        while (step != QPointF() && vertex + step == first)
            step /= 2;
        m_batch.lineTo(vertex + step);
    }

    // A dash of the pattern along a subpath, from `start` to `end` pixels along it (within the subpath), the middles
    // of the gaps either side of it (`before` may lie before the subpath's start, `after` beyond its end), the
    // elements it runs along and what they cost, and whether it is laid apart, solid.
    struct Dash {
        double start = 0, end = 0, before = 0, after = 0;
        int elements = 0;
        Load load;
        bool solid = false;
    };

    // The dash of the pattern that `at` pixels along a subpath lies in, unless it lies in a gap.
    bool DashAt(double at, Dash* dash) const {
        double p = PhaseAt(at), begin = 0;
        const qsizetype count = m_pattern.size();
        for (qsizetype i = 0; i < count; begin += m_pattern[i], ++i) {
            if (p >= begin + m_pattern[i])
                continue;
            if (i % 2)
                return false;
            dash->start = at - (p - begin);
            dash->end = dash->start + m_pattern[i];
            dash->before = dash->start - m_pattern[(i + count - 1) % count] / 2;
            dash->after = dash->end + m_pattern[i + 1] / 2;
            return true;
        }
        return false;
    }

    // The dashes of a subpath that run along more than one element, in order; those that hold more than four times what
    // a batch takes (elements or rows) or run longer than a batch's length are laid solid. `at` holds where each
    // element starts along the subpath and, last, its length.
    std::vector<Dash> Dashes(const QPointF& start, const std::vector<PathElement>& elements,
                             const std::vector<double>& at) const {
        std::vector<Dash> dashes;
        const int n = int(elements.size());
        for (int k = 0; k < n; ++k) {
            Dash dash;
            // Each such dash lies over the whole of one element at least, and is found from the first.
            if (at[size_t(k + 1)] <= at[size_t(k)] || !DashAt((at[size_t(k)] + at[size_t(k + 1)]) / 2, &dash) ||
                dash.start > at[size_t(k)] || dash.end < at[size_t(k + 1)])
                continue;
            int first = k, last = k;
            while (first > 0 && at[size_t(first)] > dash.start)
                --first;
            while (last + 1 < n && at[size_t(last + 1)] < dash.end)
                ++last;
            for (int j = first; j <= last; ++j)
                dash.load.Add(j == 0 ? start : elements[size_t(j - 1)].to, elements[size_t(j)], m_width, m_top,
                              m_bottom);
            dash.elements = last - first + 1;
            dash.start = std::max(dash.start, 0.0);
            dash.end = std::min(dash.end, at[size_t(n)]);
            dash.solid =
                dash.elements > 4 * StrokeBatchElements || dash.load.Heavy(4) || dash.end - dash.start > m_longest;
            if (dash.elements > 1)
                dashes.push_back(dash);
            k = last;
        }
        return dashes;
    }

    // The points of the lines the painter's dasher walks along a subpath from `from` to `to` pixels along it (the
    // lines of its flattening of the curves), the points at both first and last; `at` holds where each element starts
    // along the subpath and, last, its length.
    static QPolygonF Walked(const QPointF& start, const std::vector<PathElement>& elements,
                            const std::vector<double>& at, double from, double to) {
        QPolygonF points;
        const int n = int(elements.size());
        int k = 0;
        while (k + 1 < n && at[size_t(k + 1)] <= from)
            ++k;
        for (; k < n; ++k) {
            const PathElement& e = elements[size_t(k)];
            const QPointF a = k == 0 ? start : elements[size_t(k - 1)].to;
            const QPolygonF line = e.curve ? PaintersFlattening(a, e.c1, e.c2, e.to) : QPolygonF{a, e.to};
            double along = at[size_t(k)];
            for (qsizetype i = 1; i < line.size(); ++i) {
                const QPointF p = line[i - 1], q = line[i];
                // (The element's last line ends where the element does, to the bit.)
                const double stop = i + 1 == line.size() ? at[size_t(k + 1)] : along + QLineF(p, q).length();
                const auto point = [&](double there) {
                    return stop > along ? p + (q - p) * std::clamp((there - along) / (stop - along), 0.0, 1.0) : p;
                };
                if (points.isEmpty() && stop >= from)
                    points << point(from);
                if (!points.isEmpty() && stop >= to) {
                    points << (stop <= to ? q : point(to));
                    return points;
                }
                if (!points.isEmpty())
                    points << q;
                along = stop;
            }
        }
        if (points.isEmpty() || points.back() != elements.back().to)
            points << elements.back().to;
        return points;
    }

    // Lays the lines of `points` (a stretch of the subpath the batch has come to) in the batch.
    void LayLines(const QPolygonF& points) {
        for (qsizetype i = 1; i < points.size(); ++i)
            if (points[i] != points[i - 1])
                LayLine(points[i - 1], points[i], QLineF(points[i - 1], points[i]).length());
    }

    // Starts a batch at `point`, `at` pixels along the subpath.
    void StartAt(const QPointF& point, double at) {
        const double phase = PhaseAt(at);
        Flush();
        m_batchPhase = phase;
        m_batch.moveTo(point);
        m_count = 1;
    }

    // Cuts a dashed subpath too long for one batch (see CutStroke): in gaps of its dashes, each dash too long for a
    // batch laid apart as the solid line it is.
    void CutDashed(const QPointF& start, const std::vector<PathElement>& elements) {
        const int n = int(elements.size());
        const auto from = [&](int k) { return k == 0 ? start : elements[size_t(k - 1)].to; };
        // Where each element starts along the painter's flattening of the subpath, and its length last.
        std::vector<double> at(size_t(n) + 1, 0.0);
        for (int k = 0; k < n; ++k) {
            const PathElement& e = elements[size_t(k)];
            at[size_t(k + 1)] =
                at[size_t(k)] + (e.curve ? PaintersLength(from(k), e.c1, e.c2, e.to) : QLineF(from(k), e.to).length());
        }
        const std::vector<Dash> dashes = Dashes(start, elements, at);
        size_t next = 0; // the next of the dashes
        StartAt(start, 0);
        double position = 0; // where the batch has come to
        int k = 0;
        while (k < n) {
            const PathElement& e = elements[size_t(k)];
            const double end = at[size_t(k + 1)];
            if (next < dashes.size() && dashes[next].before < end) {
                // A dash over many elements: the batch ends in the gap before it where it would hold more than four
                // times what a batch takes with it. A long dash is stroked as the solid line of what the dasher walks
                // along it (its ends in the pen's caps, cut as a solid pen's line is), and the next batch starts in
                // the gap after it.
                const Dash& dash = dashes[next++];
                Load joined = m_load;
                joined.Add(dash.load);
                const bool overflows = m_count + dash.elements > 4 * StrokeBatchElements || joined.Heavy(4) ||
                                       m_length + dash.end - dash.start > m_longest;
                if (!dash.solid && !(overflows && dash.before > position))
                    continue;
                if (dash.before > position) {
                    const QPolygonF lines = Walked(start, elements, at, position, dash.before);
                    LayLines(lines);
                    if (!dash.solid) {
                        StartAt(lines.back(), dash.before);
                        position = dash.before;
                        continue;
                    }
                }
                Flush();
                LaySolid(Walked(start, elements, at, dash.start, dash.end));
                if (dash.after >= at[size_t(n)])
                    return;
                while (at[size_t(k + 1)] <= dash.after)
                    ++k;
                position = dash.after;
                StartAt(Walked(start, elements, at, position, position).front(), position);
                continue;
            }
            const bool loose = Full(2);
            if (position > at[size_t(k)]) {
                // The rest of an element a batch starts within.
                LayLines(Walked(start, elements, at, position, end));
            } else if (e.curve) {
                // A curve that a full batch comes to is cut in a gap of its dashes where it has one: the painter's
                // dasher dashes the lines it flattens a curve to, and the batches lay those lines, cut in the gap, to
                // the same pixels. Elsewhere it is laid whole.
                const double middle = Full() ? GapWithin(position, end, loose) : -1.0;
                if (middle >= 0) {
                    LayLines(Walked(start, elements, at, position, middle));
                    const QPolygonF rest = Walked(start, elements, at, middle, end);
                    StartAt(rest.front(), middle);
                    LayLines(rest);
                } else {
                    Append(e);
                    ++m_count;
                    m_load.Add(from(k), e, m_width, m_top, m_bottom);
                    m_length += end - position;
                }
            } else {
                // A gap of the dashes within the line: both pieces meet there without a seam. A line that would make
                // the batch longer than a batch's length is cut in a gap about where it does.
                QPointF a = from(k);
                double along = position;
                for (;;) {
                    double middle = Full() ? GapWithin(along, end, loose) : -1.0;
                    if (middle < 0 && m_length + end - along > m_longest)
                        middle = GapWithin(std::max(along, along + m_longest - m_length - m_period), end, loose);
                    if (middle < 0)
                        break;
                    const QPointF cut = a + (e.to - a) * ((middle - along) / (end - along));
                    m_batch.lineTo(cut);
                    StartAt(cut, middle);
                    a = cut;
                    along = middle;
                }
                LayLine(a, e.to, end - along);
            }
            position = end;
            // A vertex in a gap of the dashes is cut like a gap within a line.
            if (k + 1 < n && Full() && InGap(position, Full(2)))
                StartAt(e.to, position);
            ++k;
        }
        Flush();
    }

    // A long dash of a dashed subpath: the lines the dasher walks along it, stroked solid with the pen's caps and joins
    // and cut as a solid pen's line is (flat at the cuts, the real ends in the pen's caps).
    void LaySolid(const QPolygonF& points) {
        std::vector<PathElement> lines;
        for (qsizetype i = 1; i < points.size(); ++i)
            if (points[i] != points[i - 1])
                lines.push_back(PathElement{false, {}, {}, points[i]});
        if (lines.empty())
            lines.push_back(PathElement{false, {}, {}, points.front()});
        const size_t first = m_out->batches.size();
        Cutter solid(m_width, {}, 0, m_flatCaps, m_top, m_bottom, false, m_out);
        solid.Subpath(points.front(), lines);
        solid.Flush();
        for (size_t i = first; i < m_out->batches.size(); ++i)
            m_out->batches[i].solid = true;
    }

    // A line of the batch `len` pixels long, from its current point `from` to `to`.
    void LayLine(const QPointF& from, const QPointF& to, double len) {
        m_batch.lineTo(to);
        ++m_count;
        m_load.Add(from, PathElement{false, {}, {}, to}, m_width, m_top, m_bottom);
        m_length += len;
    }

    // Whether `at` pixels along a subpath lies inside a gap of the pattern: a quarter of a pixel or more from its
    // ends, or anywhere inside when `loose`.
    bool InGap(double at, bool loose = false) const {
        if (!m_dashed)
            return false;
        const double margin = loose ? 0.0 : 0.25;
        double p = PhaseAt(at);
        for (qsizetype i = 0; i < m_pattern.size(); ++i) {
            if (p < m_pattern[i])
                return i % 2 == 1 && p > 0 && p >= margin && m_pattern[i] - p >= margin && m_pattern[i] - p > 0;
            p -= m_pattern[i];
        }
        return false;
    }

    // A stretch of a solid subpath that is not to be cut: the vertices [from, to) that come near a cluster of tight
    // curves (vertex k ends element k; -1 is the start), the elements it holds and what they cost, and whether that
    // is within twice what a batch takes (a stretch past it is cut as any other part of the subpath). Where a curve
    // bends tighter than half the pen, the stroker's outline of it runs back over itself and winds the other way, and
    // the fill of the whole line takes out what that overlaps of the line's other parts; stroked apart, the pieces
    // would fill it.
    struct Stretch {
        int from = 0, to = 0;
        int elements = 0;
        Load load;
        bool bounded = false;
    };

    // The stretches of a solid subpath, in order, one a cluster of tight curves: each tight curve with the elements
    // near it, looked for among the elements up to twice a batch's worth away (one further off would make a stretch
    // past the bound), stretches that meet joined.
    std::vector<Stretch> TightStretches(const QPointF& start, const std::vector<PathElement>& elements,
                                        std::vector<char>* crowded) const {
        std::vector<Stretch> stretches;
        const int n = int(elements.size());
        crowded->assign(size_t(n), 0);
        if (m_dashed)
            return stretches;
        const auto from = [&](int k) { return k == 0 ? start : elements[size_t(k - 1)].to; };
        const auto box = [&](int k) {
            const PathElement& e = elements[size_t(k)];
            QRectF r = QRectF(from(k), e.to).normalized();
            if (e.curve)
                r |= QRectF(e.c1, e.c2).normalized();
            return r;
        };
        // What any element lays lies within its points widened by two widths (its caps, its joins within the
        // miter limit).
        const double reach = 2 * m_width + 2;
        constexpr int kWindow = 2 * StrokeBatchElements;
        for (int k = 0; k < n; ++k) {
            const PathElement& e = elements[size_t(k)];
            if (!e.curve || !Tight(Cubic{from(k), e.c1, e.c2, e.to}))
                continue;
            const QRectF tight = box(k).adjusted(-m_width - 2, -m_width - 2, m_width + 2, m_width + 2);
            const auto near = [&](int j) { return box(j).adjusted(-reach, -reach, reach, reach).intersects(tight); };
            int first = k, last = k;
            for (int j = std::max(0, k - kWindow); j <= std::min(n - 1, k + kWindow); ++j)
                if (near(j)) {
                    first = std::min(first, j);
                    last = j;
                    (*crowded)[size_t(j)] = 1;
                }
            // Nor at the vertices either side: the step a piece takes past its cut lies by the next element.
            Stretch s;
            s.from = first - 1;
            s.to = last + 1;
            while (!stretches.empty() && s.from <= stretches.back().to) {
                s.from = std::min(s.from, stretches.back().from);
                s.to = std::max(s.to, stretches.back().to);
                stretches.pop_back();
            }
            stretches.push_back(s);
        }
        for (Stretch& s : stretches) {
            for (int k = std::max(s.from, 0); k <= std::min(s.to, n - 1); ++k)
                s.load.Add(from(k), elements[size_t(k)], m_width, m_top, m_bottom);
            s.elements = std::min(s.to, n - 1) - std::max(s.from, 0) + 1;
            s.bounded = s.elements <= 2 * StrokeBatchElements && !s.load.Heavy(2);
        }
        return stretches;
    }

    // Whether the cubic bends tighter than about half the pen anywhere (a cusp or a loop included): its radius of
    // curvature, and the turn of its tangent between close points, looked at along its parameter.
    bool Tight(const Cubic& c) const {
        constexpr int kSamples = 64;
        const double least = 0.6 * m_width + 2;
        const QPointF d0 = c.c1 - c.p0, d1 = c.c2 - c.c1, d2 = c.p3 - c.c2;
        const auto velocity = [&](double t) {
            const double u = 1 - t;
            return 3 * (u * u * d0 + 2 * u * t * d1 + t * t * d2);
        };
        const auto acceleration = [&](double t) { return 6 * ((1 - t) * (d1 - d0) + t * (d2 - d1)); };
        const auto at = [&](double t) {
            const double u = 1 - t;
            return u * u * u * c.p0 + 3 * u * u * t * c.c1 + 3 * u * t * t * c.c2 + t * t * t * c.p3;
        };
        QPointF previousVelocity, previousPoint;
        for (int i = 0; i <= kSamples; ++i) {
            const double t = double(i) / kSamples;
            const QPointF v = velocity(t), a = acceleration(t), p = at(t);
            const double speed = std::sqrt(v.x() * v.x() + v.y() * v.y());
            const double cross = std::abs(v.x() * a.y() - v.y() * a.x());
            if (speed * speed * speed < least * cross)
                return true;
            // A point where the curve stops (a cusp, a control point on an end) has no direction: the turn is
            // taken across it.
            if (speed == 0)
                continue;
            // (A tangent turns half a turn at most between two points.)
            const double apart = QLineF(previousPoint, p).length();
            if (previousVelocity != QPointF() && apart < least * M_PI) {
                const double turn = std::atan2(std::abs(previousVelocity.x() * v.y() - previousVelocity.y() * v.x()),
                                               previousVelocity.x() * v.x() + previousVelocity.y() * v.y());
                if (turn > 0 && apart < least * turn)
                    return true;
            }
            previousVelocity = v;
            previousPoint = p;
        }
        return false;
    }

    // One real end of a subpath whose pieces are stroked with flat caps, leaving it along `away` (into the subpath):
    // a step along it and half of it back, stroked with the pen's caps and a bevel join, lays that end's cap, and
    // inside the subpath's stroke only the step's own and a second cap within the first (not back to the end itself,
    // which the painter would take for a closed subpath and join).
    void AddEnd(const QPointF& end, const QPointF& away, bool onLine) {
        if (away == QPointF())
            return;
        const QPointF step = Step(away, onLine ? 1.0 : 0.25);
        Load load;
        load.Add(end, PathElement{false, {}, {}, end + step}, m_width, m_top, m_bottom);
        Load joined = m_endsLoad;
        joined.Add(load);
        if (m_out->ends.empty() || m_out->ends.back().elementCount() + 3 > StrokeBatchElements || joined.Heavy()) {
            m_out->ends.emplace_back();
            m_endsLoad = Load();
        }
        QPainterPath& ends = m_out->ends.back();
        ends.moveTo(end);
        ends.lineTo(end + step);
        ends.lineTo(end + step / 2);
        m_endsLoad.Add(load);
    }

    const double m_width;
    const QList<qreal> m_pattern;
    const double m_phase;
    const bool m_flatCaps;
    const double m_top, m_bottom; // the device's rows
    const bool m_separateLines;   // the whole path is lines only, each a subpath of its own
    StrokeCut* const m_out;
    double m_period = 0;
    bool m_dashed = false;
    QPainterPath m_batch;
    int m_count = 0;
    Load m_load;     // what the batch's elements cost the fill
    Load m_endsLoad; // and the last path of the real ends
    double m_batchPhase = -1;
    bool m_flatPieces = false;
    int m_joint = -1; // the joint fill of the batch (see StrokeBatch)
    Load m_jointLoad; // and what the batches of that fill so far cost, elements and rows, and where they lie
    int m_jointCount = 0;
    QRectF m_jointBox;
    static constexpr int kJointTimes = 64;
    static constexpr double kJointSpan = 4 * StrokeBatchElements;
    double m_longest = 0; // the longest path a dashed batch holds (see DashedBatchLength)
    double m_length = 0;  // and the batch's, along the painter's flattening of its curves (at most, for short subpaths)
};

} // namespace

bool SeparateLines(const QPainterPath& path) {
    for (int i = 0; i < path.elementCount(); ++i)
        if (path.elementAt(i).type != (i % 2 ? QPainterPath::LineToElement : QPainterPath::MoveToElement))
            return false;
    return true;
}

void EndInNoLine(QPainterPath* path) {
    // A move at the end goes (a line after it would be a subpath of no length, which the pen's caps mark).
    const int last = path->elementCount() - 1;
    if (last >= 0 && path->elementAt(last).isMoveTo()) {
        QPainterPath lines;
        for (int i = 0; i < last; ++i)
            i % 2 ? lines.lineTo(path->elementAt(i)) : lines.moveTo(path->elementAt(i));
        *path = lines;
    }
    if (path->isEmpty())
        return;
    const QPointF end = path->currentPosition();
    path->lineTo(end + QPointF(1, 0));
    path->setElementPositionAt(path->elementCount() - 1, end.x(), end.y());
}

StrokeCut CutStroke(const QPainterPath& path, double width, const QList<qreal>& pattern, double phase, bool flatCaps,
                    const QRectF& shows) {
    StrokeCut cut;
    const double top = shows.isEmpty() ? -std::numeric_limits<double>::infinity() : shows.top();
    const double bottom = shows.isEmpty() ? std::numeric_limits<double>::infinity() : shows.bottom();
    double period = 0;
    for (qreal d : pattern)
        period += d;
    if (path.elementCount() <= 2 * StrokeBatchElements) {
        double rows = 0, length = 0;
        QPointF at;
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element& e = path.elementAt(i);
            if (e.isLineTo()) {
                rows += ElementRows(at, PathElement{false, {}, {}, e}, width, top, bottom);
                length += QLineF(at, e).length();
            } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
                const PathElement curve{true, e, path.elementAt(i + 1), path.elementAt(i + 2)};
                rows += ElementRows(at, curve, width, top, bottom);
                length += QLineF(at, curve.c1).length() + QLineF(curve.c1, curve.c2).length() +
                          QLineF(curve.c2, curve.to).length();
                i += 2;
            }
            at = path.elementAt(i);
        }
        // (A dashed path no longer than a batch's length: see DashedBatchLength.)
        if (rows <= 2 * StrokeBatchRows && (period <= 0 || length <= DashedBatchLength(period))) {
            cut.batches.push_back(StrokeBatch{path, -1, false});
            return cut;
        }
    }
    Cutter cutter(width, pattern, phase, flatCaps, top, bottom, SeparateLines(path), &cut);
    std::vector<PathElement> elements;
    QPointF start;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        if (e.isMoveTo()) {
            cutter.Subpath(start, elements);
            elements.clear();
            start = e;
        } else if (e.isLineTo()) {
            elements.push_back(PathElement{false, {}, {}, e});
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            elements.push_back(PathElement{true, e, path.elementAt(i + 1), path.elementAt(i + 2)});
            i += 2;
        }
    }
    cutter.Subpath(start, elements);
    cutter.Flush();
    return cut;
}

} // namespace platform::detail
