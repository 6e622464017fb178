// A line end: the small figure (arrow head, bar, circle, square ...) drawn at the start or the end of a straight line
// or a pen stroke. The base holds the figure's size (length L along the line, half-width W across it), its pen and
// brush values, the two points that fix its place and direction (end point E and the neighbouring point P of the
// line), and the outline that a concrete kind computes from them. The kinds (FOEndObjectKinds.h) override only
// ComputeOutline and DrawOutline; drawing, the hit-area contribution and the record are the base's.
//
// Ownership: a line end is reference counted like the shapes. Its owner holds one reference and lets it go with
// Release, best through Assign, which takes the new reference before it drops the old one: replacing an end by
// itself keeps it alive, and a record that names one end object twice (an archive back-reference) leaves it with
// two holders instead of a double delete. A line end that nobody took a reference to is deleted directly.
//
// Positioning: the owner calls SetEndPoints (or SetEndPointsFromLine) before every drawing, hit test or area build;
// the outline is recomputed on each call. The outline depends only on L, W, E and P, never on an earlier outline.
//
// Records are outside input: the point count is bounded by what is left in the archive, a length or width beyond
// MaxSize, an end or previous point beyond the coordinate bound and an outline point beyond MaxOutline fail the
// read, a read that fails leaves the object as it was, and a read pen style outside 0..4 keeps the current style as
// SetLineStyle does. The setters hold the same values within the same bounds.
#pragma once

#include "annotation/shapes/FOIUnknown.h"
#include "platform/GdiObjects.h"
#include "platform/Geometry.h"

#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

class CFOArea;

namespace platform {
class DeviceContext;
}

class CFOBaseEndObject : public FOIUnknown {
    ORV_DECLARE_SERIAL(CFOBaseEndObject)

public:
    static constexpr uint32_t Schema = FOIUnknown::Schema;

    // Brush types.
    enum BrushType { SolidBrush = 0, HollowBrush = 1, HatchBrush = 2, HatchBrush2 = 3 };
    // The largest length and width (either sign). An outline reaches at most 1.75 L along the line and W across it
    // from the end point, so an end placed on a point within the coordinate bound stays inside the position bound of
    // the shape records (twice the coordinate bound): the line that carries it reads back once saved. A record with
    // a larger size is refused.
    static constexpr int MaxSize = platform::MaxCoordinate / 4;
    static constexpr int ClampSize(int v) { return v < -MaxSize ? -MaxSize : (v > MaxSize ? MaxSize : v); }
    // The largest coordinate of an outline point (either sign): the position bound of the shape records, twice the
    // coordinate bound. The outline joins the owning line's hit area and so its position rectangle; every kind
    // computes one within it from an end point within the coordinate bound (see MaxSize), and the base keeps the
    // outline it is given (read or set), which is held to it.
    static constexpr int MaxOutline = 2 * platform::MaxCoordinate;
    static constexpr platform::Point ClampOutlinePoint(const platform::Point& p) {
        const auto clamp = [](int v) { return v < -MaxOutline ? -MaxOutline : (v > MaxOutline ? MaxOutline : v); };
        return platform::Point(clamp(p.x), clamp(p.y));
    }

    // Length 16, width 8, black solid pen one unit wide, solid brush, no outline, both points (0, 0).
    CFOBaseEndObject();
    // Every value and the outline; the caches start empty and the copy has no references.
    CFOBaseEndObject(const CFOBaseEndObject& other);
    CFOBaseEndObject& operator=(const CFOBaseEndObject&) = delete;
    // Forgets the cached pen (the pen cache owns it) and drops the brush and the outline.
    ~CFOBaseEndObject() override;

    // Makes the slot hold the object: the object gains a reference first, then the held one loses its own. Either
    // may be null; passing the object already held changes nothing.
    static void Assign(CFOBaseEndObject*& slot, CFOBaseEndObject* object);

    // The record: length, width, end point, previous point, background colour, transparent flag, pen width, line
    // colour, no-pen flag, pen style, brush type, hatch style, hatch colour, point count, points (all int32).
    void Serialize(platform::Archive& ar) override;

    // Stores both points, each held within the coordinate bound, then ComputeOutline.
    virtual void SetEndPoints(const platform::Point& ptEnd, const platform::Point& ptPrev);
    virtual void SetEndPoints(int x, int y, int xPrev, int yPrev);
    virtual void GetEndPoints(platform::Point& ptEnd, platform::Point& ptPrev) const;

    // Positions the end on a line's points: the first point and the one after it (bStart), or the last point and the
    // one before it. False, and nothing changes, for a null array or fewer than two points: such a line has no
    // direction and its owner draws no end and adds none to its area.
    bool SetEndPointsFromLine(const platform::Point* points, int count, bool bStart);

    // A new line end of this object's own class holding a copy of every value and of the current outline (caches
    // empty, no references); it computes and draws its outline as its kind does.
    virtual CFOBaseEndObject* Clone() const;

    // Whether the two draw the same figure wherever they are placed: the same class, size, pen and brush values (and,
    // for the base class, which keeps the outline it was given, the same outline).
    bool DrawsAlike(const CFOBaseEndObject& other) const;

    // ComputeOutline, then, when there are outline points and an area, builds the area as one closed polygon of the
    // outline.
    virtual void AddOutlineToArea(CFOArea* pArea);

    // Sets the point count to n (a negative n counts as 0) and replaces the outline by n points at (0, 0).
    virtual void AllocPoints(int n);
    // The array becomes a copy of the outline.
    virtual void GetPointsArray(std::vector<platform::Point>& points) const;
    // The outline itself (null when there are no points); valid until the outline changes.
    virtual const platform::Point* GetPointsPtr() const;
    // AllocPoints with the array's size, then a copy of the points (each held within MaxOutline).
    virtual void SetPointsArray(const std::vector<platform::Point>& points);
    // AllocPoints with the count, then a copy of the points (each held within MaxOutline); a null pointer leaves the
    // points at (0, 0).
    virtual void SetPointsPtr(const platform::Point* points, int count);
    int GetPointCount() const { return static_cast<int>(m_points.size()); }

    // Fills the outline from L, W, E and P; nothing in the base.
    virtual void ComputeOutline();

    // Saves the context; transparent background mode when the transparent flag is set; selects the end's brush and
    // pen; sets the background colour.
    virtual void PrepareDC(platform::DeviceContext* pDC);
    // PrepareDC, DrawOutline, RestoreDC.
    virtual void Draw(platform::DeviceContext* pDC);
    // Draws the figure with the pen and brush selected in the context. The base: one filled polygon through the
    // outline when it has more than one point.
    virtual void DrawOutline(platform::DeviceContext* pDC);
    // Restores the state saved last.
    virtual void RestoreDC(platform::DeviceContext* pDC);

    // The cached pen, or the pen cache's pen of style (5 with the no-pen flag, else the pen style), pen width and
    // line colour, which is then cached. The pen cache owns it.
    const platform::Pen* GetPen(platform::DeviceContext* pDC = nullptr);
    void ClearPen() { m_pPen = nullptr; }
    // The cached brush, built by CreateBrush on first use.
    const platform::Brush* GetBrush(platform::DeviceContext* pDC = nullptr);
    // Hollow for brush type 1, a hatch of the hatch style in the hatch colour for 2 and 3, solid in the line colour for
    // every other type.
    platform::Brush CreateBrush() const;
    void ClearBrush() { m_brush.reset(); }

    // How far from the end point the figure can be drawn, in either axis: 1.75 L along the line plus W across it (a
    // circle's centre and radius stay within that too), plus the pen's width. A line's repaint margin.
    int64_t GetReach() const;

    int GetLength() const { return m_nLength; }
    // Held to -MaxSize..MaxSize, as a record is read.
    void SetLength(int nLength) { m_nLength = ClampSize(nLength); }
    int GetWidth() const { return m_nWidth; }
    void SetWidth(int nWidth) { m_nWidth = ClampSize(nWidth); }

    int GetLineWidth() const { return m_nPenWidth; }
    // Forgets the pen, then stores the width.
    void SetLineWidth(int nWidth);
    platform::COLORREF GetLineColor() const { return m_crLine; }
    // Forgets the pen and drops the brush, then stores the colour.
    void SetLineColor(platform::COLORREF cr);
    int GetLineStyle() const { return m_nPenStyle; }
    // Forgets the pen; stores the style only when it lies in 0..4.
    void SetLineStyle(int nStyle);
    platform::COLORREF GetBackColor() const { return m_crBack; }
    // Drops the brush, then stores the colour.
    void SetBackColor(platform::COLORREF cr);
    bool IsNullPen() const { return m_bNullPen != 0; }
    // Forgets the pen, then stores the flag.
    void SetNullPen(bool bNullPen);
    bool IsTransparent() const { return m_bTransparent != 0; }
    void SetTransparent(bool bTransparent) { m_bTransparent = bTransparent ? 1 : 0; }
    int GetBrushType() const { return m_nBrushType; }
    // The brush-shaping setters drop the brush, then store the value.
    void SetBrushType(int nType);
    int GetHatchStyle() const { return m_nHatchStyle; }
    void SetHatchStyle(int nStyle);
    platform::COLORREF GetHatchColor() const { return m_crHatch; }
    void SetHatchColor(platform::COLORREF cr);

protected:
    // The frame an outline is computed in: θ = atan2(E.y - P.y, E.x - P.x) from the integer differences (0 when E
    // equals P), d = (c, s) the unit vector towards E and n = (-s, c) a quarter turn from it.
    struct Frame {
        platform::Point e; // E
        int l, w;          // L, W
        double c, s;       // cos θ, sin θ
        double lc, ls;     // L·cos θ, L·sin θ
    };
    static Frame FrameOf(const CFOBaseEndObject& end);

    // How far back along the line a point lies, as a part of L. Each part is formed from L·cos θ and L·sin θ in one
    // fixed way (a third as v / 3, two thirds as (v + v) / 3, five sixths as v · 5 / 6, the others as v · k): the
    // offsets are truncated, so the last bit of the product decides the unit, and stored figures depend on it.
    enum class Back {
        None,
        Full,
        Half,
        Third,
        TwoThirds,
        FiveSixths,
        ThreeQuarters,
        OnePointTwo,
        OnePointFive,
        OnePointSevenFive
    };
    // The point origin - k·L·d + side·W·n (side -1, 0 or 1); with reducedWidth the width is (W + W) / 3. Each
    // coordinate: the origin's plus the offset truncated toward zero, through RoundEnd.
    static platform::Point BackPoint(const platform::Point& origin, const Frame& f, Back k, int side = 0,
                                     bool reducedWidth = false);
    static platform::Point BackPoint(const Frame& f, Back k, int side = 0, bool reducedWidth = false) {
        return BackPoint(f.e, f, k, side, reducedWidth);
    }
    // The point origin + (dx, dy): each offset truncated toward zero, the sums passed through RoundEnd.
    static platform::Point OffsetPoint(const platform::Point& origin, double dx, double dy);
    // The rounding of the line ends: the value as a single-precision float, rounded half away from zero (clamped to
    // the int range). Integers below 2^24 in magnitude are unchanged.
    static int RoundEnd(double value);

    // Figure primitives over outline points (by index). Each kind checks HasPoints first, so that an outline shorter
    // than its figure (read from a record, or set by hand) draws nothing. A primitive whose points lie further apart
    // than MaxFigureSpan in x or y (or a circle wider than that) draws nothing either: no real line end is that large,
    // and painting lines of such lengths would stall the drawing for seconds or more on hostile sizes or points.
    static constexpr int64_t MaxFigureSpan = int64_t(1) << 17;
    bool HasPoints(int n) const { return GetPointCount() >= n; }
    void DrawBar(platform::DeviceContext* pDC, int a, int b) const;
    // Lines through the points in order (a move to the first); not filled.
    void DrawOpen(platform::DeviceContext* pDC, std::initializer_list<int> indexes) const;
    // Lines through the points in order and back to the first; not filled.
    void DrawClosed(platform::DeviceContext* pDC, std::initializer_list<int> indexes) const;
    // One polygon through the first n outline points, outlined with the pen and filled with the brush.
    void DrawFilled(platform::DeviceContext* pDC, int n) const;
    // A circle outline about the point (never filled): radius W (small) or L × 0.5 truncated (big); the current
    // position ends at (A.x + r, A.y). A radius below 1 draws nothing but still moves there.
    void DrawSmallCircle(platform::DeviceContext* pDC, int a) const;
    void DrawBigCircle(platform::DeviceContext* pDC, int a) const;

    platform::Point& Pt(int i) { return m_points[static_cast<size_t>(i)]; }
    const platform::Point& Pt(int i) const { return m_points[static_cast<size_t>(i)]; }

    int m_nLength = 16;                     // L
    int m_nWidth = 8;                       // W
    std::vector<platform::Point> m_points;  // the outline; its size is the point count
    std::optional<platform::Brush> m_brush; // cached brush, owned
    int m_nPenWidth = 1;
    platform::COLORREF m_crLine = 0;
    int32_t m_bNullPen = 0;
    int m_nPenStyle = platform::PS_SOLID;
    std::shared_ptr<const platform::Pen> m_pPen; // cached pen, shared with the pen cache
    platform::COLORREF m_crBack = 0;
    int32_t m_bTransparent = 0;
    int m_nBrushType = SolidBrush;
    int m_nHatchStyle = platform::HS_BDIAGONAL;
    platform::Point m_ptEnd;  // E
    platform::Point m_ptPrev; // P
    platform::COLORREF m_crHatch = 0xFFFFFF;

private:
    bool WithinSpan(const platform::Point* points, size_t count) const;
    void DrawLines(platform::DeviceContext* pDC, std::initializer_list<int> indexes, bool bClose) const;
    void DrawCircle(platform::DeviceContext* pDC, int a, int radius) const;
    void CopyValues(const CFOBaseEndObject& other);
};
