#include "StrokeCompare.h"

#include "platform/DeviceContextDetail.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace fuzz::stroke {

using platform::Pen;
using platform::Point;
using platform::Rect;
using namespace platform;

namespace {

constexpr COLORREF kInk = 0x0000FF;   // red
constexpr COLORREF kGaps = 0xFF0000;  // blue, the background colour of an opaque background
constexpr QRgb kSurface = 0xFF808080; // what lies under the strokes

// The bytes read in turn; past the end every read gives 0.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    // (Two reads in one expression would come in an order each compiler picks: every case reads one at a time.)
    int Word() {
        const int low = Byte();
        return low | Byte() << 8;
    }
    int Signed() { return int(int8_t(Byte())); }
    bool Done() const { return m_at >= m_size; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

// How far past an edge a point lies (negative: inside), by scales from a few pixels to thousands: about each edge of
// the device and of the rectangle the context cuts strokes to (two widths and two pixels past the device).
int Amount(Reader& r, int scale) {
    switch (scale) {
    case 0:
        return r.Byte() % 16 - 4;
    case 1:
        return r.Byte() % 128 - 16;
    case 2:
        return r.Word() % 1024 - 64;
    default:
        return r.Word() % 8192 - 256;
    }
}

// Free points' coordinates lie within this (exclusive) either way, or within a tenth of it.
constexpr int kFree = 6000;

// How many points or segments a figure of free points has: up to 25 from one byte, up to 2,000 from two.
int Count(Reader& r) {
    const int b = r.Byte();
    return b & 0x80 ? ((b & 0x7f) << 8 | r.Byte()) % 2000 : b % 24;
}

// A point: inside the device, near one of its edges (on either side, by any amount), a step from the one before, or
// anywhere within a few thousand pixels.
Point NextPoint(Reader& r, const Case& c, const Point& previous) {
    const int mode = r.Byte();
    const int w = c.deviceWidth, h = c.deviceHeight;
    switch (mode % 4) {
    case 0: {
        const int x = r.Byte() % w;
        return Point(x, r.Byte() % h);
    }
    case 1: {
        const int a = Amount(r, (mode >> 4) & 3);
        switch ((mode >> 2) & 3) {
        case 0:
            return Point(-a, r.Word() % (w + 64) - 32);
        case 1:
            return Point(w - 1 + a, r.Word() % (w + 64) - 32);
        case 2:
            return Point(r.Word() % (w + 64) - 32, -a);
        default:
            return Point(r.Word() % (w + 64) - 32, h - 1 + a);
        }
    }
    case 2: {
        const int k = 1 + ((mode >> 2) & 7);
        const int dx = r.Signed() * k;
        return Point(previous.x + dx, previous.y + r.Signed() * k);
    }
    default: {
        const int range = mode & 4 ? kFree : kFree / 10;
        const int x = int(int16_t(r.Word())) % range;
        return Point(x, int(int16_t(r.Word())) % range);
    }
    }
}

// A small step, each coordinate a signed byte divided by `divisor`.
Point SmallStep(Reader& r, int divisor) {
    const int x = r.Signed() / divisor;
    return Point(x, r.Signed() / divisor);
}

// A repeated motif: a few lines and curves, given as steps from where each repeat starts, laid again and again along
// a line, around a ring (a few turns) or a spiral, each repeat joined to the one before by a line: rings of small
// loops, spirals of short lines, long dashed runs of many elements.
void Motif(Reader& r, const Case& c, Figure* f, int budget) {
    struct Step {
        bool curve;
        Point c1, c2, to;
    };
    std::vector<Step> steps(size_t(1 + r.Byte() % 6));
    int elements = 0;
    for (Step& s : steps) {
        s.curve = r.Byte() & 1;
        if (s.curve) {
            s.c1 = SmallStep(r, 2);
            s.c2 = SmallStep(r, 2);
        }
        s.to = SmallStep(r, 2);
        elements += s.curve ? 3 : 1;
    }
    const int repeats = std::clamp(2 + r.Word() % 600, 2, std::max(2, budget / (elements + 1)));
    const int placement = r.Byte();
    const Point centre = NextPoint(r, c, Point(c.deviceWidth / 2, c.deviceHeight / 2));
    const double radius = r.Word() % 1200;
    const double growth = r.Signed() / 4.0; // a spiral's radius per repeat
    const int turns = 1 + (placement >> 2) % 4;
    const Point drift = SmallStep(r, 4);
    const bool allLines = std::none_of(steps.begin(), steps.end(), [](const Step& s) { return s.curve; });
    f->kind = allLines ? ((placement & 0x80) ? Figure::Kind::Polygon : Figure::Kind::Polyline) : Figure::Kind::PolyDraw;
    for (int k = 0; k < repeats; ++k) {
        Point start;
        if (placement % 3 == 0) {
            start = Point(centre.x + drift.x * k, centre.y + drift.y * k);
        } else {
            const double angle = 2 * M_PI * turns * k / repeats;
            const double at = placement % 3 == 1 ? radius : radius * 0.1 + growth * k;
            start = Point(centre.x + int(std::lround(at * std::cos(angle))),
                          centre.y + int(std::lround(at * std::sin(angle))));
        }
        f->points.push_back(start);
        f->types.push_back(k == 0 ? PT_MOVETO : PT_LINETO);
        for (const Step& s : steps) {
            const auto moved = [&](const Point& p) { return Point(start.x + p.x, start.y + p.y); };
            if (s.curve) {
                f->points.insert(f->points.end(), {moved(s.c1), moved(s.c2), moved(s.to)});
                f->types.insert(f->types.end(), {PT_BEZIERTO, PT_BEZIERTO, PT_BEZIERTO});
            } else {
                f->points.push_back(moved(s.to));
                f->types.push_back(PT_LINETO);
            }
        }
    }
    if ((placement & 0x80) && f->kind == Figure::Kind::PolyDraw && !f->types.empty())
        f->types.back() |= PT_CLOSEFIGURE;
}

// A figure of free points: lines, curves, new subpaths and closes (PolyDraw).
void Mixed(Reader& r, const Case& c, Figure* f) {
    const int segments = 1 + Count(r);
    Point at = NextPoint(r, c, Point(c.deviceWidth / 2, c.deviceHeight / 2));
    f->points.push_back(at);
    f->types.push_back(PT_MOVETO);
    for (int i = 0; i < segments; ++i) {
        const int t = r.Byte() % 8;
        const bool afterClose = (f->types.back() & PT_CLOSEFIGURE) != 0;
        if (t == 6 || afterClose) {
            at = NextPoint(r, c, at);
            f->points.push_back(at);
            f->types.push_back(PT_MOVETO);
            if (t == 6)
                continue;
        }
        if (t == 4 || t == 5) {
            for (int k = 0; k < 3; ++k) {
                at = NextPoint(r, c, at);
                f->points.push_back(at);
                f->types.push_back(PT_BEZIERTO);
            }
        } else {
            at = NextPoint(r, c, at);
            f->points.push_back(at);
            f->types.push_back(PT_LINETO);
        }
        if (t == 7 || (t == 5 && (r.Byte() & 1)))
            f->types.back() |= PT_CLOSEFIGURE;
    }
}

int Elements(const Figure& f) {
    switch (f.kind) {
    case Figure::Kind::Rectangle:
        return 5;
    case Figure::Kind::Ellipse:
        return 14;
    default:
        return int(f.points.size()) + 1;
    }
}

// The pen's width on the device, as the context reckons it under the identity mapping.
int DeviceWidth(const Pen& pen) {
    if (pen.Width() <= 1 && !pen.IsExtended())
        return std::max(1, pen.Width());
    if (!pen.IsGeometric())
        return 1;
    return std::max(1, pen.Width());
}

// The painter's pen for a pen wider than a pixel, mapped as the context maps it: plain pens wider than a pixel solid,
// caps, joins, the stock dash styles as the painter's, a user style's entries in widths (at least a thousandth). *styled:
// the pen lays dashes.
QPen PaintersPen(const Pen& pen, bool* styled) {
    const int width = DeviceWidth(pen);
    int style = pen.Style();
    if (style == PS_INSIDEFRAME || !pen.IsExtended())
        style = PS_SOLID;
    QPen q(QColor(255, 0, 0), width);
    q.setCapStyle(pen.EndCap() == Pen::Cap::Round    ? Qt::RoundCap
                  : pen.EndCap() == Pen::Cap::Square ? Qt::SquareCap
                                                     : Qt::FlatCap);
    q.setJoinStyle(pen.LineJoin() == Pen::Join::Round   ? Qt::RoundJoin
                   : pen.LineJoin() == Pen::Join::Bevel ? Qt::BevelJoin
                                                        : Qt::MiterJoin);
    switch (style) {
    case PS_DASH:
        q.setStyle(Qt::DashLine);
        break;
    case PS_DOT:
        q.setStyle(Qt::DotLine);
        break;
    case PS_DASHDOT:
        q.setStyle(Qt::DashDotLine);
        break;
    case PS_DASHDOTDOT:
        q.setStyle(Qt::DashDotDotLine);
        break;
    case PS_USERSTYLE: {
        QList<qreal> dashes;
        for (uint32_t d : pen.UserDashes())
            dashes << std::max(d / double(width), 0.001);
        if (dashes.size() % 2)
            dashes << dashes;
        // A flat-capped dash shorter than a pixel is a sliver the painter lays where it happens to cover a pixel's
        // centre; the context leaves it out, its length joining the gap after it.
        for (qsizetype i = 0; q.capStyle() == Qt::FlatCap && i + 1 < dashes.size(); i += 2)
            if (dashes[i] < 1.0 / width) {
                dashes[i + 1] += dashes[i];
                dashes[i] = 0;
            }
        q.setDashPattern(dashes);
        break;
    }
    default:
        break;
    }
    *styled = q.style() != Qt::SolidLine;
    return q;
}

// The length in pixels of the painter's dash period for the pen (0 for a solid pen).
double Period(const QPen& pen) {
    if (pen.style() == Qt::SolidLine)
        return 0;
    double period = 0;
    for (qreal d : pen.dashPattern())
        period += d * pen.widthF();
    return period;
}

// The composition mode of a mix mode, and the colour it lays, as the context maps them.
QPainter::CompositionMode Mode(int rop2, QColor* color) {
    switch (rop2) {
    case R2_BLACK:
        *color = Qt::black;
        return QPainter::CompositionMode_Source;
    case R2_WHITE:
        *color = Qt::white;
        return QPainter::CompositionMode_Source;
    case R2_NOTMERGEPEN:
        return QPainter::RasterOp_NotSourceAndNotDestination;
    case R2_MASKNOTPEN:
        return QPainter::RasterOp_NotSourceAndDestination;
    case R2_NOTCOPYPEN:
        return QPainter::RasterOp_NotSource;
    case R2_MASKPENNOT:
        return QPainter::RasterOp_SourceAndNotDestination;
    case R2_NOT:
        return QPainter::RasterOp_NotDestination;
    case R2_XORPEN:
        return QPainter::RasterOp_SourceXorDestination;
    case R2_NOTMASKPEN:
        return QPainter::RasterOp_NotSourceOrNotDestination;
    case R2_MASKPEN:
        return QPainter::RasterOp_SourceAndDestination;
    case R2_NOTXORPEN:
        return QPainter::RasterOp_NotSourceXorDestination;
    case R2_MERGENOTPEN:
        return QPainter::RasterOp_NotSourceOrDestination;
    case R2_MERGEPENNOT:
        return QPainter::RasterOp_SourceOrNotDestination;
    case R2_MERGEPEN:
        return QPainter::RasterOp_SourceOrDestination;
    default:
        return QPainter::CompositionMode_SourceOver;
    }
}

// The figure's device outline as the context strokes it, moved by `shift` (the half pixel of an odd width and the
// reference surface's origin): rectangles through the pixels l..r-1, ellipses of four cubics in that box.
QPainterPath DevicePath(const Figure& f, const QPointF& shift) {
    QPainterPath path;
    const auto at = [&](const Point& p) { return QPointF(p.x, p.y) + shift; };
    const std::vector<Point>& p = f.points;
    switch (f.kind) {
    case Figure::Kind::Polyline:
    case Figure::Kind::Polygon:
        path.moveTo(at(p[0]));
        for (size_t i = 1; i < p.size(); ++i)
            path.lineTo(at(p[i]));
        if (f.kind == Figure::Kind::Polygon)
            path.closeSubpath();
        break;
    case Figure::Kind::PolyBezier:
        path.moveTo(at(p[0]));
        for (size_t i = 1; i + 2 < p.size(); i += 3)
            path.cubicTo(at(p[i]), at(p[i + 1]), at(p[i + 2]));
        break;
    case Figure::Kind::PolyDraw:
        for (size_t i = 0; i < p.size(); ++i) {
            const uint8_t type = f.types[i] & ~PT_CLOSEFIGURE;
            if (type == PT_MOVETO) {
                path.moveTo(at(p[i]));
            } else if (type == PT_BEZIERTO) {
                path.cubicTo(at(p[i]), at(p[i + 1]), at(p[i + 2]));
                i += 2;
            } else {
                path.lineTo(at(p[i]));
            }
            if (f.types[i] & PT_CLOSEFIGURE)
                path.closeSubpath();
        }
        break;
    case Figure::Kind::Rectangle:
    case Figure::Kind::Ellipse: {
        Rect d = f.box;
        d.NormalizeRect();
        if (d.IsRectEmpty())
            break;
        const double l = d.left + shift.x(), t = d.top + shift.y(), r = d.right - 1 + shift.x(),
                     b = d.bottom - 1 + shift.y();
        if (f.kind == Figure::Kind::Rectangle) {
            path.moveTo(l, t);
            path.lineTo(r, t);
            path.lineTo(r, b);
            path.lineTo(l, b);
            path.closeSubpath();
            break;
        }
        constexpr double k = 0.5522847498307936;
        const double cx = (l + r) / 2, cy = (t + b) / 2, rx = (r - l) / 2, ry = (b - t) / 2;
        path.moveTo(cx + rx, cy);
        path.cubicTo(cx + rx, cy - k * ry, cx + k * rx, cy - ry, cx, cy - ry);
        path.cubicTo(cx - k * rx, cy - ry, cx - rx, cy - k * ry, cx - rx, cy);
        path.cubicTo(cx - rx, cy + k * ry, cx - k * rx, cy + ry, cx, cy + ry);
        path.cubicTo(cx + k * rx, cy + ry, cx + rx, cy + k * ry, cx + rx, cy);
        path.closeSubpath();
        break;
    }
    }
    return path;
}

void DrawFigure(DeviceContext& dc, const Figure& f) {
    const int n = int(f.points.size());
    switch (f.kind) {
    case Figure::Kind::Polyline:
        dc.Polyline(f.points.data(), n);
        break;
    case Figure::Kind::Polygon:
        dc.Polygon(f.points.data(), n);
        break;
    case Figure::Kind::PolyBezier:
        dc.PolyBezier(f.points.data(), n);
        break;
    case Figure::Kind::PolyDraw:
        dc.PolyDraw(f.points.data(), f.types.data(), n);
        break;
    case Figure::Kind::Rectangle:
        dc.Rectangle(f.box);
        break;
    case Figure::Kind::Ellipse:
        dc.Ellipse(f.box);
        break;
    }
}

// Every figure drawn by the context on the image, its viewport origin at `origin`.
void DrawCase(const Case& c, QImage* image, const Point& origin) {
    DeviceContext dc(image);
    dc.SetViewportOrg(origin.x, origin.y);
    dc.SelectPen(c.pen);
    dc.SelectBrush(Brush::Null());
    dc.SetBkMode(c.bkMode);
    dc.SetBkColor(kGaps);
    dc.SetROP2(c.rop2);
    for (const Figure& f : c.figures)
        DrawFigure(dc, f);
}

// The rectangle (logical units) of a surface that holds every figure's stroke whole, and the device.
Rect ReferenceBox(const Case& c) {
    int64_t l = 0, t = 0, r = c.deviceWidth, b = c.deviceHeight;
    const auto add = [&](const Point& p) {
        l = std::min<int64_t>(l, p.x);
        t = std::min<int64_t>(t, p.y);
        r = std::max<int64_t>(r, p.x + 1);
        b = std::max<int64_t>(b, p.y + 1);
    };
    for (const Figure& f : c.figures) {
        for (const Point& p : f.points)
            add(p);
        if (f.kind == Figure::Kind::Rectangle || f.kind == Figure::Kind::Ellipse) {
            add(Point(f.box.left, f.box.top));
            add(Point(f.box.right, f.box.bottom));
        }
    }
    // Past the points: half the pen, a square cap's corner, a miter within the limit of two widths.
    const int reach = 2 * DeviceWidth(c.pen) + 8;
    return Rect(int(l - reach), int(t - reach), int(r + reach), int(b + reach));
}

// The surface the painter strokes the whole figures on: the reference box, for a wider pen with 128 pixels more on
// every side. The painter's own pixels on the device move with where the surface's edges lie, also when it holds
// the figures whole (a pen 2 wide of dots along curves near the box's edge: 17 pixels on the device as the edge
// moves 100 pixels out); most settle once the edges lie some 64 pixels further off (see also PaintedAlternatives).
Rect PaintedBox(const Case& c) {
    const Rect box = ReferenceBox(c);
    const int more = DeviceWidth(c.pen) > 1 ? 128 : 0;
    return Rect(box.left - more, box.top - more, box.right + more, box.bottom + more);
}

QImage Blank(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(kSurface);
    return image;
}

} // namespace

bool Decode(const uint8_t* data, size_t size, Case* out) {
    Reader r(data, size);
    Case c;
    c.deviceWidth = 8 + r.Byte() % 153;
    c.deviceHeight = 8 + r.Byte() % 153;
    const int penByte = r.Byte();
    static constexpr int kStyles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_USERSTYLE};
    const int style = kStyles[penByte % 6];
    static constexpr int kCaps[] = {PS_ENDCAP_ROUND, PS_ENDCAP_SQUARE, PS_ENDCAP_FLAT};
    static constexpr int kJoins[] = {PS_JOIN_ROUND, PS_JOIN_BEVEL, PS_JOIN_MITER};
    const int cap = kCaps[(penByte / 6) % 3], join = kJoins[(penByte / 18) % 3];
    const int width = 1 + r.Byte() % 40;
    const int flags = r.Byte();
    c.bkMode = flags & 1 ? OPAQUE : TRANSPARENT;
    // Half the inputs copy the pen; the others take any mix mode.
    c.rop2 = (flags >> 3) < 16 ? R2_COPYPEN : 1 + ((flags >> 3) - 16);
    if (flags & 2) {
        // A plain pen: one pixel with the platform's dashes, or wider and solid with round caps and joins.
        c.pen = Pen::Create(style == PS_USERSTYLE ? PS_DASH : style, width, kInk);
    } else {
        std::vector<uint32_t> dashes;
        if (style == PS_USERSTYLE) {
            const int count = 1 + r.Byte() % 8;
            for (int i = 0; i < count; ++i) {
                const int b = r.Byte();
                const int v = b & 0x80 ? (b & 0x7f) * 32 : b & 0x7f;
                // Only the first dash may have no length (a flat-capped one is then left out: the pattern starts
                // further on).
                dashes.push_back(uint32_t(i == 0 ? v : std::max(v, 1)));
            }
        }
        c.pen = Pen::CreateExt(PS_GEOMETRIC | style | cap | join, width, kInk, dashes);
    }

    const int figures = 1 + r.Byte() % 3;
    int elements = 0;
    for (int i = 0; i < figures && !r.Done(); ++i) {
        Figure f;
        const int kind = r.Byte() % 7;
        const Point middle(c.deviceWidth / 2, c.deviceHeight / 2);
        switch (kind) {
        case 0:
        case 1: {
            f.kind = kind == 0 ? Figure::Kind::Polyline : Figure::Kind::Polygon;
            const int count = 2 + Count(r);
            Point at = middle;
            for (int k = 0; k < count; ++k)
                f.points.push_back(at = NextPoint(r, c, at));
            break;
        }
        case 2: {
            f.kind = Figure::Kind::PolyBezier;
            const int count = 1 + 3 * (1 + Count(r));
            Point at = middle;
            for (int k = 0; k < count; ++k)
                f.points.push_back(at = NextPoint(r, c, at));
            break;
        }
        case 3:
            f.kind = Figure::Kind::PolyDraw;
            Mixed(r, c, &f);
            break;
        case 4:
        case 5: {
            f.kind = kind == 4 ? Figure::Kind::Rectangle : Figure::Kind::Ellipse;
            const Point a = NextPoint(r, c, middle), b = NextPoint(r, c, a);
            f.box = Rect(a.x, a.y, b.x, b.y);
            break;
        }
        default:
            Motif(r, c, &f, MaxElements - elements);
            break;
        }
        elements += Elements(f);
        c.figures.push_back(std::move(f));
    }
    if (c.figures.empty() || elements > MaxElements)
        return false;
    const Rect box = ReferenceBox(c);
    if (int64_t(box.right) - box.left > 16384 || int64_t(box.bottom) - box.top > 16384 ||
        (int64_t(box.right) - box.left) * (int64_t(box.bottom) - box.top) > MaxReferencePixels)
        return false;
    if (DeviceWidth(c.pen) > 1) {
        bool styled = false;
        const double period = Period(PaintersPen(c.pen, &styled));
        for (const Figure& f : c.figures)
            if (styled && DevicePath(f, QPointF()).length() > 9000 * period)
                return false;
    }
    *out = std::move(c);
    return true;
}

namespace {

class Writer {
public:
    void Byte(int b) { bytes.push_back(char(uint8_t(b))); }
    void Word(int w) {
        Byte(w & 0xff);
        Byte((w >> 8) & 0xff);
    }
    bool Count(int n) {
        if (n < 0 || n >= 2000)
            return false;
        Byte(0x80 | n >> 8);
        Byte(n & 0xff);
        return true;
    }
    bool FreePoint(const Point& p) {
        if (std::abs(p.x) >= kFree || std::abs(p.y) >= kFree)
            return false;
        Byte(3 | 4);
        Word(uint16_t(int16_t(p.x)));
        Word(uint16_t(int16_t(p.y)));
        return true;
    }
    std::string bytes;
};

bool EncodeFigure(const Figure& f, Writer* w) {
    const std::vector<Point>& p = f.points;
    const auto points = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            if (!w->FreePoint(p[i]))
                return false;
        return true;
    };
    switch (f.kind) {
    case Figure::Kind::Polyline:
    case Figure::Kind::Polygon:
        w->Byte(f.kind == Figure::Kind::Polyline ? 0 : 1);
        return w->Count(int(p.size()) - 2) && points(0, p.size());
    case Figure::Kind::PolyBezier:
        w->Byte(2);
        return p.size() % 3 == 1 && w->Count(int(p.size() / 3) - 1) && points(0, p.size());
    case Figure::Kind::Rectangle:
    case Figure::Kind::Ellipse:
        w->Byte(f.kind == Figure::Kind::Rectangle ? 4 : 5);
        return w->FreePoint(Point(f.box.left, f.box.top)) && w->FreePoint(Point(f.box.right, f.box.bottom));
    case Figure::Kind::PolyDraw: {
        w->Byte(3);
        if (p.empty() || f.types[0] != PT_MOVETO)
            return false;
        int segments = 0;
        for (size_t i = 1; i < p.size(); ++i) {
            ++segments;
            if ((f.types[i] & ~PT_CLOSEFIGURE) == PT_BEZIERTO)
                i += 2;
        }
        if (!w->Count(segments - 1) || !w->FreePoint(p[0]))
            return false;
        for (size_t i = 1; i < p.size(); ++i) {
            const uint8_t type = f.types[i] & ~PT_CLOSEFIGURE;
            const bool afterClose = (f.types[i - 1] & PT_CLOSEFIGURE) != 0;
            if (afterClose && type != PT_MOVETO)
                return false;
            if (type == PT_MOVETO) {
                w->Byte(6);
                if (!w->FreePoint(p[i]))
                    return false;
                continue;
            }
            if (type == PT_BEZIERTO) {
                if (i + 2 >= p.size())
                    return false;
                const bool closes = f.types[i + 2] & PT_CLOSEFIGURE;
                w->Byte(closes ? 5 : 4);
                if (!points(i, i + 3))
                    return false;
                if (closes)
                    w->Byte(1);
                i += 2;
                continue;
            }
            w->Byte(f.types[i] & PT_CLOSEFIGURE ? 7 : 0);
            if (!w->FreePoint(p[i]))
                return false;
        }
        return true;
    }
    }
    return false;
}

} // namespace

bool Encode(const Case& c, std::string* out) {
    Writer w;
    if (c.deviceWidth < 8 || c.deviceWidth > 160 || c.deviceHeight < 8 || c.deviceHeight > 160 ||
        c.figures.empty() || c.figures.size() > 3)
        return false;
    w.Byte(c.deviceWidth - 8);
    w.Byte(c.deviceHeight - 8);
    static constexpr int kStyles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_USERSTYLE};
    const int style = int(std::find(std::begin(kStyles), std::end(kStyles), c.pen.Style()) - std::begin(kStyles));
    const int width = c.pen.Width();
    if (style == 6 || width < 1 || width > 40 || c.pen.Color() != kInk || (!c.pen.IsExtended() && style == 5) ||
        (c.pen.IsExtended() && !c.pen.IsGeometric()))
        return false;
    w.Byte(style + 6 * int(c.pen.EndCap()) + 18 * int(c.pen.LineJoin()));
    w.Byte(width - 1);
    w.Byte((c.bkMode == OPAQUE ? 1 : 0) | (c.pen.IsExtended() ? 0 : 2) |
           (c.rop2 == R2_COPYPEN ? 0 : (15 + c.rop2) << 3));
    if (style == 5) {
        const std::vector<uint32_t>& dashes = c.pen.UserDashes();
        if (dashes.empty() || dashes.size() > 8)
            return false;
        w.Byte(int(dashes.size()) - 1);
        for (size_t i = 0; i < dashes.size(); ++i) {
            const uint32_t d = dashes[i];
            if (d < 128 && (d > 0 || i == 0))
                w.Byte(int(d));
            else if (d % 32 == 0 && d / 32 < 128 && d >= 128)
                w.Byte(0x80 | int(d / 32));
            else
                return false;
        }
    }
    w.Byte(int(c.figures.size()) - 1);
    for (const Figure& f : c.figures)
        if (!EncodeFigure(f, &w))
            return false;
    *out = std::move(w.bytes);
    return true;
}

QImage DrawnByContext(const Case& c) {
    QImage image = Blank(c.deviceWidth, c.deviceHeight);
    DrawCase(c, &image, Point(0, 0));
    return image;
}

namespace {

// The same path with each line that comes into `near` from outside it split where it crosses near's edges: the
// painter's raster reckons where an edge crosses each scan line from the edge's start by a slope rounded to a fixed
// step, so the pixels of a line thousands of pixels long move by up to a tenth of a pixel with where its far end
// lies, which the figure does not say. A path of separate lines is kept where the pen's caps are flat or square (the
// painter lays those by a shortcut of its own, which a split would leave); with round caps it strokes them as any path.
QPainterPath SplitNear(const QPainterPath& path, const QRectF& near, bool roundCaps) {
    if (!roundCaps && platform::detail::SeparateLines(path))
        return path;
    QPainterPath out;
    QPointF at;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        if (e.isMoveTo()) {
            out.moveTo(e);
        } else if (e.isLineTo()) {
            double t0 = 0, t1 = 1;
            if (platform::detail::ClipRange(at, e, near, &t0, &t1)) {
                if (t0 > 0)
                    out.lineTo(at + (QPointF(e) - at) * t0);
                if (t1 < 1)
                    out.lineTo(at + (QPointF(e) - at) * t1);
            }
            out.lineTo(e);
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            out.cubicTo(e, path.elementAt(i + 1), path.elementAt(i + 2));
            i += 2;
        }
        at = path.elementAt(i);
    }
    return out;
}

// The painter's stroke of each whole figure on the image, the figures moved by `origin`; a one-pixel pen as a
// cosmetic pen of the painter's (the platform's dashes are not the painter's; for the timing only). With `split`, the
// figures' long lines split near the device (see SplitNear).
void PaintFigures(const Case& c, QImage* image, const Point& origin, bool split = false, bool outlined = false) {
    const int width = DeviceWidth(c.pen);
    if (c.rop2 == R2_NOP)
        return;
    bool styled = false;
    QPen pen = PaintersPen(c.pen, &styled);
    QColor color = pen.color();
    const QPainter::CompositionMode mode = Mode(c.rop2, &color);
    pen.setColor(color);
    QPen gaps = pen;
    gaps.setStyle(Qt::SolidLine);
    // The gaps of an opaque background in its colour, through the same mode (R2_BLACK and R2_WHITE change only
    // the pen's colour).
    gaps.setColor(QColor(0, 0, 255));
    if (width <= 1) {
        pen.setWidth(0);
        gaps.setWidth(0);
    }
    const double half = width % 2 ? 0.5 : 0.0;
    QPainter painter(image);
    painter.setCompositionMode(mode);
    painter.setBrush(Qt::NoBrush);
    for (const Figure& f : c.figures) {
        const QRectF near = QRectF(origin.x, origin.y, c.deviceWidth, c.deviceHeight)
                                .adjusted(-2 * width - 8, -2 * width - 8, 2 * width + 8, 2 * width + 8);
        const QPainterPath path = split ? SplitNear(DevicePath(f, QPointF(half + origin.x, half + origin.y)), near,
                                                    pen.capStyle() == Qt::RoundCap)
                                        : DevicePath(f, QPointF(half + origin.x, half + origin.y));
        if (styled && c.bkMode == OPAQUE) {
            painter.setPen(gaps);
            painter.drawPath(path);
        }
        if (outlined && styled) {
            painter.fillPath(QPainterPathStroker(pen).createStroke(path), pen.brush());
            continue;
        }
        painter.setPen(pen);
        painter.drawPath(path);
    }
}

} // namespace

QImage PaintedWhole(const Case& c) {
    const Rect box = PaintedBox(c);
    QImage whole = Blank(box.right - box.left, box.bottom - box.top);
    if (DeviceWidth(c.pen) <= 1)
        DrawCase(c, &whole, Point(-box.left, -box.top));
    else
        PaintFigures(c, &whole, Point(-box.left, -box.top));
    return whole.copy(-box.left, -box.top, c.deviceWidth, c.deviceHeight);
}

std::vector<QImage> PaintedAlternatives(const Case& c) {
    if (DeviceWidth(c.pen) <= 1)
        return {};
    std::vector<QImage> out;
    for (const int more : {0, 100, 512}) {
        const Rect box = PaintedBox(c);
        const Point origin(more - box.left, more - box.top);
        QImage whole = Blank(box.right - box.left + more, box.bottom - box.top + more);
        PaintFigures(c, &whole, origin, more == 0);
        out.push_back(whole.copy(origin.x, origin.y, c.deviceWidth, c.deviceHeight));
    }
    // Where the figures lie within a few thousand pixels, their whole stroke laid straight onto the device, where
    // they stand on it: the dashes as the stroker makes them along all of each figure (not the painter's dasher on
    // its device, which reckons the pattern on past what lies off it otherwise), the outline filled.
    const Rect reach = ReferenceBox(c);
    if (reach.right - reach.left <= 4096 && reach.bottom - reach.top <= 4096) {
        QImage image = Blank(c.deviceWidth, c.deviceHeight);
        PaintFigures(c, &image, Point(0, 0), false, true);
        out.push_back(image);
    }
    return out;
}

QImage PaintedOnDevice(const Case& c) {
    QImage image = Blank(c.deviceWidth, c.deviceHeight);
    PaintFigures(c, &image, Point(0, 0));
    return image;
}

Verdict Compare(const Case& c, const QImage& ours, const QImage& whole, const std::vector<QImage>& alternatives) {
    Verdict v;
    const int w = ours.width(), h = ours.height();
    std::vector<char> differs(size_t(w) * size_t(h), 0);
    const auto laid = [&](int x, int y) {
        if (ours.pixel(x, y) == whole.pixel(x, y))
            return true;
        for (const QImage& other : alternatives)
            if (ours.pixel(x, y) == other.pixel(x, y))
                return true;
        return false;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (!laid(x, y)) {
                differs[size_t(y) * size_t(w) + size_t(x)] = 1;
                if (++v.differing <= 8)
                    v.where.append(QString("(%1,%2) ").arg(x).arg(y).toStdString());
            }
    // Clusters of differing pixels, 8-connected; those of one row, column or diagonal no longer than the pen is wide
    // (see below) apart.
    const int width = DeviceWidth(c.pen);
    // Round ends of a pattern two pixels wide: see below.
    bool styled = false;
    const bool roundDots = width == 2 && PaintersPen(c.pen, &styled).capStyle() == Qt::RoundCap && styled;
    struct RoundEnd {
        int x, y;
        bool darker;
    };
    std::vector<RoundEnd> ends;
    int ties = 0, others = 0;
    std::vector<int> stack;
    for (int start = 0; start < w * h; ++start) {
        if (differs[size_t(start)] != 1)
            continue;
        int size = 0, darker = 0; // darker: pixels where ours is below the whole stroke's
        int left = w, right = -1, top = h, bottom = -1;
        int lowSum = w + h, highSum = -1, lowDifference = w, highDifference = -h; // x + y and x - y
        stack.assign(1, start);
        differs[size_t(start)] = 2;
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            ++size;
            const int x = at % w, y = at / w;
            darker += ours.pixel(x, y) < whole.pixel(x, y);
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            lowSum = std::min(lowSum, x + y);
            highSum = std::max(highSum, x + y);
            lowDifference = std::min(lowDifference, x - y);
            highDifference = std::max(highDifference, x - y);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h || differs[size_t(ny * w + nx)] != 1)
                        continue;
                    differs[size_t(ny * w + nx)] = 2;
                    stack.push_back(ny * w + nx);
                }
        }
        const bool line = left == right || top == bottom || lowSum == highSum || lowDifference == highDifference;
        // A round end (see below), the same way at each of its pixels.
        if (roundDots && (size == 1 || (line && size <= width + 1)) && (darker == 0 || darker == size)) {
            ends.push_back(RoundEnd{(left + right) / 2, (top + bottom) / 2, darker > 0});
            continue;
        }
        if (line && size <= width + 1 && size > 1) {
            ++ties;
            continue;
        }
        others += size;
        v.largestCluster = std::max(v.largestCluster, size);
    }
    // What the context lays on the device is the painter's stroke of the whole figure, but for single pixels where a
    // stroke was cut. The painter fills a stroke's outline by where its edges cross each scan line, reckoned from
    // where each edge starts; an edge cut at the bounds the context cuts to starts elsewhere along the same line, and a
    // pixel whose centre lies within a rounding error of the edge may fall to either side of it. So may the end of a
    // dash on a pixel's centre, its place a sum of lengths reckoned from another start. Such pixels lie alone or two
    // or three together along the edges of what was cut: over about 4,000 cases of random bytes, on the code this
    // target was written against, at most 8 pixels in all and 4 together, where every fault found (a dash pattern's
    // phase off, a stray cap at a cut, a join lost where a closed figure was cut) made clusters of 9 to over a thousand
    // pixels.
    // A flat or square end, or a dash's end, across a horizontal, vertical or diagonal line lies on pixels' centres
    // (the points are whole pixels, an odd width's line half a pixel off them): the painter's own stroke puts those
    // pixels to one side or the other by where the device's edges lie, as its raster clips what reaches past them, so
    // a line drawn on the device and the same line on a larger surface can differ by one row, column or diagonal of
    // pixels across the pen. Up to four such lines of pixels are let pass; a pattern shifted along a line moves every dash's end.
    // The round ends of a pattern two pixels wide are the painter's own knife edge: its stroke of one straight dotted
    // line along a pixel's edge lays its dots three or four pixels long by where they lie (four up to x = 64 and three
    // past it, where coordinates round to coarser steps) and by a change of the dash offset of a billionth of a pixel
    // (not steadily: none, a millionth and a thousandth give three, a billionth either way four), so a cut figure, its
    // dashes reckoned from another start, gets either at any end. Such an end, the dot one pixel longer or shorter, is
    // let pass in any number; a dot moved along its line changes both its ends the opposite ways, and counts.
    // A pen one pixel wide lays the platform's pixels by integer steps, cut or not, and its reference is the context's
    // own line on the larger surface, the figure moved there by whole pixels: its curves' halvings and the rounding of
    // their points to pixels give the same pixels moved, so it lays the same pixels. Two are let pass for an
    // ellipse's points, which are not whole, computed from another origin; a pixel or a few off along a cut (a dash
    // pattern moved by one step) is what a fault looks like.
    // A round end that differs alone is let pass; ends that differ the opposite ways within a dot's reach of each other
    // are a dot moved, each counted as a line of pixels across an end.
    for (const RoundEnd& a : ends)
        for (const RoundEnd& b : ends)
            if (a.darker != b.darker && std::abs(a.x - b.x) <= 3 * width && std::abs(a.y - b.y) <= 3 * width) {
                ++ties;
                break;
            }
    v.fails = width <= 1 ? v.differing > 2 : ties > 4 || v.largestCluster > 4 || others > 12;
    return v;
}

std::string Describe(const Case& c) {
    std::ostringstream s;
    bool styled = false;
    const QPen pen = PaintersPen(c.pen, &styled);
    static const char* const kStyles[] = {"solid", "dash", "dot", "dash-dot", "dash-dot-dot", "null", "inside frame",
                                          "user"};
    s << "device " << c.deviceWidth << " x " << c.deviceHeight << ", pen " << kStyles[c.pen.Style() & 7] << " width "
      << DeviceWidth(c.pen) << (c.pen.IsExtended() ? " (extended)" : " (plain)") << " cap "
      << (pen.capStyle() == Qt::FlatCap ? "flat" : pen.capStyle() == Qt::SquareCap ? "square" : "round") << " join "
      << (pen.joinStyle() == Qt::MiterJoin ? "miter" : pen.joinStyle() == Qt::BevelJoin ? "bevel" : "round");
    if (!c.pen.UserDashes().empty()) {
        s << " dashes";
        for (uint32_t d : c.pen.UserDashes())
            s << " " << d;
    }
    s << ", mix mode " << c.rop2 << ", background " << (c.bkMode == OPAQUE ? "opaque" : "transparent") << "\n";
    static const char* const kKinds[] = {"Polyline", "Polygon", "PolyBezier", "PolyDraw", "Rectangle", "Ellipse"};
    for (const Figure& f : c.figures) {
        s << "  " << kKinds[int(f.kind)];
        if (f.kind == Figure::Kind::Rectangle || f.kind == Figure::Kind::Ellipse) {
            s << " (" << f.box.left << "," << f.box.top << ")-(" << f.box.right << "," << f.box.bottom << ")\n";
            continue;
        }
        s << " of " << f.points.size() << " points:";
        for (size_t i = 0; i < f.points.size() && i < 40; ++i) {
            s << " ";
            if (f.kind == Figure::Kind::PolyDraw)
                s << "mlbc"[(f.types[i] & ~PT_CLOSEFIGURE) == PT_MOVETO   ? 0
                            : (f.types[i] & ~PT_CLOSEFIGURE) == PT_LINETO ? 1
                                                                          : 2]
                  << (f.types[i] & PT_CLOSEFIGURE ? "z" : "");
            s << "(" << f.points[i].x << "," << f.points[i].y << ")";
        }
        if (f.points.size() > 40)
            s << " ...";
        s << "\n";
    }
    return s.str();
}

} // namespace fuzz::stroke
