// The base of every annotation shape: pen and brush strokes, lines, rectangles, ellipses and text derive from it.
//
// A shape holds its property objects (above all its style record, id 5001), its points twice (the original points as
// given and the current, visible points = transform(original)), one optional transform (none stands for the
// identity), five optional control handles kept the same way, tracking copies of all of them for drags, and the
// flags that decide which pens and brushes its drawing selects. Moves, scales and rotations append to the transform
// and recompute the current points from the originals, so repeated edits never accumulate rounding.
//
// The virtual operations below are the interface through which the model and the canvas work with every shape; the
// concrete shapes override them by name. The source is split by concern: CFODrawShape.cpp (data, properties, copy,
// cursor, input hooks), CFODrawShapeGeometry.cpp (points, transform, handles, tracking), CFODrawShapeDraw.cpp
// (drawing, fills, record), CFODrawShapeLinks.cpp (links, thumbnail, hatched frame).
//
// Ownership: the shape owns its property objects, its attached object, its point arrays, its transform and its
// tracking pen. It does not own its view or its model. Shapes are reference counted (FOIUnknown): every list and
// action that names one holds a reference.
//
// Outside input: a shape record (Serialize) is read whole into temporaries and taken over only when it is complete
// and sound; a damaged or hostile record fails with platform::ArchiveException and leaves the shape as it was.
#pragma once

#include "annotation/shapes/CFOBaseShape.h"
#include "annotation/shapes/CFOMatrix.h"
#include "annotation/shapes/CFOViewServices.h"
#include "platform/Archive.h"
#include "platform/GdiObjects.h"
#include "platform/Geometry.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CFOArea;
class CFOBaseProperties;
class CFOCompProperties;
class CFODataModel;
class FO_VALUE;
class QCursor;
class QImage;
class QObject;

namespace platform {
class DeviceContext;
}

// Cursor kinds (property 1050) and the cursor pictures they pick.
namespace FOCursorKind {
constexpr int Arrow = 0;
constexpr int Cursor28356 = 1;
constexpr int Cursor28251 = 2;
constexpr int Cursor28354 = 3;
constexpr int Cursor28303 = 4;
} // namespace FOCursorKind

class CFODrawShape : public CFOBaseShape {
    ORV_DECLARE_SERIAL(CFODrawShape)

public:
    using PointArray = std::vector<platform::Point>;
    static constexpr int HandleCount = 5;
    // The snap window of FindNearPoint: p - 4 up to but not including p + 4.
    static constexpr int SnapDistance = 4;
    // The colour of the tab-order badge and of the hatched frame.
    static constexpr platform::COLORREF FrameColor = 0x800000;

    // A new shape: the style record with its defaults, then the default draw style (ApplyDefaultDrawStyle).
    CFODrawShape();
    // The fields as in construction but without a style record and without the default draw style; the view, the
    // point-editing flag and the draw-state flag from the source; then Copy(source).
    CFODrawShape(const CFODrawShape& source);
    CFODrawShape& operator=(const CFODrawShape&) = delete;
    ~CFODrawShape() override;

    // ---- Record (CFODrawShapeDraw.cpp) ----
    void Serialize(platform::Archive& ar) override;

    // ---- Creation, view and model ----
    // The base Create; the caption becomes the text (1001); ResetOriginalPoints; UpdateArea.
    void Create(const platform::Rect& rect, QString caption) override;
    // The closed polygon of the current points into the area; the position rectangle becomes the area's bounds.
    // Nothing without points.
    void BuildArea(CFOArea& area) override;

    virtual void SetView(CFOViewServices* pView);
    virtual void SetModel(CFODataModel* pModel);
    CFOViewServices* GetView() const { return m_pView; }
    CFODataModel* GetModel() const { return m_pModel; }
    // Invalidation works through the view; without a view these do nothing.
    virtual void InvalidateView(bool bErase);
    // The rectangle (logical units) grown by 2 on every side, with erasing.
    virtual void InvalidateRect(const platform::Rect& rect);
    // InvalidateRect(GetPointsBoundRect()).
    virtual void Invalidate();

    // A new shape of the same class and content (Data model); it starts with no reference, owned by the caller.
    virtual CFODrawShape* Clone() const;
    // A new area (owned by the caller): the current points with the first repeated at the end, as an open polyline.
    virtual std::unique_ptr<CFOArea> BuildCloseArea() const;
    // The greatest of the line width (1023) and the absolute shadow offsets (1028, 1029), held to MaxExtraMargin.
    virtual int GetExtraMargin() const;
    // The widest margin a shape reports (an override holds to it too): wider than any drawing reaches past a shape
    // (a pen is drawn at most CFOPenObject::MaxPenWidth wide, a shadow at most the coordinate bound away, and shapes
    // lie within twice the bound), and narrow enough that a rectangle within the bounds grown by it, and a pixel
    // more, never leaves the int range.
    static constexpr int MaxExtraMargin = 8 * platform::MaxCoordinate;
    // Renders the shape into a new cx x cy picture filled with the colour, proportions kept. False when nothing can
    // be made (cx or cy below 1).
    virtual bool CreateThumbnail(QImage& bitmap, int cx, int cy, platform::COLORREF crBack);

    // ---- Transform ----
    // The transform, or none (the identity).
    virtual CFOMatrix* GetMatrix() const;
    // The transform, made the identity on first need.
    virtual CFOMatrix* GetOrCreateMatrix();
    // The shape takes ownership of the transform; the previous one is deleted unless it is the same object. Null
    // removes the transform.
    virtual void SetMatrix(CFOMatrix* pMatrix);
    // Every current point and handle becomes the transform of its original.
    virtual void ApplyMatrix();
    virtual bool CanFreeTransform() const;
    virtual void SetCanFreeTransform(bool bFree);
    // Line-end kinds: empty here; line shapes rebuild their line-end objects.
    virtual void SetEndArrowKind(int nKind);
    virtual void SetStartArrowKind(int nKind);
    // The kind stored as property 1052 (start) or 1053 (end) of the style, then SetStartArrowKind or SetEndArrowKind.
    void SetStartArrowType(int nKind);
    void SetEndArrowType(int nKind);

    // ---- Links (inert in this system, see CFODrawShapeLinks.cpp) ----
    virtual bool OpenLink(const QString& target);
    virtual bool FindLinkTarget(QObject* pTemplate, const QString& path, const QString& title);
    virtual void DoLinkAction();
    // Result: above 32 for success, as the shell reports; always a failure here.
    int ShellOpenTarget(const QString& file, int nShow);
    QString GetLinkTarget() const;

    // ---- Geometry (CFODrawShapeGeometry.cpp) ----
    // Scales about the anchor of the bound handle (GetBoundPoints order; the centre for any other number) so that the
    // bounds get the size. Nothing when a dimension is 0.
    virtual void ResizeAnchored(const platform::Size& size, int nHandle);
    virtual void Scale(double sx, double sy, double cx, double cy);
    virtual void ScaleTracking(double sx, double sy, double cx, double cy);
    // Angles in tenths of a degree; a positive angle turns +x toward +y.
    virtual void Rotate(int nAngle, double cx, double cy);
    // The angle is handed to the transform unchanged, which takes it as radians.
    virtual void SkewX(int nAngle, double cx, double cy);
    virtual void SkewY(int nAngle, double cx, double cy);
    virtual void RotateTracking(int nAngle, double cx, double cy);
    // Scales and moves the shape so that the bounds of its first area become the rectangle. Nothing for an empty
    // rectangle or an area without width or height.
    virtual void FitToRect(const platform::Rect& rect);
    // MovePoint and Offset keep the shape's points within the coordinate bound of the records (a move that would
    // take them past it stops at it), so that a moved shape's record reads back. Scale, Rotate, SkewX, SkewY and
    // FitToRect are not made when they would take a point past the bound: the shape stays as it was.
    virtual bool MovePoint(int nIndex, int dx, int dy);
    virtual void OffsetIfMoved(int dx, int dy);
    virtual void Offset(int dx, int dy);
    // The move shortened so that no current point leaves the coordinate bound.
    void LimitOffset(int& dx, int& dy) const;
    // Whether every point, through the transform, lies within the coordinate bound, as the shape reader asks.
    bool TransformFits(const CFOMatrix& m) const;
    // Whether Scale(sx, sy, cx, cy) of this shape's own points is made (a group's members are asked one by one).
    bool ScaleFits(double sx, double sy, double cx, double cy) const;
    virtual void OffsetPorts();
    // Snaps the point to a current point, or to one of 17 points of the bounds, within the snap window.
    virtual bool FindNearPoint(platform::Point& ptOut, const platform::Point& point);

    // ---- Input hooks (the view makes itself the shape's view first) ----
    virtual void OnShapeChar(uint32_t nChar, uint32_t nRepCnt, uint32_t nFlags);
    virtual void OnShapeLButtonDown(uint32_t nFlags, int x, int y);
    virtual void OnShapeLButtonDblClk(uint32_t nFlags, int x, int y);
    virtual void OnClickLink(uint32_t nFlags, int x, int y);
    virtual void OnShapeRButtonDown(uint32_t nFlags, int x, int y);
    virtual void OnShapeRButtonDblClk(uint32_t nFlags, int x, int y);
    virtual void OnShapeRButtonUp(uint32_t nFlags, int x, int y);
    virtual void OnShapeMouseMove(uint32_t nFlags, int x, int y);
    virtual void OnShapeKeyDown(uint32_t nChar, uint32_t nRepCnt, uint32_t nFlags);
    virtual void OnShapeKeyUp(uint32_t nChar, uint32_t nRepCnt, uint32_t nFlags);
    // Passes the view's message to the matching hook above.
    void OnShapeInput(const FOShapeInput& input);
    virtual int Hook62(int a, int b);
    virtual void Hook63(int a);
    virtual void Hook64(int a);
    virtual void Hook65();

    // ---- Property objects ----
    virtual void RemoveAllProperties();
    // False when an object with that id is present; else a clone is appended. The object stays the caller's.
    virtual bool AddProperties(const CFOBaseProperties& props);
    // As AddProperties, but the shape takes the object (it is dropped when the id is present).
    virtual bool AddPropertiesTake(std::unique_ptr<CFOBaseProperties> pProps);
    virtual int GetPropertiesCount() const;
    // Removes the last object with that id.
    virtual bool RemoveProperties(int nId);
    // The first object with that id, or null.
    virtual CFOBaseProperties* FindProperties(int nId) const;
    // The first object with the given object's id is replaced in place by a clone of it.
    virtual bool ReplaceProperties(const CFOBaseProperties& props);
    // The first object in list order that accepts the id takes the value.
    virtual bool SetPropValue(int nPropId, const FO_VALUE& value);
    virtual bool GetPropValue(FO_VALUE& value, int nPropId) const;
    virtual void BeforeGetPropValue();
    // The cursor kind (1050) picks the shape cursor (0 arrow, 1-4 the shape cursors; any other value keeps it) and
    // shows it on the view. Line shapes also rebuild their line ends here.
    virtual void UpdateCursorAndEnds();
    virtual void Hook77();
    virtual void OnEditChanged();
    virtual void Hook79();
    virtual void Hook80();
    virtual void Hook81();
    virtual void Hook82();
    // Tells the user that the shape has no custom properties: the view shows the message (nothing without a view).
    virtual void ShowCustomProperties();

    // ---- Drawing (CFODrawShapeDraw.cpp) ----
    // Saves the DC; the tracking pen, the null brush, R2_NOTXORPEN, transparent background.
    virtual void PrepareTrackDC(platform::DeviceContext* pDC);
    // PrepareTrackDC, DrawTrackOutline, RestoreDC: drawing it twice erases it.
    virtual void DrawTracking(platform::DeviceContext* pDC);
    // A polygon through the tracking points (when there are at least two).
    virtual void DrawTrackOutline(platform::DeviceContext* pDC);
    virtual void RestoreDC(platform::DeviceContext* pDC);
    virtual void PrepareShadowDC(platform::DeviceContext* pDC);
    virtual void DrawShadow(platform::DeviceContext* pDC);
    virtual void EndShadowDC(platform::DeviceContext* pDC);
    virtual void PrepareDC(platform::DeviceContext* pDC);
    virtual void DrawBodyAlt(platform::DeviceContext* pDC);
    virtual void DrawBody(platform::DeviceContext* pDC);
    // Nothing when invisible (1007 = 0); shadow (when on), then the body between PrepareDC and EndDraw.
    virtual void OnDraw(platform::DeviceContext* pDC);
    virtual void DrawTabOrder(platform::DeviceContext* pDC);
    virtual void DrawPorts(platform::DeviceContext* pDC, bool bFlag);
    virtual void EndDraw(platform::DeviceContext* pDC);
    // Shadows of an outline: the points are moved by the shadow offsets for the fill and moved back.
    virtual void DrawShadowBezier(platform::DeviceContext* pDC, platform::Point* points, int nCount);
    virtual void FillBezier(platform::DeviceContext* pDC, const platform::Point* points, int nCount,
                            platform::COLORREF crColor, platform::COLORREF crPattern, int nFillType);
    virtual void DrawShadowPolygon(platform::DeviceContext* pDC, platform::Point* points, int nCount);
    virtual void FillPolygon(platform::DeviceContext* pDC, const platform::Point* points, int nCount,
                             platform::COLORREF crColor, platform::COLORREF crPattern, int nFillType);
    virtual void DrawShadowPolygon2(platform::DeviceContext* pDC, platform::Point* points, int nCount);
    virtual void FillPolygon2(platform::DeviceContext* pDC, const platform::Point* points, int nCount,
                              platform::COLORREF crColor, platform::COLORREF crPattern, int nFillType);
    virtual void FillRectByType(platform::DeviceContext* pDC, const platform::Rect& rect, platform::COLORREF crColor,
                                platform::COLORREF crPattern, int nKind);
    // The text in the style's text colour (1036) on a transparent background; the DC's mode and colour restored.
    virtual void DrawText(platform::DeviceContext* pDC, const QString& text, const platform::Rect& rect,
                          unsigned nFormat);
    // A 6-pixel hatched frame around the rectangle (the inside untouched).
    virtual void DrawSelectFrame(platform::DeviceContext* pDC, const platform::Rect& rect);
    virtual void Hook107(int a);
    virtual int GetHandleSize() const;

    // ---- Points (CFODrawShapeGeometry.cpp) ----
    // The eight handle points of GetBoundRect, clockwise from the top-left.
    virtual void GetBoundPoints(PointArray& points) const;
    virtual int Hook110();
    // Appends the shape's extra handle points; none here.
    virtual void GetSpecialPoints(PointArray& points) const;
    // The original points through GetOrCreateMatrix.
    virtual void GetTransformedPoints(PointArray& points);
    // The position rectangle becomes GetPointsBoundRect.
    virtual void RecalcBounds();

    // Control handles 1 to 5: Get (through the transform), Set (the inverse of the point becomes the original),
    // Offset (moves the original so that the current point moves by dx, dy), Track (the tracking point), and the
    // change hook SetHandle calls.
    virtual platform::Point GetHandle1();
    virtual void SetHandle1(const platform::Point& point);
    virtual bool OffsetHandle1(int dx, int dy);
    virtual bool TrackHandle1(int dx, int dy);
    virtual void OnHandle1Changed(const platform::Point& point);
    virtual platform::Point GetHandle2();
    virtual void SetHandle2(const platform::Point& point);
    virtual bool OffsetHandle2(int dx, int dy);
    virtual bool TrackHandle2(int dx, int dy);
    virtual void OnHandle2Changed(const platform::Point& point);
    virtual platform::Point GetHandle3();
    virtual void SetHandle3(const platform::Point& point);
    virtual bool OffsetHandle3(int dx, int dy);
    virtual bool TrackHandle3(int dx, int dy);
    virtual void OnHandle3Changed(const platform::Point& point);
    virtual platform::Point GetHandle4();
    virtual void SetHandle4(const platform::Point& point);
    virtual bool OffsetHandle4(int dx, int dy);
    virtual bool TrackHandle4(int dx, int dy);
    virtual void OnHandle4Changed(const platform::Point& point);
    virtual platform::Point GetHandle5();
    virtual void SetHandle5(const platform::Point& point);
    virtual bool OffsetHandle5(int dx, int dy);
    virtual bool TrackHandle5(int dx, int dy);
    virtual void OnHandle5Changed(const platform::Point& point);

    // ---- Tracking (the shape itself does not change) ----
    // Nothing for n < 0; the tracking array is made anew, with room for every tracking point written.
    virtual void SetTrackPointCount(int nCount);
    virtual void GetTrackPointsArray(PointArray& points) const;
    virtual const platform::Point* GetTrackPoints() const;
    virtual void SetTrackPointsArray(const PointArray& points);
    virtual void SetTrackPoints(const platform::Point* points, int nCount);
    virtual void TrackOffsetHelper(int dx, int dy, int a, int b);
    virtual bool TrackMovePoint(int nIndex, int dx, int dy);
    virtual void TrackOffset(int dx, int dy, int a, int b);
    virtual platform::Point GetTrackPoint(int nIndex);
    virtual void SetTrackPoint(int nIndex, const platform::Point& point);
    // The tracking points become the current points, each handle's tracking point its current point.
    virtual void BeginTracking();
    virtual platform::Rect GetTrackBoundRect() const;
    // The rectangle keeps the corner or side of the handle; the opposite one goes to (x, y). The first four
    // tracking points become the new rectangle's corners; then OnTrackResized.
    virtual void TrackResizeByHandle(const platform::Rect& rect, int nHandle, int x, int y, int a, int b);
    virtual void OnTrackResized(const platform::Rect& rcOld, const platform::Rect& rcNew, int a, int b);

    // ---- Point lists ----
    // Nothing for n < 0; n points at (0, 0), the previous points discarded; then SetTrackPointCount(n).
    virtual void SetPointCount(int nCount);
    virtual void GetPointsArray(PointArray& points) const;
    // The current points (GetPointCount of them).
    virtual const platform::Point* GetPoints() const;
    virtual void SetPointsArray(const PointArray& points);
    // SetPointCount(n); the given points (when not null) become the current points; ResetOriginalPoints.
    virtual void SetPointsPtr(const platform::Point* points, int nCount);
    // (0, 0) outside the points; else the original through GetOrCreateMatrix.
    virtual platform::Point GetPoint(int nIndex);
    virtual void SetPoint(int nIndex, const platform::Point& point);
    virtual bool AddPoint(const platform::Point& point);
    virtual bool AddPointsArray(const PointArray& points);
    virtual bool AddPointsPtr(const platform::Point* points, int nCount);
    virtual bool InsertPoint(int nIndex, const platform::Point& point);
    virtual bool InsertPointsArray(int nIndex, const PointArray& points);
    virtual bool InsertPointsPtr(int nIndex, const platform::Point* points, int nCount);
    virtual bool RemovePoint(int nIndex);
    // Reads points from a text file: the count on the first line, which the shape takes (at most MaxImportPoints),
    // then "x,y" lines for its points in order (lines without a comma skipped, lines past the count ignored; each
    // coordinate held within +-platform::MaxCoordinate); points that no line gives are (0, 0). False when it cannot
    // be read.
    virtual bool ImportPoints(const QString& path);
    // Far more than a hand-made point file holds; a shape of this many points still draws, hits and saves at once.
    static constexpr int MaxImportPoints = 1 << 16;
    // The originals become copies of the current points and the transform the identity (handles untouched).
    virtual void ResetOriginalPoints();
    // The normalised bounds of the current points; (0, 0, 0, 0) without points.
    virtual platform::Rect GetPointsBoundRect() const;

    // ---- Not virtual ----
    // The style record (FindProperties(5001) when it is a CFOCompProperties), or null.
    CFOCompProperties* GetCompProperties() const;
    int GetPointCount() const { return m_nPointCount; }
    int GetTrackPointCount() const { return m_nTrackCount; }
    // Copies the default draw style into the style record.
    void ApplyDefaultDrawStyle();
    // Takes the source's points, transform, property objects, flags and handles (Data model).
    void Copy(const CFODrawShape& source);
    // Stores the kind as property 1050, then picks the cursor as UpdateCursorAndEnds does.
    void SetCursorKind(int nKind);
    // The shape cursor, or null when none was picked.
    const QCursor* GetShapeCursor() const { return m_pCursor; }
    void ClearTrackPen();
    // Direction from point 0 to point 1, tenths of a degree; 0 with fewer than two points.
    int GetRotateAngle();
    // For the in-place editor's colour request: the DC's background becomes the fill colour; the style's fill brush
    // (null without a style record).
    const platform::Brush* GetCtlColorBrush(platform::DeviceContext* pDC) const;
    // Copies of the text (1001) and of the face name (1033).
    QString GetCaption() const;
    QString GetFaceName() const;
    // Whether the shape is edited by its points (lines and polylines override).
    virtual bool IsPointShape() const;

    // The property object at a list position (0 .. count - 1), or null.
    CFOBaseProperties* GetPropertiesAt(int nIndex) const;
    platform::SerializableObject* GetAttachedObject() const { return m_pAttached.get(); }
    const platform::Point* GetOriginalPoints() const { return m_originalPoints.data(); }

    // Flags.
    int GetCanEditPoints() const { return m_bCanEditPoints; }
    void SetCanEditPoints(int bCan) { m_bCanEditPoints = bCan; }
    int GetDrawState() const { return m_bDrawState; }
    void SetDrawState(int nState) { m_bDrawState = nState; }
    int IsUseBrush() const { return m_bUseBrush; }
    int IsUsePen() const { return m_bUsePen; }
    int IsUseFont() const { return m_bUseFont; }
    int IsAllowShadow() const { return m_bAllowShadow; }
    void SetUseBrush(int b) { m_bUseBrush = b; }
    void SetUsePen(int b) { m_bUsePen = b; }
    void SetUseFont(int b) { m_bUseFont = b; }
    void SetAllowShadow(int b) { m_bAllowShadow = b; }
    int GetSpareValue() const { return m_nSpare; }

protected:
    struct ControlHandle {
        platform::Point current;
        platform::Point original;
        platform::Point tracking;
    };

    // The draw-shape part of a record as read, checked and not yet taken over. A shape whose record goes on after
    // this part reads it with ReadDrawRecord, reads its own fields, and takes everything over only when the whole
    // record has been read: a damaged record leaves the shape as it was, with nothing to put back.
    struct DrawRecord {
        int32_t bFreeTransform = 0;
        platform::Rect rcPosition;
        int32_t flags[4] = {};
        std::vector<std::unique_ptr<CFOBaseProperties>> properties;
        PointArray originals;
        int32_t bCanEditPoints = 0;
        CFOMatrix matrix;
        int32_t nSpare = 0;
    };
    // Reads and checks the draw-shape part; the shape does not change. Throws ArchiveException as Serialize does.
    DrawRecord ReadDrawRecord(platform::Archive& ar);
    // Makes the part read the shape's own (what Serialize does once it has read it).
    void TakeDrawRecord(DrawRecord&& record);

    // An integer, Boolean or colour property of the style record (0 when there is none).
    int GetStyleInt(int nPropId, int nDefault = 0) const;
    // The shadow's offset (1028, 1029), each held to the coordinate bound: a record can carry any offset, one beyond
    // every coordinate a drawing can have shows nothing more, and so bounded the shifted points stay far inside int.
    platform::Point GetShadowOffset() const;
    // The handle operations of handle k (0-based).
    platform::Point GetHandleAt(int k);
    void SetHandleAt(int k, const platform::Point& point);
    bool OffsetHandleAt(int k, int dx, int dy);
    bool TrackHandleAt(int k, int dx, int dy);
    void OnHandleChangedAt(int k, const platform::Point& point);
    // The tracking points through S for i below the tracking and the point count, each handle's tracking point S of
    // its original.
    void TrackThrough(const CFOMatrix& s);
    // The cursor picture of a kind 1-4 (null for others, or while no application exists), loaded on first use.
    static const QCursor* LoadShapeCursor(int nKind);

    std::vector<std::unique_ptr<CFOBaseProperties>> m_properties;
    std::unique_ptr<platform::SerializableObject> m_pAttached;

    // Current and original points: m_nPointCount of them. The tracking array has room for at least twice the point
    // count and at least four points (TrackResizeByHandle writes four on every shape); m_nTrackCount are in use.
    PointArray m_points;
    PointArray m_originalPoints;
    int32_t m_nPointCount = 0;
    PointArray m_trackPoints;
    int32_t m_nTrackCount = 0;

    std::unique_ptr<CFOMatrix> m_pMatrix;
    CFOMatrix m_matScratch;
    std::array<ControlHandle, HandleCount> m_handles{};

    std::unique_ptr<platform::Pen> m_pTrackPen;
    const QCursor* m_pCursor = nullptr; // a process-wide cursor picture, not owned
    CFOViewServices* m_pView = nullptr;
    CFODataModel* m_pModel = nullptr;

    int32_t m_bFreeTransform = 0;
    int32_t m_bCanEditPoints = 0;
    int32_t m_bDrawState = 0;
    int32_t m_bUseBrush = 1;
    int32_t m_bUsePen = 1;
    int32_t m_bUseFont = 0;
    int32_t m_bAllowShadow = 1;
    int32_t m_nSpare = 0;

private:
    // Grows the tab-number epoch (CFOCompProperties) when a model's indexed list holds the shape: its records changed.
    void NoteRecordsChanged() const;

    using FillFunction = void (CFODrawShape::*)(platform::DeviceContext*, const platform::Point*, int,
                                                platform::COLORREF, platform::COLORREF, int);
    // The points moved by the shadow offsets, filled by the function in the shadow's colours and type, moved back.
    void DrawShadowWith(platform::DeviceContext* pDC, platform::Point* points, int nCount, FillFunction fill);
    // A gradient or texture fill clipped to the figure the callable records into the context's path.
    template <class Figure>
    void PaintClippedFill(platform::DeviceContext* pDC, const platform::Point* points, int nCount,
                          platform::COLORREF crColor, platform::COLORREF crPattern, int nFillType, Figure figure);
    // Appends op about the centre (cx, cy) to the transform, then ApplyMatrix, BeginTracking, UpdateArea; nothing
    // when the new transform would take a point past the coordinate bound (TransformFits).
    template <class Op> void TransformAbout(double cx, double cy, Op op);
    // Makes sure the tracking array can take nCount points (and four at least).
    void ReserveTrackPoints(int nCount);
};

// Reads one archived object that must be a CFODrawShape or derived from it (any other class fails with BadClass). A
// new object belongs to the caller, who takes its first reference; a back-reference names an object read earlier.
platform::Archive& operator>>(platform::Archive& ar, CFODrawShape*& pShape);
