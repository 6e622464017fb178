// The shape transform: composition order, rotations with exact quarter turns, rounding of mapped points, the inverse
// (and a transform without one), and its record.
#include "annotation/shapes/CFOMatrix.h"
#include "platform/Archive.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

using platform::Point;

// Maps a copy of the point, so the caller's point is left as it was.
Point Map(const CFOMatrix& m, Point p) {
    m.TransformPoint(p);
    return p;
}

TEST(CFOMatrixTest, RotatesTenthsOfDegreesClockwiseOnScreen) {
    struct Case {
        double angle;
        Point in;
        Point out;
    };
    // Angles are tenths of a degree: 900 turns (10,0) to (0,10), which is clockwise with y
    // pointing down. At 450 each coordinate is 10·cos 45° ≈ 7.07, rounded to 7.
    const Case cases[] = {
        {900, {10, 0}, {0, 10}}, {1800, {10, 0}, {-10, 0}}, {-900, {10, 0}, {0, -10}}, {450, {10, 0}, {7, 7}},
        {0, {3, -4}, {3, -4}},   {2700, {10, 0}, {0, -10}}, {900, {0, 10}, {-10, 0}},  {-450, {10, 0}, {7, -7}},
    };
    for (const Case& c : cases) {
        CFOMatrix m;
        m.Rotate(c.angle);
        EXPECT_EQ(Map(m, c.in), c.out) << "angle " << c.angle << " of (" << c.in.x << ", " << c.in.y << ")";
    }
    // The quarter turns are exact: no residue of sin/cos in the coefficients.
    CFOMatrix quarter;
    quarter.Rotate(900);
    EXPECT_EQ(quarter, CFOMatrix(0, 1, -1, 0, 0, 0));
}

TEST(CFOMatrixTest, OperationsAppendToTheTransform) {
    // Each call applies after the ones before it. Scaling then moving sends (1,1) to (2,2) and
    // then to (5,6); moving then scaling sends it to (4,5) and then to (8,10).
    CFOMatrix scaleThenMove;
    scaleThenMove.Scale(2, 2);
    scaleThenMove.Translate(3, 4);
    EXPECT_EQ(Map(scaleThenMove, {1, 1}), Point(5, 6));

    CFOMatrix moveThenScale;
    moveThenScale.Translate(3, 4);
    moveThenScale.Scale(2, 2);
    EXPECT_EQ(Map(moveThenScale, {1, 1}), Point(8, 10));

    CFOMatrix moveThenRotate;
    // The origin is moved to (10,0) and then turned a quarter, ending at (0,10).
    moveThenRotate.TranslateBy(Point(10, 0));
    moveThenRotate.Rotate(900);
    EXPECT_EQ(Map(moveThenRotate, {0, 0}), Point(0, 10));

    CFOMatrix skewX;
    // The tangent of atan(0.5) is 0.5, so x gains 0.5·10 = 5.
    skewX.SkewX(std::atan(0.5));
    EXPECT_EQ(Map(skewX, {0, 10}), Point(5, 10));
    CFOMatrix skewY;
    skewY.SkewY(std::atan(0.5));
    EXPECT_EQ(Map(skewY, {10, 0}), Point(10, 5));
}

TEST(CFOMatrixTest, ScaleByOneChangesNothingAndHalvesRoundAwayFromZero) {
    CFOMatrix m;
    m.Translate(0.25, 0.75);
    const CFOMatrix before = m;
    // A unit scale must leave every coefficient exactly equal, not just nearly equal.
    m.Scale(1, 1);
    EXPECT_EQ(m, before);

    CFOMatrix half;
    // Halves round away from zero: ±0.5 becomes ±1, ±1.5 becomes ±2, and in the array below 2.5
    // becomes 3 and -2.5 becomes -3.
    half.Scale(0.5, 0.5);
    EXPECT_EQ(Map(half, {1, -1}), Point(1, -1));
    EXPECT_EQ(Map(half, {3, -3}), Point(2, -2));
    EXPECT_EQ(Map(half, {4, -4}), Point(2, -2));

    Point pts[] = {{2, 2}, {5, -5}};
    half.TransformPoints(pts, 2);
    EXPECT_EQ(pts[0], Point(1, 1));
    EXPECT_EQ(pts[1], Point(3, -3));
    half.TransformPoints(nullptr, 3); // nothing
}

TEST(CFOMatrixTest, InverseUndoesTheTransform) {
    CFOMatrix move;
    move.Translate(-17, 230);
    CFOMatrix turnAndScale;
    turnAndScale.Scale(2, 3);
    turnAndScale.Rotate(900);
    turnAndScale.Translate(5, -7);
    // Points on a 25-step grid from -50 to 50 must come back exactly after mapping and inverse
    // mapping, for both a pure shift and a scale-rotate-shift.
    for (int x = -50; x <= 50; x += 25) {
        for (int y = -50; y <= 50; y += 25) {
            for (const CFOMatrix* m : {&move, &turnAndScale}) {
                Point p = Map(*m, {x, y});
                ASSERT_TRUE(m->InverseTransformPoint(p));
                EXPECT_EQ(p, Point(x, y));
            }
        }
    }
}

TEST(CFOMatrixTest, TransformWithoutInverseReportsItAndKeepsThePoint) {
    CFOMatrix flat;
    flat.Scale(0, 1);
    // The determinant is 1·4 − 2·2 = 0.
    CFOMatrix collapsed(1, 2, 2, 4, 0, 0); // rows are multiples: determinant 0
    CFOMatrix notANumber(std::numeric_limits<double>::quiet_NaN(), 0, 0, 1, 0, 0);
    CFOMatrix infiniteShift(1, 0, 0, 1, std::numeric_limits<double>::infinity(), 0);
    // The zero scale, the zero determinant, NaN and an infinite shift are each reported as having
    // no inverse, and the point passed in stays untouched.
    for (const CFOMatrix* m : {&flat, &collapsed, &notANumber, &infiniteShift}) {
        EXPECT_FALSE(m->IsInvertible());
        Point p(12, -34);
        EXPECT_FALSE(m->InverseTransformPoint(p));
        EXPECT_EQ(p, Point(12, -34));
    }
    EXPECT_TRUE(CFOMatrix().IsInvertible());
}

TEST(CFOMatrixTest, MappedCoordinatesStayIntegersForExtremeCoefficients) {
    // A coefficient far beyond the int range saturates; NaN maps to 0 instead of an undefined conversion.
    EXPECT_EQ(Map(CFOMatrix(1e300, 0, 0, 1, 0, 0), {5, 1}), Point(INT_MAX, 1));
    EXPECT_EQ(Map(CFOMatrix(-1e300, 0, 0, 1, 0, 0), {5, 1}), Point(INT_MIN, 1));
    EXPECT_EQ(Map(CFOMatrix(std::numeric_limits<double>::quiet_NaN(), 0, 0, 1, 0, 0), {5, 1}), Point(0, 1));
    // A nearly singular transform has an inverse whose results are clamped.
    CFOMatrix tiny(1e-150, 0, 0, 1e-150, 0, 0);
    Point p(7, -7);
    ASSERT_TRUE(tiny.InverseTransformPoint(p));
    EXPECT_EQ(p, Point(INT_MAX, INT_MIN));
}

// Copies each double's native bytes; the test relies on the machine's byte order matching the
// record's.
QByteArray Doubles(std::initializer_list<double> values) {
    QByteArray bytes;
    for (double v : values) {
        char raw[8];
        std::memcpy(raw, &v, 8); // the machine is little-endian, as the record
        bytes.append(raw, 8);
    }
    return bytes;
}

TEST(CFOMatrixTest, RecordIsSixDoublesInOrder) {
    platform::Archive store;
    CFOMatrix().Serialize(store);
    EXPECT_EQ(store.Bytes(), Doubles({1, 0, 0, 1, 0, 0}));
    // The first double is also checked as literal bytes, which pins the byte order without relying
    // on Doubles.
    EXPECT_EQ(store.Bytes().toHex().left(16), "000000000000f03f");

    CFOMatrix m;
    m.Scale(2, 3);
    m.Rotate(300);
    m.Translate(-4.5, 9);
    platform::Archive out;
    m.Serialize(out);
    // The coefficients are stored as m11, m12, m21, m22, dx, dy, and reading them back gives an
    // equal matrix with no bytes left over.
    EXPECT_EQ(out.Bytes(), Doubles({m.GetM11(), m.GetM12(), m.GetM21(), m.GetM22(), m.GetDx(), m.GetDy()}));

    platform::Archive in(out.Bytes());
    CFOMatrix read;
    read.Serialize(in);
    EXPECT_EQ(read, m);
    EXPECT_EQ(in.Remaining(), 0);
}

TEST(CFOMatrixTest, DamagedRecordFailsAndLeavesTheMatrix) {
    CFOMatrix original;
    original.Translate(3, 4);
    // An infinite coefficient, a NaN shift and a record cut 3 bytes into the sixth double must
    // each throw. The matrix, copied from the original each time, must stay equal to it.
    const QByteArray nonFinite = Doubles({1, 0, 0, std::numeric_limits<double>::infinity(), 5, 6});
    const QByteArray notANumber = Doubles({1, 0, 0, 1, std::numeric_limits<double>::quiet_NaN(), 6});
    const QByteArray truncated = Doubles({2, 0, 0, 2, 5}) + QByteArray(3, '\0');
    for (const QByteArray& bytes : {nonFinite, notANumber, truncated}) {
        CFOMatrix m = original;
        platform::Archive in(bytes);
        EXPECT_THROW(m.Serialize(in), platform::ArchiveException);
        EXPECT_EQ(m, original);
    }
}

} // namespace
