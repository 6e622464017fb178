/*
 * Tracking outlines for a drag. Each actor holds one counted reference on a shape and draws that
 * shape's tracking outline or its frame. The manager makes one actor per list entry, keeps the
 * union of their bounds, and applies moves, scales, point moves and anchor moves to the tracking
 * state of the shapes. Every actor that drew is recorded in m_drawn, and erasing draws the
 * recorded ones again and forgets them. That undoes an XOR-style drawing such as the frame's, so
 * each tracking call must be preceded by an erase, as the view's TrackMove and TrackResize do.
 */
#include "annotation/canvas/CFOShapeActorManager.h"

#include "annotation/canvas/CFODrawView.h"

#include "annotation/shapes/CFODrawShape.h"
#include "annotation/shapes/FOGeometry.h"
#include "annotation/shapes/FOPropertyIds.h"

using platform::DeviceContext;
using platform::Point;
using platform::Rect;

// ---- CFOShapeActor ----

CFOShapeActor::CFOShapeActor() : m_pen(platform::Pen::Create(platform::PS_SOLID, 1, 0)) {}

CFOShapeActor::~CFOShapeActor() {
    if (m_pShape)
        m_pShape->Release();
}

// The early return matters: releasing and then re-adding the same shape could drop its last
// reference in between.
void CFOShapeActor::SetShape(CFODrawShape* pShape) {
    if (pShape == m_pShape)
        return;
    if (m_pShape)
        m_pShape->Release();
    m_pShape = pShape;
    if (m_pShape)
        m_pShape->AddRef();
}

void CFOShapeActor::DrawTracking(DeviceContext* pDC) {
    if (!m_pShape || !pDC)
        return;
    Rect bounds = m_pShape->GetBoundRect();
    bounds.NormalizeRect();
    m_pShape->SetRefRect(bounds);
    m_pShape->DrawTracking(pDC);
}

void CFOShapeActor::DrawFrame(DeviceContext* pDC) {
    if (!m_pShape || !pDC)
        return;
    const int saved = pDC->SaveDC();
    pDC->SelectPen(m_pen);
    pDC->SelectBrush(platform::Brush::Null());
    pDC->SetROP2(platform::R2_NOTXORPEN);
    pDC->SetBkMode(platform::TRANSPARENT);
    // A frame is drawn around the tracked bounds, not the shape's resting bounds.
    m_pShape->SetRefRect(m_pShape->GetTrackBoundRect());
    // Only the frame-only shape kinds (0, 100, 101, 102) have a frame; none of them exists in this system.
    switch (CFODrawView::GetShapeStyle(m_pShape, FOProp::ShapeType)) {
    case 0:
    case 100:
    case 101:
    case 102:
        pDC->Rectangle(m_pShape->GetTrackBoundRect());
        break;
    default:
        break;
    }
    pDC->RestoreDC(saved);
}

// ---- CFOShapeActorManager ----

void CFOShapeActorManager::SetShapes(const CFOCompList* pList) {
    m_bounds = Rect();
    // The old actors go, and with them the memory of their outlines.
    m_drawn.clear();
    m_actors.clear();
    if (!pList)
        return;
    // One actor per entry, null entries included, so trailing actors may hold no shape; every loop
    // below checks GetShape.
    m_actors.reserve(static_cast<size_t>(pList->GetCount()));
    for (int i = 0; i < pList->GetCount(); ++i)
        m_actors.push_back(std::make_unique<CFOShapeActor>());
    bool first = true;
    size_t next = 0;
    for (CFOCompList::POSITION pos = pList->GetHeadPosition(); pos;) {
        auto* shape = static_cast<CFODrawShape*>(pList->GetNext(pos));
        if (!shape)
            continue;
        m_actors[next++]->SetShape(shape);
        Rect r = shape->GetBoundRect();
        r.NormalizeRect();
        // The bounds are the union of normalized shape bounds; an empty list leaves an empty Rect.
        m_bounds = first ? r : FOUnionRect(m_bounds, r);
        first = false;
    }
}

Point CFOShapeActorManager::GetAnchorPoint() const {
    return GetHandlePoint(m_bounds, m_anchor);
}

void CFOShapeActorManager::Reset() {
    m_drawn.clear();
    m_actors.clear();
}

void CFOShapeActorManager::MoveTracking(DeviceContext* pDC, int dx, int dy) {
    // A zero offset neither draws nor records, so a later erase has nothing of this call to undo.
    if (dx == 0 && dy == 0)
        return;
    for (const auto& actor : m_actors) {
        if (CFODrawShape* shape = actor->GetShape()) {
            // The offset is the whole offset since the press (TrackMove passes it so), so tracking
            // begins anew before it is applied.
            shape->BeginTracking();
            shape->TrackOffset(dx, dy, 0, 0);
        }
        // Each call appends every actor again; without an erase in between, m_drawn would hold
        // duplicates.
        m_drawn.push_back(actor.get());
    }
    DrawActors(pDC);
}

void CFOShapeActorManager::ScaleTracking(DeviceContext* pDC, int ox, int oy, double sx, double sy, int nAnchor) {
    if (sx == 1.0 && sy == 1.0)
        return;
    for (const auto& actor : m_actors) {
        if (CFODrawShape* shape = actor->GetShape()) {
            shape->UpdateArea();
            shape->BeginTracking();
            // TrackResize passes 0, 0, so no shift takes place there.
            shape->TrackOffset(-ox, -oy, 0, 0);
            Rect bounds = shape->GetBoundRect();
            bounds.NormalizeRect();
            // Each shape scales about its own handle point. For example, bounds (0,0)-(100,50)
            // with nAnchor 4 give (100,50); nAnchor 8 (the Ctrl resize) gives the centre (50,25).
            const Point fixed = GetHandlePoint(bounds, nAnchor);
            shape->ScaleTracking(sx, sy, fixed.x, fixed.y);
        }
        m_drawn.push_back(actor.get());
    }
    DrawActors(pDC);
}

CFODrawShape* CFOShapeActorManager::RestartFirst() {
    // Point and anchor drags act on the first actor only; there is none when the list was empty or
    // its first entry was null.
    if (m_actors.empty() || !m_actors.front()->GetShape())
        return nullptr;
    CFODrawShape* shape = m_actors.front()->GetShape();
    shape->BeginTracking();
    return shape;
}

void CFOShapeActorManager::MovePointTracking(DeviceContext* pDC, int nIndex, int dx, int dy) {
    CFODrawShape* shape = RestartFirst();
    if (!shape)
        return;
    shape->TrackMovePoint(nIndex, dx, dy);
    m_drawn.push_back(m_actors.front().get());
    DrawActors(pDC);
}

void CFOShapeActorManager::MoveAnchorTracking(DeviceContext* pDC, int nAnchor, int dx, int dy) {
    if (nAnchor < 1 || nAnchor > 5)
        return;
    CFODrawShape* shape = RestartFirst();
    if (!shape)
        return;
    switch (nAnchor) {
    case 1:
        shape->TrackHandle1(dx, dy);
        break;
    case 2:
        shape->TrackHandle2(dx, dy);
        break;
    case 3:
        shape->TrackHandle3(dx, dy);
        break;
    case 4: // the anchors 4 and 5 are crossed in the shapes
        shape->TrackHandle5(dx, dy);
        break;
    // Only anchor 5 gets here, because of the range check above.
    default:
        shape->TrackHandle4(dx, dy);
        break;
    }
    m_drawn.push_back(m_actors.front().get());
    DrawActors(pDC);
}

void CFOShapeActorManager::DrawActors(DeviceContext* pDC) {
    for (CFOShapeActor* actor : m_drawn)
        actor->DrawTracking(pDC);
}

void CFOShapeActorManager::DrawActorFrames(DeviceContext* pDC) {
    for (CFOShapeActor* actor : m_drawn)
        actor->DrawFrame(pDC);
}

void CFOShapeActorManager::EraseActors(DeviceContext* pDC) {
    DrawActors(pDC);
    m_drawn.clear();
}

void CFOShapeActorManager::EraseActorFrames(DeviceContext* pDC) {
    DrawActorFrames(pDC);
    m_drawn.clear();
}

// Refreshes each shape's area and restarts its tracking without drawing or recording anything.
void CFOShapeActorManager::RestartTracking() {
    for (const auto& actor : m_actors) {
        if (CFODrawShape* shape = actor->GetShape()) {
            shape->UpdateArea();
            shape->BeginTracking();
        }
    }
}

Rect CFOShapeActorManager::GetTrackingBounds() const {
    // No shapes yield an empty Rect.
    Rect all;
    bool first = true;
    for (const auto& actor : m_actors) {
        if (const CFODrawShape* shape = actor->GetShape()) {
            Rect r = shape->GetTrackBoundRect();
            r.NormalizeRect();
            all = first ? r : FOUnionRect(all, r);
            first = false;
        }
    }
    all.NormalizeRect();
    return all;
}

Point CFOShapeActorManager::GetHandlePoint(const Rect& r, int n) {
    // Integer midpoints truncate toward zero: left 0 and right 5 give 2, while left -5 and right 0
    // give -2.
    const int mx = (r.left + r.right) / 2;
    const int my = (r.top + r.bottom) / 2;
    // Handles run clockwise from the top-left (0) through the top middle, top-right, right middle,
    // and so on to the left middle (7), matching the side tables in ResizeScaleAt; any other index
    // is the centre.
    switch (n) {
    case 0:
        return Point(r.left, r.top);
    case 1:
        return Point(mx, r.top);
    case 2:
        return Point(r.right, r.top);
    case 3:
        return Point(r.right, my);
    case 4:
        return Point(r.right, r.bottom);
    case 5:
        return Point(mx, r.bottom);
    case 6:
        return Point(r.left, r.bottom);
    case 7:
        return Point(r.left, my);
    default:
        return Point(mx, my);
    }
}
