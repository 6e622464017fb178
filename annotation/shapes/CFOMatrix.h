// A shape's affine transform: six live coefficients of a 3 x 3 matrix in the row-vector convention, so that a point
// (x, y) maps to (x*m11 + y*m21 + dx, x*m12 + y*m22 + dy). A shape keeps its points as drawn and one transform; the
// visible points are always recomputed from the two, so moves, scales and rotations never accumulate rounding.
//
// Every operation appends: M := M x Op, a point is first mapped by the old transform and then by the operation.
// Mapped coordinates are rounded with FORound (halves away from zero, clamped to the int range), so no coefficient,
// however large or badly conditioned, can put an undefined value into an integer.
#pragma once

#include "platform/Archive.h"
#include "platform/Geometry.h"

#include <cstdint>

class CFOMatrix : public platform::SerializableObject {
    ORV_DECLARE_SERIAL(CFOMatrix)

public:
    static constexpr uint32_t Schema = platform::RuntimeClass::VersionableSchema | 3;

    // The identity.
    CFOMatrix();
    CFOMatrix(double m11, double m12, double m21, double m22, double dx, double dy);
    CFOMatrix(const CFOMatrix& other) = default;
    CFOMatrix& operator=(const CFOMatrix& other) = default;
    ~CFOMatrix() override = default;

    void SetIdentity();
    bool IsIdentity() const;
    // Equal in the six live coefficients.
    bool operator==(const CFOMatrix& other) const;

    double GetM11() const { return m_m[0][0]; }
    double GetM12() const { return m_m[0][1]; }
    double GetM21() const { return m_m[1][0]; }
    double GetM22() const { return m_m[1][1]; }
    double GetDx() const { return m_m[2][0]; }
    double GetDy() const { return m_m[2][1]; }
    void SetElements(double m11, double m12, double m21, double m22, double dx, double dy);

    void Translate(double tx, double ty);
    void TranslateBy(const platform::Point& point);
    // Nothing when both factors are exactly 1.
    void Scale(double sx, double sy);
    // Shear by the angle in radians: x grows by tan(angle) * y.
    void SkewX(double angle);
    // y grows by tan(angle) * x.
    void SkewY(double angle);
    void RotateSinCos(double s, double c);
    // Angle in tenths of a degree; a positive angle turns +x toward +y (clockwise on the screen, y down). 0, 900,
    // -900 and 1800 use exact sines and cosines.
    void Rotate(double angle);

    void TransformPoint(platform::Point& point) const;
    // In place; nothing for a null array or a count below 1.
    void TransformPoints(platform::Point* points, int count) const;

    // Whether the transform has an inverse (a non-zero, finite determinant).
    bool IsInvertible() const;
    // Maps the point back through the transform. A transform without inverse leaves the point unchanged and returns
    // false.
    bool InverseTransformPoint(platform::Point& point) const;

    // The record: m11, m12, m21, m22, dx, dy as 64-bit doubles, no version. Reading sets the six and leaves the
    // other coefficients; a record with a coefficient that is not a finite number fails with ArchiveException and
    // leaves the matrix as it was.
    void Serialize(platform::Archive& ar) override;

private:
    double m_m[3][3];
};
