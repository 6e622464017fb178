// The pixels of a one-pixel pen, as the platform draws them, walked without holding them: each line from its start
// pixel up to but not including its end pixel (Bresenham), handed on as runs in bounded batches.
#pragma once

#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRect>

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

// The dash pattern (in whole pixels, each entry at least one; empty = solid) advances one step a pixel over all the
// lines given to one walker; the pixels in its gaps are the "off" pixels (an opaque background draws them in the
// background colour). Only pixels inside `bounds` on both axes are produced: a line is entered at the first step where
// both its coordinates are inside, with the error term it would have there, and left after the last such step; the
// steps outside only advance the pattern, by arithmetic. A line whose ends lie anywhere in the int range so costs what
// it shows, and its visible pixels and their dashes are the same as when walked whole.
//
// The pixels come as runs: rectangles one pixel across, consecutive pixels of one dash (or gap) on one row of an
// x-major line or one column of a y-major line, handed to the sink of their kind in batches of at most BatchSize. A
// pixel that two lines cross is produced twice, as a walk of every pixel would.
//
// Curves are walked along the painter's flattening of each cubic, its points rounded to pixels, as lines between them.
// The flattening halves the cubic again and again; a piece more than 4,096 pixels across whose control points' box
// lies wholly outside the bounds (by more than a pixel) shows nothing, and is halved only as far as it takes to know
// how far a walk of its flattened lines moves the pattern: the dashes after it are those of the whole walk, whatever
// the bounds, and a long curve far away costs a few dozen halvings, not its flattening. The pixels of the pieces that
// reach the bounds are those of the painter's flattening, and a curve costs what of it comes near the bounds.
class CosmeticPixels {
public:
    static constexpr int BatchSize = 4096;
    // Entries are a pen's dashes, at most 2^32 - 1 pixels; a longer one is taken as 2^32.
    static constexpr int64_t MaxDash = int64_t(1) << 32;
    using Sink = std::function<void(const QRect* runs, int count)>;

    // on: the runs of the dashes (or the whole line when solid); off: those of the gaps. Either may be empty, to walk
    // without producing those pixels.
    CosmeticPixels(const QList<qreal>& dashes, const QRect& bounds, Sink on, Sink off);
    CosmeticPixels(const CosmeticPixels&) = delete;
    CosmeticPixels& operator=(const CosmeticPixels&) = delete;

    // The line from a up to b, b left out; a == b draws nothing and takes no step.
    void Line(QPoint a, QPoint b);
    // The cubic from p0 through c1 and c2 to p3, as lines from Pixel(p0) up to Pixel(p3), Pixel(p3) left out.
    void Curve(const QPointF& p0, const QPointF& c1, const QPointF& c2, const QPointF& p3);
    // The pixel a point of a figure falls on.
    static QPoint Pixel(const QPointF& p);
    // Hands on the runs still held. Call before the walker goes.
    void Flush();

    // Steps of the dash pattern taken so far: every pixel of every line, seen or not (with a solid pen, a long curve
    // piece away from the bounds counts as the one line between its ends).
    int64_t Steps() const { return m_step; }
    // Pixels walked one by one: those inside the bounds (of either kind).
    int64_t Walked() const { return m_walked; }
    // Runs produced (of either kind).
    int64_t Runs() const { return m_runs; }
    // Points of the cubics' flattening walked to (one a flat piece); the pieces outside the bounds have none.
    int64_t Flattened() const { return m_flattened; }
    // Pieces of the long cubics outside the bounds looked at (halved or taken as a line).
    int64_t Measured() const { return m_measured; }

private:
    struct Batch {
        Sink sink;
        std::vector<QRect> runs;
    };
    void Walk(int64_t m0, int64_t sm, int64_t n0, int64_t sn, int64_t count, int64_t dn, int64_t mlo, int64_t mhi,
              int64_t nlo, int64_t nhi, bool xMajor);
    void Emit(bool on, int64_t mFrom, int64_t mTo, int64_t n, bool xMajor);

    std::vector<int64_t> m_dashes;
    int64_t m_period = 0;
    QRect m_bounds;
    Batch m_on, m_off;
    int64_t m_step = 0;
    int64_t m_walked = 0;
    int64_t m_runs = 0;
    int64_t m_flattened = 0;
    int64_t m_measured = 0;
};

} // namespace platform
