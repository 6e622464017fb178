// What the straight line (CFOLineShape) and the pen stroke (CFOFreeLineShape) share: an open polyline through the
// current points drawn with the shape's pen, an optional line end at the first and at the last point, the
// right-angle mode with its routing and point-move rules, and their common record. The two shape classes stay apart
// (neither derives from the other, and both name CFODrawShape as the base of their run-time class); this class only
// holds the code they have in common and is never created or archived by itself.
//
// Ownership: the line ends are reference counted (CFOBaseEndObject::Assign): the shape holds one reference to each,
// so that replacing an end by itself keeps it alive and a record that names one end twice leaves it shared.
//
// Outside input: the record is read completely before anything is kept; when any part fails, the shape stays as it
// was and the archive's exception passes on. Nothing is read back to restore it, so a shape whose own record would
// not read back still fails a damaged load once and cleanly.
//
// Lines with fewer than two points have no direction: their line ends are neither drawn, nor added to the hit area,
// nor shown while tracking, although the end objects are kept.
#pragma once

#include "annotation/shapes/CFODrawShape.h"
#include "platform/StrokeOutline.h"

#include <cstdint>

class CFOBaseEndObject;

class FOLineShapeCore : public CFODrawShape {
public:
    FOLineShapeCore(const FOLineShapeCore&) = delete;
    FOLineShapeCore& operator=(const FOLineShapeCore&) = delete;
    // Lets go of both line ends.
    ~FOLineShapeCore() override;

    // The draw-shape record, the right-angle flag (int32), the start and the end line end as archived objects.
    void Serialize(platform::Archive& ar) override;

    // One piece per segment, then the outlines of the line ends; the position rectangle becomes the area's bounds.
    void BuildArea(CFOArea& area) override;

    // The kind becomes property 1052 (1053) whatever its value; a kind from 1 to 39 gets a new line end of its class.
    void SetStartArrowKind(int nKind) override;
    void SetEndArrowKind(int nKind) override;

    // The right-angle rules when the flag is set (a neighbour keeps the axis it shares with the first or last point).
    // The step is shortened so that no point it moves passes the coordinate bound. False for an index outside the
    // points, or when the transform cannot be inverted or would take a stored point past the bound; nothing changes
    // then.
    bool MovePoint(int nIndex, int dx, int dy) override;
    // The same on the tracking points (through a copy of the transform); the shape itself does not change.
    bool TrackMovePoint(int nIndex, int dx, int dy) override;

    // The cursor as the draw shape picks it; then, with a style record, the no-line flag for solid pens and both
    // line ends rebuilt from the style (kinds, sizes grown by the line width, colours, pen).
    void UpdateCursorAndEnds() override;
    // The line ends there are take the style's sizes and colours again (a change made straight on the style record,
    // which UpdateCursorAndEnds would make through the model); no end is made or taken away. The ends are replaced
    // by restyled copies: an ends state taken before still holds them as they were.
    void RestyleEnds();

    // What a rebuild of the line ends (UpdateCursorAndEnds) replaces: both end objects and the no-line flag, with the
    // line's ends stamp. The objects are held (one reference each) and never changed through the state: a line that
    // takes a state back takes copies of them. Move-only.
    class EndsState {
    public:
        EndsState() = default;
        EndsState(CFOBaseEndObject* pStart, CFOBaseEndObject* pEnd, bool bNoLine, uint64_t nStamp);
        EndsState(EndsState&& other) noexcept;
        EndsState& operator=(EndsState&& other) noexcept;
        EndsState(const EndsState&) = delete;
        EndsState& operator=(const EndsState&) = delete;
        ~EndsState();
        // The same ends (present at the same places, each drawing as the other's) and the same no-line flag.
        bool DrawsAlike(const EndsState& other) const;

    private:
        friend class FOLineShapeCore;
        CFOBaseEndObject* m_pStart = nullptr;
        CFOBaseEndObject* m_pEnd = nullptr;
        bool m_bNoLine = false;
        uint64_t m_nStamp = 0;
    };
    // The line ends, the no-line flag and the ends stamp as they are now.
    EndsState GetEndsState() const;
    // The line takes copies of the state's ends (its kinds 1052 and 1053 stay), its no-line flag and its stamp: the
    // line draws its ends as it did when the state was taken.
    void SetEndsState(const EndsState& state);
    // A number that changes whenever the line ends are made, replaced, read or restyled so that they draw otherwise
    // (a rebuild that leaves them drawing as they did keeps it), and comes back with a state taken back: while it
    // stays, the line draws the ends it drew.
    uint64_t GetEndsStamp() const { return m_nEndsStamp; }

    // The draw shape's margin, or more where a line end reaches farther from its end point (a circle about the end
    // point lies outside the points' bounds).
    int GetExtraMargin() const override;

    void DrawTrackOutline(platform::DeviceContext* pDC) override;
    void PrepareShadowDC(platform::DeviceContext* pDC) override;
    void DrawShadow(platform::DeviceContext* pDC) override;
    void DrawBodyAlt(platform::DeviceContext* pDC) override;
    void DrawBody(platform::DeviceContext* pDC) override;

    // ---- Line ends and right angles ----
    // The shape takes the line end (one reference); the one held before is let go, unless it is the same object.
    // Null removes the end and sets its kind to 0.
    virtual void SetStartEndObject(CFOBaseEndObject* pObject);
    virtual CFOBaseEndObject* GetStartEndObject() const;
    virtual void SetEndEndObject(CFOBaseEndObject* pObject);
    virtual CFOBaseEndObject* GetEndEndObject() const;
    // When there is an end object: it is let go and its kind becomes 0; otherwise nothing changes.
    virtual void DeleteEndEndObject();
    virtual void DeleteStartEndObject();
    virtual bool IsRightAngle() const;
    // Stores the flag; the points are not changed.
    virtual void SetRightAngle(bool bRightAngle);
    // Every point shares its x or its y with the point before it (true for no point or one point).
    virtual bool IsAxisParallel() const;
    // Replaces the points by the right-angle route from the first to the last point (at most four points).
    virtual void RouteRightAngle();
    // A point of the rectangle by handle number (0 top-left, clockwise to 7 left-middle; 8 and any other value the
    // centre, halves truncated); written to the out point and returned.
    virtual platform::Point GetRectHandlePoint(platform::Point& ptOut, const platform::Rect& rect, int nHandle) const;

protected:
    // The draw shape's construction, then the settings every line shape makes (kit type, fill, flags, default
    // style).
    explicit FOLineShapeCore(int nShapeType);
    // The draw shape's copy of the source (view and flags included), the free-transform flag set, then CopyLine.
    FOLineShapeCore(const FOLineShapeCore& source, int);
    // The line part of a copy: the right-angle flag, and line ends made anew from the source's kinds. Where the
    // source holds a line end of its own, the new end takes over its values (size, pen, colours), so that a copy
    // looks like its source at once.
    void CopyLine(const FOLineShapeCore& source);

    // The record's fields after the line's own (none here), on storing and as the last part of a read. A read takes
    // its fields over only when all of them were read and accepted, and may not depend on the rest of the record
    // (which is taken over after it).
    virtual void SerializeExtra(platform::Archive& ar);

    // A polyline through the points, each present line end placed on the first two or last two of them and drawn
    // with the context's pen and brush (bOwnStyle false) or with its own (true).
    // pOutline, when given, keeps the polyline's stroked outline between draws.
    void DrawLineFigure(platform::DeviceContext* pDC, const platform::Point* points, int nCount, bool bOwnStyle,
                        platform::StrokeOutline* pOutline = nullptr);

    // The outlines of the present line ends, placed on the first two and last two of the points, added to the area.
    void AppendEndsToArea(CFOArea& area, const platform::Point* points, int nCount);

    // A new line end of the kind, sized and coloured by the style record (UpdateCursorAndEnds, step for one end).
    void StyleEnd(CFOBaseEndObject* pEnd, int nWidthProp, int nLengthProp);

    // The point move of MovePoint and TrackMovePoint in display coordinates: pts holds the transformed originals;
    // the point and the neighbours the rules move are moved in place. Returns which of them the rules touched:
    // MovedPrev, MovedNext (the point itself always is).
    static constexpr unsigned MovedPrev = 1;
    static constexpr unsigned MovedNext = 2;
    unsigned MovePointIn(PointArray& pts, int nIndex, int dx, int dy) const;

    // A new ends stamp (GetEndsStamp).
    void NoteEndsChanged();
    // The stamp of the state taken before a rebuild again when the ends still draw as in that state.
    void KeepStampWhenAlike(const EndsState& before);
    // The present ends restyled in place (RestyleEnds without the copies, for ends just made).
    void StyleEnds();

    CFOBaseEndObject* m_pStartEnd = nullptr; // one reference held
    CFOBaseEndObject* m_pEndEnd = nullptr;   // one reference held
    int32_t m_bRightAngle = 0;
    uint64_t m_nEndsStamp = 0;
    // The body's stroke, kept when the line is long enough for stroking to matter (a pen stroke); it checks the
    // points and the pen itself on every draw.
    platform::StrokeOutline m_bodyOutline;
};
