// The brush stroke of the highlighter tools: a freehand point list like the pen stroke's, painted not as a line but
// as semi-transparent areas swept by a brush tip of a chosen shape, in the style's fill colour at opacity 0x7D:
//   0 the polygon of all points (even-odd rule), 1 a flat tip, 2 an upward-diagonal tip, 3 a downward-diagonal tip
//   (one quadrilateral per segment, each laid on by itself, so overlaps are darker), 4 a cross of two strokes at
//   every point in the line pen.
// It has no line ends and no shadow.
//
// Design notes:
// - The hit area covers what is painted: besides the centre line (one piece per segment, hit within the caller's
//   tolerance) it holds each tip quadrilateral, the crosses' strokes or the polygon, so a click or an eraser pass
//   anywhere on the band finds the stroke. The position rectangle is the points' bounds widened by the half-width.
// - The tracking outline is drawn as outlines with the context's pen, brush and mix mode (not as alpha fills), so
//   that drawing it twice in the inverting mode removes it again.
// - The extra margin reaches from the points' bounds to the edge of the position rectangle: the band is painted up to
//   the half-width beyond the points and the bound handles sit on that rectangle, so what is repainted around the
//   points (a move, a resize, a deletion) takes both away.
#pragma once

#include "annotation/shapes/CFOFreeLineShape.h"

class CFOPaintLineShape : public CFOFreeLineShape {
    ORV_DECLARE_SERIAL(CFOPaintLineShape)

public:
    // The kit type (property 1006).
    static constexpr int ShapeType = 43;
    // The opacity of the fills (0 transparent .. 255 opaque).
    static constexpr int FillAlpha = 0x7D;
    static constexpr int DefaultHalfWidth = 10;
    // Brush styles.
    enum BrushStyle { WholePolygon = 0, FlatTip = 1, UpDiagonalTip = 2, DownDiagonalTip = 3, CrossTip = 4 };

    // The pen stroke's construction with its own kit type; brush and pen used, no font; style 0, half-width 10;
    // the default draw style, then line width 1.
    CFOPaintLineShape();
    // The pen stroke's copy (without line ends), then the brush style and the half-width.
    CFOPaintLineShape(const CFOPaintLineShape& source);
    CFOPaintLineShape& operator=(const CFOPaintLineShape&) = delete;
    ~CFOPaintLineShape() override;

    CFODrawShape* Clone() const override;
    void BuildArea(CFOArea& area) override;
    // The line width's margin, at least the half-width and the 4 units the position rectangle adds beyond it.
    int GetExtraMargin() const override;

    // A brush stroke has no line ends: the kinds are neither stored nor made.
    void SetStartArrowKind(int nKind) override;
    void SetEndArrowKind(int nKind) override;

    void DrawTrackOutline(platform::DeviceContext* pDC) override;
    void DrawShadow(platform::DeviceContext* pDC) override;
    void DrawBodyAlt(platform::DeviceContext* pDC) override;
    void DrawBody(platform::DeviceContext* pDC) override;

    int GetBrushStyle() const { return m_nBrushStyle; }
    // Any value is kept (a style outside 0..4 draws nothing); the hit area is rebuilt.
    void SetBrushStyle(int nStyle);
    int GetBrushHalfWidth() const { return m_nHalfWidth; }
    // Held to the coordinate bound, as a record is read; the hit area is rebuilt.
    void SetBrushHalfWidth(int nHalfWidth);

protected:
    // The points' bounds widened by the half-width, without building the area.
    void UpdatePositionRect() override;
    // The brush style and the half-width (int32 each) after the pen stroke's record.
    void SerializeExtra(platform::Archive& ar) override;

private:
    // The stroke over the points: alpha fills (bOutline false), or outlines with the context's pen and brush.
    void PaintStroke(platform::DeviceContext* pDC, const platform::Point* points, int nCount, bool bOutline);

    int32_t m_nBrushStyle = WholePolygon;
    int32_t m_nHalfWidth = DefaultHalfWidth;
};
