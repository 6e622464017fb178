// Points, sizes, rectangles and colour values with the semantics the records and the drawing code were written for:
// a rectangle's right and bottom edges are exclusive (Width() == right - left), an empty rectangle is one with no
// width or no height, and colours are 0x00BBGGRR values.
//
// Qt's QRect keeps an inclusive right edge (QRect::right() == x + width - 1). The conversions below go through
// x/y/width/height only; never use QRect::right()/bottom() where a right or bottom edge of ours is meant.
//
// Arithmetic wraps in 32 bits as the platform's integer rectangles do (no undefined overflow on hostile values).
#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>

namespace platform {

namespace detail {
constexpr int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }
constexpr int32_t Add(int32_t a, int64_t b) { return Wrap(int64_t(a) + b); }
}  // namespace detail

struct Size {
    int32_t cx = 0;
    int32_t cy = 0;

    constexpr Size() = default;
    constexpr Size(int32_t w, int32_t h) : cx(w), cy(h) {}

    constexpr bool operator==(const Size&) const = default;

    QSize ToQSize() const { return QSize(cx, cy); }
    static Size FromQSize(const QSize& s) { return Size(s.width(), s.height()); }
};

struct Point {
    int32_t x = 0;
    int32_t y = 0;

    constexpr Point() = default;
    constexpr Point(int32_t px, int32_t py) : x(px), y(py) {}

    constexpr bool operator==(const Point&) const = default;

    constexpr Point operator+(const Point& o) const { return Point(detail::Add(x, o.x), detail::Add(y, o.y)); }
    constexpr Point operator-(const Point& o) const {
        return Point(detail::Add(x, -int64_t(o.x)), detail::Add(y, -int64_t(o.y)));
    }
    constexpr Point operator+(const Size& s) const { return Point(detail::Add(x, s.cx), detail::Add(y, s.cy)); }
    constexpr Point operator-(const Size& s) const {
        return Point(detail::Add(x, -int64_t(s.cx)), detail::Add(y, -int64_t(s.cy)));
    }
    constexpr Point& operator+=(const Point& o) { return *this = *this + o; }
    constexpr Point& operator-=(const Point& o) { return *this = *this - o; }
    constexpr void Offset(int32_t dx, int32_t dy) { *this = *this + Point(dx, dy); }

    QPoint ToQPoint() const { return QPoint(x, y); }
    static Point FromQPoint(const QPoint& p) { return Point(p.x(), p.y()); }
};

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;   // exclusive
    int32_t bottom = 0;  // exclusive

    constexpr Rect() = default;
    constexpr Rect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}
    constexpr Rect(const Point& topLeft, const Point& bottomRight)
        : left(topLeft.x), top(topLeft.y), right(bottomRight.x), bottom(bottomRight.y) {}
    constexpr Rect(const Point& topLeft, const Size& size)
        : left(topLeft.x), top(topLeft.y), right(detail::Wrap(int64_t(topLeft.x) + size.cx)),
          bottom(detail::Wrap(int64_t(topLeft.y) + size.cy)) {}

    // Field-wise equality (EqualRect): two different empty rectangles are not equal.
    constexpr bool operator==(const Rect&) const = default;
    constexpr bool EqualRect(const Rect& o) const { return *this == o; }

    constexpr int32_t Width() const { return detail::Wrap(int64_t(right) - left); }
    constexpr int32_t Height() const { return detail::Wrap(int64_t(bottom) - top); }
    constexpr Size GetSize() const { return Size(Width(), Height()); }
    constexpr Point TopLeft() const { return Point(left, top); }
    constexpr Point BottomRight() const { return Point(right, bottom); }
    constexpr Point CenterPoint() const {
        return Point(static_cast<int32_t>((int64_t(left) + right) / 2),
                     static_cast<int32_t>((int64_t(top) + bottom) / 2));
    }

    // Empty: no area (right <= left or bottom <= top). Null: all four fields zero.
    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    constexpr bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }

    constexpr void SetRect(int32_t l, int32_t t, int32_t r, int32_t b) { *this = Rect(l, t, r, b); }
    constexpr void SetRectEmpty() { *this = Rect(); }

    // Swaps the edges so that left <= right and top <= bottom.
    constexpr void NormalizeRect() {
        if (left > right) {
            const int32_t t = left;
            left = right;
            right = t;
        }
        if (top > bottom) {
            const int32_t t = top;
            top = bottom;
            bottom = t;
        }
    }

    // Left and right edges inclusive-exclusive: a point on right or bottom is outside.
    constexpr bool PtInRect(const Point& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

    constexpr void OffsetRect(int32_t dx, int32_t dy) {
        left = detail::Wrap(int64_t(left) + dx);
        right = detail::Wrap(int64_t(right) + dx);
        top = detail::Wrap(int64_t(top) + dy);
        bottom = detail::Wrap(int64_t(bottom) + dy);
    }
    constexpr void OffsetRect(const Point& p) { OffsetRect(p.x, p.y); }

    // Moves every edge outwards by the amounts (negative amounts shrink).
    constexpr void InflateRect(int32_t dx, int32_t dy) { InflateRect(dx, dy, dx, dy); }
    constexpr void InflateRect(int32_t l, int32_t t, int32_t r, int32_t b) {
        left = detail::Wrap(int64_t(left) - l);
        top = detail::Wrap(int64_t(top) - t);
        right = detail::Wrap(int64_t(right) + r);
        bottom = detail::Wrap(int64_t(bottom) + b);
    }
    constexpr void DeflateRect(int32_t dx, int32_t dy) {
        left = detail::Wrap(int64_t(left) + dx);
        top = detail::Wrap(int64_t(top) + dy);
        right = detail::Wrap(int64_t(right) - dx);
        bottom = detail::Wrap(int64_t(bottom) - dy);
    }

    // The overlap of a and b; when they do not overlap this becomes (0,0,0,0) and the result is false.
    constexpr bool IntersectRect(const Rect& a, const Rect& b) {
        Rect r(a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top, a.right < b.right ? a.right : b.right,
               a.bottom < b.bottom ? a.bottom : b.bottom);
        if (a.IsRectEmpty() || b.IsRectEmpty() || r.IsRectEmpty()) {
            SetRectEmpty();
            return false;
        }
        *this = r;
        return true;
    }

    // The smallest rectangle holding a and b. An empty operand is ignored; when both are empty this becomes
    // (0,0,0,0) and the result is false.
    constexpr bool UnionRect(const Rect& a, const Rect& b) {
        const bool ea = a.IsRectEmpty();
        const bool eb = b.IsRectEmpty();
        if (ea && eb) {
            SetRectEmpty();
            return false;
        }
        if (ea) {
            *this = b;
            return true;
        }
        if (eb) {
            *this = a;
            return true;
        }
        *this = Rect(a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
                     a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom);
        return true;
    }

    // QRect(x, y, width, height): a rectangle of ours with right == left + w maps to QRect::width() == w. Edges are
    // kept within +-2^29 first: QRect computes x + width - 1 in int, and nothing is painted that far out anyway.
    QRect ToQRect() const {
        constexpr int64_t kLimit = int64_t(1) << 29;
        const auto clamp = [](int64_t v) { return v < -kLimit ? -kLimit : (v > kLimit ? kLimit : v); };
        const int64_t l = clamp(left), t = clamp(top), r = clamp(right), b = clamp(bottom);
        return QRect(int(l), int(t), int(r - l), int(b - t));
    }
    static Rect FromQRect(const QRect& r) {
        return Rect(r.x(), r.y(), detail::Wrap(int64_t(r.x()) + r.width()), detail::Wrap(int64_t(r.y()) + r.height()));
    }
};

// The largest coordinate magnitude a record may hold, in logical units: |x|, |y| <= 2^24 (16,777,216). No real
// drawing comes near it (a page at 1200 dpi is about 10^4 units wide), and below it the sum or difference of any
// two coordinates, a width, a half width and a few margins all stay far inside the int range, and a product of two
// still fits in 64 bits. Readers refuse a record with a point, rectangle or length beyond it, as they refuse any
// other damaged record; code that works on coordinates of such records may then rely on the bound.
constexpr int32_t MaxCoordinate = 1 << 24;

constexpr bool IsCoordinateInRange(int64_t v) { return v >= -MaxCoordinate && v <= MaxCoordinate; }
constexpr bool IsPointInRange(const Point& p) { return IsCoordinateInRange(p.x) && IsCoordinateInRange(p.y); }
constexpr bool IsRectInRange(const Rect& r) {
    return IsCoordinateInRange(r.left) && IsCoordinateInRange(r.top) && IsCoordinateInRange(r.right) &&
           IsCoordinateInRange(r.bottom);
}

// Colour values as the records keep them: 0x00BBGGRR.
using COLORREF = uint32_t;

constexpr COLORREF MakeRGB(uint8_t r, uint8_t g, uint8_t b) {
    return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}
constexpr uint8_t GetR(COLORREF c) { return static_cast<uint8_t>(c & 0xFF); }
constexpr uint8_t GetG(COLORREF c) { return static_cast<uint8_t>((c >> 8) & 0xFF); }
constexpr uint8_t GetB(COLORREF c) { return static_cast<uint8_t>((c >> 16) & 0xFF); }

// Opaque colour of the value; the top byte is ignored.
inline QColor ToQColor(COLORREF c) { return QColor(GetR(c), GetG(c), GetB(c)); }
// The colour's red, green and blue; alpha is dropped.
inline COLORREF FromQColor(const QColor& c) {
    const QColor rgb = c.toRgb();
    return MakeRGB(static_cast<uint8_t>(rgb.red()), static_cast<uint8_t>(rgb.green()),
                   static_cast<uint8_t>(rgb.blue()));
}

}  // namespace platform
