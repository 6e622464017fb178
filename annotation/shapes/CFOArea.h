// A shape's hit area: an ordered list of pieces (CFOSmallArea) and the union of their rectangles. Shapes build it
// from their current points and rebuild it whenever their geometry changes, never patching it: an open line becomes
// one segment piece per segment, a closed outline one polygon piece, a Bezier outline is flattened first.
//
// The class belongs to the file family of the shape root; it writes and reads no record of its own (a shape's areas
// are rebuilt from its points after a record is read).
#pragma once

#include "annotation/shapes/CFOSmallArea.h"
#include "annotation/shapes/FOIUnknown.h"
#include "platform/Geometry.h"

#include <atomic>
#include <cstdint>
#include <vector>

class CFOArea : public FOIUnknown {
    ORV_DECLARE_SERIAL(CFOArea)

public:
    // Kinds of Build.
    enum BuildKind {
        OpenPolyline = 0,
        ClosedPolygon = 1,
        OpenBezier = 2,
        ClosedBezier = 3,
    };

    CFOArea() = default;
    // Copies every piece, then RecalcBoundRect.
    CFOArea(const CFOArea& other);
    CFOArea& operator=(const CFOArea& other);
    ~CFOArea() override = default;

    // No pieces, empty rectangle.
    void RemoveAll();

    int GetPieceCount() const { return static_cast<int>(m_pieces.size()); }
    // The piece at the index; null outside 0 .. count - 1.
    CFOSmallArea* GetAt(int index);
    const CFOSmallArea* GetAt(int index) const;
    // The bounding rectangle of that piece's points; (0, 0, 0, 0) for an index outside the pieces.
    platform::Rect GetPieceBoundRect(int index) const;

    // The rectangle becomes the union of the pieces' rectangles; with no pieces it is left as it is.
    void RecalcBoundRect();
    // RecalcBoundRect, then the rectangle.
    const platform::Rect& GetBoundRect();
    // The rectangle as the last Build, Copy, Append or RecalcBoundRect left it, without going over the pieces again:
    // the union of the pieces unless one was changed through GetAt since.
    const platform::Rect& GetStoredBoundRect() const { return m_rect; }
    // How many piece rectangles the bound computations of all areas have gone over so far (a figure of work for
    // tests and benchmarks; it only grows).
    static uint64_t GetPiecesBounded() { return s_nPiecesBounded.load(std::memory_order_relaxed); }

    // RemoveAll, then a copy of each of the other's pieces in order, RecalcBoundRect.
    void Copy(const CFOArea& other);
    // Copies of the other's pieces after the existing ones; the rectangle takes in their rectangles, so that it is
    // what RecalcBoundRect makes (unless a piece was changed through GetAt) without going over the earlier pieces.
    void Append(const CFOArea& other);
    // Append of every part in order, the pieces moved rather than copied (the parts are left empty), with one
    // RecalcBoundRect at the end: linear in the pieces, for areas gathered from many parts.
    void AppendParts(std::vector<CFOArea>& parts);

    // Rebuilds the area from the points (a null array or a count below 1 counts as no points); kinds as BuildKind,
    // any other kind leaves the area empty.
    virtual void Build(const platform::Point* points, int count, int kind);
    // Build with ClosedPolygon.
    virtual void BuildClosed(const platform::Point* points, int count);

    // True when any piece, asked in order, is hit.
    bool HitTest(int x, int y, int tolerance) const;

    // A point on the line from start toward end: the crossing with the area's edges nearest to end (or start when
    // nothing crosses), moved by distance toward end without passing it.
    platform::Point GetLineExitPoint(const platform::Point& start, const platform::Point& end, int distance) const;

    // Both normalised first; an all-zero rectangle counts as none, so the union with it is the other.
    static platform::Rect UnionRect(const platform::Rect& a, const platform::Rect& b);

private:
    void BuildOpen(const platform::Point* points, int count);
    void BuildPolygon(const platform::Point* points, int count);

    // The rectangle becomes the union of itself (none when first is 0) and the pieces from first on.
    void UniteBoundRect(size_t first);

    platform::Rect m_rect;
    std::vector<CFOSmallArea> m_pieces;
    static inline std::atomic<uint64_t> s_nPiecesBounded{0};
};
