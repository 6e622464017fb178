// The tracking actors of the drawing view: while a move, resize, point or anchor drag is in progress the dragged
// shapes keep their geometry; each one works on its tracking copy (CFODrawShape's tracking points), and an actor per
// shape draws the outline of that copy with NOTXOR, so that drawing it a second time removes it again.
//
// The manager remembers in its drawn list exactly the actors whose outlines are on the screen now. Every step erases
// them (EraseActors draws them once more and empties the list), restarts the concerned copies from the real geometry,
// applies the whole drag so far and draws again. A step without displacement draws nothing.
//
// Ownership: each actor holds one reference on its shape. The drawn list points into the actor array; replacing or
// resetting the actors always empties it, so it never outlives them. User-interface thread only.
#pragma once

#include "annotation/shapes/CFOCompList.h"
#include "platform/DeviceContext.h"
#include "platform/GdiObjects.h"
#include "platform/Geometry.h"

#include <memory>
#include <vector>

class CFODrawShape;

class CFOShapeActor {
public:
    CFOShapeActor();
    CFOShapeActor(const CFOShapeActor&) = delete;
    CFOShapeActor& operator=(const CFOShapeActor&) = delete;
    // Releases the shape.
    virtual ~CFOShapeActor();

    // Nothing when it is the actor's shape already; otherwise the old one is released and the new one referenced.
    void SetShape(CFODrawShape* pShape);
    CFODrawShape* GetShape() const { return m_pShape; }

    // The dotted NOTXOR outline of the shape's tracking copy; nothing without a shape.
    virtual void DrawTracking(platform::DeviceContext* pDC);
    // The frame of the tracking copy, drawn only for the frame-only shape kinds (none exist in this system).
    virtual void DrawFrame(platform::DeviceContext* pDC);

private:
    CFODrawShape* m_pShape = nullptr; // one reference
    platform::Pen m_pen;              // solid, one pixel, black
};

class CFOShapeActorManager {
public:
    CFOShapeActorManager() = default;
    CFOShapeActorManager(const CFOShapeActorManager&) = delete;
    CFOShapeActorManager& operator=(const CFOShapeActorManager&) = delete;
    virtual ~CFOShapeActorManager() = default;

    // One actor per shape of the list (null entries leave their actor empty); the bounds become the union of the
    // shapes' normalised bounds. The outlines drawn by the old actors are forgotten with them: the caller erases them
    // first when they are still on the screen.
    virtual void SetShapes(const CFOCompList* pList);
    // The handle point of the bounds chosen by the anchor number.
    virtual platform::Point GetAnchorPoint() const;
    // Forgets the drawn outlines (nothing is drawn) and drops the actors.
    virtual void Reset();

    // The steps. dc is prepared with the view's mapping; offsets are logical and count from the start of the drag.
    // Nothing at all for (0, 0).
    virtual void MoveTracking(platform::DeviceContext* pDC, int dx, int dy);
    // Each shape scales about the anchor point of its own bounds; nothing at all for (1.0, 1.0).
    virtual void ScaleTracking(platform::DeviceContext* pDC, int ox, int oy, double sx, double sy, int nAnchor);
    // Only the first actor; nothing without actors.
    virtual void MovePointTracking(platform::DeviceContext* pDC, int nIndex, int dx, int dy);
    // Control anchor 1-5 of the first actor's shape (anchor 4 tracks the shape's handle 5 and anchor 5 its handle 4);
    // nothing without actors or for another anchor number.
    virtual void MoveAnchorTracking(platform::DeviceContext* pDC, int nAnchor, int dx, int dy);

    // Draws the actors of the drawn list (DrawActors: outlines; DrawActorFrames: frames).
    virtual void DrawActors(platform::DeviceContext* pDC);
    virtual void DrawActorFrames(platform::DeviceContext* pDC);
    // The same drawing once more, which removes it, then the drawn list is emptied.
    virtual void EraseActors(platform::DeviceContext* pDC);
    virtual void EraseActorFrames(platform::DeviceContext* pDC);

    // Every shape rebuilds its hit areas and restarts its tracking copy.
    void RestartTracking();
    // The normalised union of the tracking copies' bounds; empty without actors.
    platform::Rect GetTrackingBounds() const;
    // (left, top), (mx, top), (right, top), (right, my), (right, bottom), (mx, bottom), (left, bottom), (left, my)
    // for 0-7, the centre for any other number; mx, my are the halves rounded toward zero.
    static platform::Point GetHandlePoint(const platform::Rect& r, int n);

    int GetActorCount() const { return static_cast<int>(m_actors.size()); }
    CFOShapeActor* GetActor(int n) const { return m_actors[static_cast<size_t>(n)].get(); }
    int GetDrawnCount() const { return static_cast<int>(m_drawn.size()); }
    const platform::Rect& GetBounds() const { return m_bounds; }
    int GetAnchor() const { return m_anchor; }
    void SetAnchor(int nAnchor) { m_anchor = nAnchor; }

private:
    // The first actor with a shape, restarted; null when there is none.
    CFODrawShape* RestartFirst();

    std::vector<std::unique_ptr<CFOShapeActor>> m_actors;
    platform::Rect m_bounds;
    int m_anchor = 0;
    std::vector<CFOShapeActor*> m_drawn; // the actors whose outlines are on the screen
};
