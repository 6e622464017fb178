// The drawing kit's small geometry helpers, shared by the shapes, their hit areas, the model and the view.
// Points and rectangles are integers (rectangles by their corners, right and bottom exclusive) unless said
// otherwise; angles are integers in tenths of a degree (FOGetVectorAngle: hundredths). Rounding to integers is
// halves away from zero; a result outside the integer range is clamped to it.
#pragma once

#include "platform/Geometry.h"

#include <QPointF>
#include <QString>
#include <QStringList>

#include <vector>

// The nearest integer, halves away from zero (2.5 -> 3, -2.5 -> -3); clamped to the int range, NaN gives 0.
int FORound(double value);
double FODistance(int x1, int y1, int x2, int y2);

// 1 when (By - Ay)(Px - Ax) < (Py - Ay)(Bx - Ax), else -1 (a point on the line gives -1).
int FOSideOfLine(const platform::Point& a, const platform::Point& b, const platform::Point& p);
// Whether segment AB crosses segment CD by the side test (touching is not reliably counted).
bool FOSegmentsCross(const platform::Point& a, const platform::Point& b, const platform::Point& c,
                     const platform::Point& d);
// Whether the point lies inside or on the rectangle spanned by the two corners, in any order.
bool FOPtInPointsRect(const platform::Point& p, const platform::Point& corner1, const platform::Point& corner2);
bool FOPtInPointsRect(int x, int y, int x1, int y1, int x2, int y2);
// Whether rectangle A (two corners) and rectangle B overlap: one holds both corners of the other, or a horizontal
// edge of one crosses a vertical edge of the other.
bool FORectsOverlap(const platform::Point& a1, const platform::Point& a2, const platform::Point& b1,
                    const platform::Point& b2);
bool FORectsOverlap(int left1, int top1, int right1, int bottom1, int left2, int top2, int right2, int bottom2);

// The direction from A to B in tenths of a degree, y down as stored: 900 straight down or for A == B, -900 up,
// 1800 to the left.
int FOGetLineAngle(const platform::Point& a, const platform::Point& b);
// The angle of a vector in hundredths of a degree, counter-clockwise on the screen (y pointing down).
int FOGetVectorAngle(int x, int y);
// Rotates the point about the centre by the sine and cosine given (the point is changed).
void FORotatePoint(platform::Point& point, const platform::Point& centre, double s, double c);
// Reflects the point across the line AB (the point is changed).
void FOMirrorPoint(platform::Point& point, const platform::Point& a, const platform::Point& b);
// The crossing point of line AB with line CD; A itself for parallel lines.
platform::Point FOLineIntersection(const platform::Point& a, const platform::Point& b, const platform::Point& c,
                                   const platform::Point& d);

// The smallest rectangle holding every point; an empty array leaves the rectangle as it was.
void FOGetPointsBoundRect(platform::Rect& rect, const std::vector<platform::Point>& points);
// The same into a top-left and a bottom-right point; a count of 0 or less leaves them as they were.
void FOGetPointArrayBounds(platform::Point& topLeft, platform::Point& bottomRight, const platform::Point* points,
                           int count);
// The union of two rectangles, each normalised first; one that is all zero, or has no width and no height, yields
// the other.
platform::Rect FOUnionRect(const platform::Rect& a, const platform::Rect& b);

QPointF FOMidPoint(const QPointF& a, const QPointF& b);
// Whether M lies within distance 1 of the line PQ.
bool FOIsFlatEnough(const QPointF& p, const QPointF& m, const QPointF& q);
// Appends the flattened cubic Bezier segment P0..P3 to the array (P0 only when the array is empty); coordinates
// truncated to integers. Flat within 1 unit, or within 1/65536 of the segment's extent when that is more, so that
// the point count stops growing with the curve's size. Non-finite control points add nothing.
void FOFlattenBezierSegment(std::vector<platform::Point>& out, const QPointF& p0, const QPointF& p1, const QPointF& p2,
                            const QPointF& p3);
// More than 3 points: consecutive cubic segments sharing their end points, flattened into the array; exactly 3:
// nothing; 2 or fewer: the array becomes those points. Each segment as FOFlattenBezierSegment, the tolerance raised
// for the whole curve when that would pass 65,536 points: a curve adds at most about 131,072 points and two a segment
// (a segment adds at least two), whatever its size.
void FOFlattenBezier(std::vector<platform::Point>& out, const platform::Point* points, int count);

// The decimal text of the product of three values of the C run-time random generator, wrapped to 32 bits.
QString FORandomNumberText();
// Appends the lines of the text (cut at CR, LF or CR LF) to the list and returns their number; a break at the very
// end adds a final empty line; an empty text adds nothing.
int FOSplitTextLines(const QString& text, QStringList& lines);
