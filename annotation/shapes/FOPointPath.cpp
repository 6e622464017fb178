#include "annotation/shapes/FOPointPath.h"

#include "annotation/shapes/FOGeometry.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

using platform::Point;

namespace {

// Explicit point counts beyond this are taken as this many: no caller asks for more, and an outline is never worth
// an unbounded allocation.
constexpr int kMaxEllipsePoints = 1 << 16;

Point Offset(const Point& p, int64_t dx, int64_t dy) {
    return Point(platform::detail::Add(p.x, dx), platform::detail::Add(p.y, dy));
}

} // namespace

FOPointPath::FOPointPath() : m_data(EmptyData()) {}

FOPointPath::FOPointPath(const FOPointPath& other) : m_data(other.m_data) {
    if (m_data->useCount > 0)
        ++m_data->useCount;
}

FOPointPath& FOPointPath::operator=(const FOPointPath& other) {
    if (m_data != other.m_data) {
        Release();
        m_data = other.m_data;
        if (m_data->useCount > 0)
            ++m_data->useCount;
    }
    return *this;
}

FOPointPath::~FOPointPath() {
    Release();
}

FOPointPath::Data* FOPointPath::EmptyData() {
    static Data empty;
    return &empty;
}

FOPointPath::Data* FOPointPath::AllocData(int count, bool withFlags) {
    auto* data = new Data;
    data->points.assign(size_t(count), Point());
    if (withFlags)
        data->flags.assign(size_t(count), 0);
    data->count = count;
    data->useCount = 1;
    return data;
}

void FOPointPath::FreeData(Data* data) {
    delete data;
}

void FOPointPath::Release() {
    Data* data = m_data;
    m_data = EmptyData();
    if (data->useCount == 0)
        return;
    if (data->useCount > 1) {
        --data->useCount;
        return;
    }
    FreeData(data);
}

FOPointPath FOPointPath::CreateEllipse(const Point& centre, int a, int b, int n) {
    FOPointPath path;
    if (a == 0 || b == 0)
        return path;
    if (n <= 0) {
        const double da = a;
        const double db = b;
        const double estimate = (1.5 * (da + db) - std::sqrt(std::fabs(da * db))) * std::numbers::pi;
        // The clamp is done on the double so that a huge estimate cannot overflow the conversion.
        n = int(std::trunc(FOClamp(estimate, 32.0, 256.0)));
        if (a > 32 && b > 32 && int64_t(a) + b < 8192)
            n >>= 1;
    }
    n = std::min(n, kMaxEllipsePoints);
    n = (n + 3) & ~3;

    path.m_data = AllocData(n, false);
    Point* pts = path.m_data->points.data();
    const int q = n / 4;
    // With a single point per quadrant only theta = 0 is used, so the step is never needed then.
    const double step = q > 1 ? (std::numbers::pi / 2) / (q - 1) : 0.0;
    double theta = 0.0;
    for (int i = 0; i < q; ++i) {
        const int64_t f = FORound(a * std::cos(theta));
        const int64_t g = FORound(-b * std::sin(theta));
        pts[i] = Offset(centre, f, g);
        pts[n / 2 - 1 - i] = Offset(centre, -f, g);
        pts[n / 2 + i] = Offset(centre, -f, -g);
        pts[n - 1 - i] = Offset(centre, f, -g);
        theta += step;
    }
    return path;
}

FOPointPath FOPointPath::CreateRoundRect(const platform::Rect& rect, int rx, int ry) {
    FOPointPath path;
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return path;
    // Half the size, as an arithmetic shift of the (wrapping) width and then its absolute value.
    const int64_t halfW = std::llabs(int64_t(rect.Width() >> 1));
    const int64_t halfH = std::llabs(int64_t(rect.Height() >> 1));
    rx = int(std::min<int64_t>(rx, halfW));
    ry = int(std::min<int64_t>(ry, halfH));

    // One zero radius makes a flat ellipse with no points; the closed rectangle is the outline it stands for.
    if (rx == 0 || ry == 0) {
        path.m_data = AllocData(5, false);
        Point* pts = path.m_data->points.data();
        pts[0] = Point(rect.left, rect.top);
        pts[1] = Point(rect.right, rect.top);
        pts[2] = Point(rect.right, rect.bottom);
        pts[3] = Point(rect.left, rect.bottom);
        pts[4] = Point(rect.left, rect.top);
        return path;
    }

    FOPointPath ellipse = CreateEllipse(Point(0, 0), rx, ry, 0);
    const int n = ellipse.GetCount();
    const int q = n / 4;
    const Point* e = ellipse.GetPoints();
    path.m_data = AllocData(n + 1, false);
    Point* pts = path.m_data->points.data();
    const int64_t right = int64_t(rect.right) - rx;
    const int64_t left = int64_t(rect.left) + rx;
    const int64_t top = int64_t(rect.top) + ry;
    const int64_t bottom = int64_t(rect.bottom) - ry;
    for (int i = 0; i < q; ++i) {
        pts[i] = Offset(e[i], right, top);
        pts[q + i] = Offset(e[q + i], left, top);
        pts[2 * q + i] = Offset(e[2 * q + i], left, bottom);
        pts[3 * q + i] = Offset(e[3 * q + i], right, bottom);
    }
    pts[n] = pts[0];
    ellipse.Release();
    return path;
}
