/*
 * Implements the affine transform on a 3 x 3 array whose rows [m11 m12], [m21 m22] and [dx dy] are
 * the only entries the operations read or write. Each operation multiplies onto the right of the
 * current matrix. Points are mapped forward and back with FORound, and the record carries the six
 * coefficients, which are checked to be finite on reading.
 */
#include "annotation/shapes/CFOMatrix.h"

#include "annotation/shapes/FOGeometry.h"

#include <cmath>

ORV_IMPLEMENT_SERIAL(CFOMatrix, nullptr, CFOMatrix::Schema)

namespace {

// pi / 180.
constexpr double kRadiansPerDegree = 0.017453292519943295;

} // namespace

CFOMatrix::CFOMatrix() {
    SetIdentity();
}

CFOMatrix::CFOMatrix(double m11, double m12, double m21, double m22, double dx, double dy) {
    SetIdentity();
    SetElements(m11, m12, m21, m22, dx, dy);
}

void CFOMatrix::SetIdentity() {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m_m[r][c] = r == c ? 1.0 : 0.0;
    // Only m11 and m22 of the diagonal take part; the third column stays as the identity has it.
}

bool CFOMatrix::IsIdentity() const {
    return *this == CFOMatrix();
}

bool CFOMatrix::operator==(const CFOMatrix& other) const {
    return m_m[0][0] == other.m_m[0][0] && m_m[0][1] == other.m_m[0][1] && m_m[1][0] == other.m_m[1][0] &&
           m_m[1][1] == other.m_m[1][1] && m_m[2][0] == other.m_m[2][0] && m_m[2][1] == other.m_m[2][1];
}

void CFOMatrix::SetElements(double m11, double m12, double m21, double m22, double dx, double dy) {
    m_m[0][0] = m11;
    m_m[0][1] = m12;
    m_m[1][0] = m21;
    m_m[1][1] = m22;
    m_m[2][0] = dx;
    m_m[2][1] = dy;
}

void CFOMatrix::Translate(double tx, double ty) {
    m_m[2][0] += tx;
    m_m[2][1] += ty;
}

void CFOMatrix::TranslateBy(const platform::Point& point) {
    Translate(point.x, point.y);
}

void CFOMatrix::Scale(double sx, double sy) {
    if (sx == 1.0 && sy == 1.0)
        return;
    // Scaling column 0 by sx and column 1 by sy is M x diag(sx, sy); for example, dx 10 with
    // Scale(2, 3) becomes dx 20.
    m_m[0][0] *= sx;
    m_m[1][0] *= sx;
    m_m[2][0] *= sx;
    m_m[0][1] *= sy;
    m_m[1][1] *= sy;
    m_m[2][1] *= sy;
}

void CFOMatrix::SkewX(double angle) {
    const double t = std::tan(angle);
    m_m[0][0] += t * m_m[0][1];
    m_m[1][0] += t * m_m[1][1];
    m_m[2][0] += t * m_m[2][1];
}

void CFOMatrix::SkewY(double angle) {
    const double t = std::tan(angle);
    m_m[0][1] += t * m_m[0][0];
    m_m[1][1] += t * m_m[1][0];
    m_m[2][1] += t * m_m[2][0];
}

void CFOMatrix::RotateSinCos(double s, double c) {
    for (int r = 0; r < 3; ++r) {
        const double a = m_m[r][0];
        const double b = m_m[r][1];
        // Each row (a, b) becomes (c*a - s*b, s*a + c*b). With the identity and s = 1, c = 0, the
        // point (1,0) maps to (0,1).
        m_m[r][0] = c * a - s * b;
        m_m[r][1] = s * a + c * b;
    }
}

void CFOMatrix::Rotate(double angle) {
    // Exact sines and cosines keep right-angle turns free of rounding, since cos of 90 degrees in
    // floating point is not exactly 0.
    if (angle == -900.0) {
        RotateSinCos(-1.0, 0.0);
    } else if (angle == 900.0) {
        RotateSinCos(1.0, 0.0);
    } else if (angle == 0.0) {
        RotateSinCos(0.0, 1.0);
    } else if (angle == 1800.0) {
        RotateSinCos(0.0, -1.0);
    } else {
        // Tenths of a degree become radians; 450 gives 45 degrees, about 0.785.
        const double r = angle / 10.0 * kRadiansPerDegree;
        RotateSinCos(std::sin(r), std::cos(r));
    }
}

void CFOMatrix::TransformPoint(platform::Point& point) const {
    const double x = point.x;
    const double y = point.y;
    point.x = FORound(x * m_m[0][0] + y * m_m[1][0] + m_m[2][0]);
    point.y = FORound(x * m_m[0][1] + y * m_m[1][1] + m_m[2][1]);
}

void CFOMatrix::TransformPoints(platform::Point* points, int count) const {
    if (!points)
        return;
    // A count of 0 or less leaves the loop without a turn.
    for (int i = 0; i < count; ++i)
        TransformPoint(points[i]);
}

bool CFOMatrix::IsInvertible() const {
    const double det = m_m[0][0] * m_m[1][1] - m_m[1][0] * m_m[0][1];
    // dx and dy must be finite as well, because the inverse subtracts them from the point.
    return det != 0.0 && std::isfinite(det) && std::isfinite(m_m[2][0]) && std::isfinite(m_m[2][1]);
}

bool CFOMatrix::InverseTransformPoint(platform::Point& point) const {
    if (!IsInvertible())
        return false;
    const double det = m_m[0][0] * m_m[1][1] - m_m[1][0] * m_m[0][1];
    // The offset is removed and divided by the determinant, then multiplied by the adjugate. For
    // m11 = m22 = 2 and dx = 4, x = 10 gives u = 1.5 and x = 3, and 3*2 + 4 = 10.
    const double u = (point.x - m_m[2][0]) / det;
    const double v = (point.y - m_m[2][1]) / det;
    point.x = FORound(m_m[1][1] * u - m_m[1][0] * v);
    point.y = FORound(m_m[0][0] * v - m_m[0][1] * u);
    return true;
}

void CFOMatrix::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        ar << m_m[0][0] << m_m[0][1] << m_m[1][0] << m_m[1][1] << m_m[2][0] << m_m[2][1];
        return;
    }
    double v[6];
    // All six values are read into locals and checked before any member is set, so a bad record
    // throws with the matrix untouched.
    for (double& d : v) {
        ar >> d;
        if (!std::isfinite(d))
            throw platform::ArchiveException(platform::ArchiveException::Generic);
    }
    SetElements(v[0], v[1], v[2], v[3], v[4], v[5]);
}
