// The model's hit-testing and drawing.
//
// Hit-tests first narrow the shapes by their bounding rectangles into a temporary list (each held by one reference
// while the test runs) and then test the exact hit area, top-most shape first. Drawing tests every shape's bounds
// grown by its extra margin against the clip rectangle, so a partial repaint draws only the shapes that meet it.
//
// Groups: the shape search answers, for a hit group, its top-most member under the point unless that member is
// locked, so that a click reaches the member; the top-level search answers the group itself.
#include "annotation/model/CFOBackShape.h"
#include "annotation/model/CFODataModel.h"
#include "annotation/model/CFOFormProperties.h"
#include "annotation/shapes/CFOArea.h"
#include "annotation/shapes/CFODrawPortsShape.h"
#include "annotation/shapes/CFOGroupShape.h"
#include "annotation/shapes/CFOPortShape.h"
#include "annotation/shapes/CFOStaticShape.h"
#include "annotation/shapes/FOGeometry.h"
#include "annotation/shapes/FOGlobalData.h"
#include "annotation/shapes/FOPropertyIds.h"
#include "annotation/shapes/FO_VALUE.h"
#include "platform/DeviceContext.h"

#include <QImage>

#include <algorithm>
#include <limits>

using platform::DeviceContext;
using platform::Point;
using platform::Rect;

namespace {

// Twice the hit slack of 3: the bounds of a candidate are grown by this much before the probe test.
constexpr int kCandidateMargin = 6;
// Half the side of the probe square around the point.
constexpr int kProbeHalf = 4;
constexpr int kHitTolerance = 8;
constexpr int kNearMargin = 10;
constexpr int kSnapMargin = 8;
// FindPortNear's radius is bounded so that the grown rectangles stay far inside the int range.
constexpr int kMaxPortRadius = 1 << 20;
// The largest picture RenderToBitmap makes (pixels).
constexpr int64_t kMaxRenderPixels = int64_t(1) << 27;

constexpr platform::COLORREF kTabBack = 0x800000;
constexpr platform::COLORREF kTabText = 0xFFFFFF;

bool ShapeFlag(const CFODrawShape* pShape, int nPropId) {
    FO_VALUE value;
    return pShape->GetPropValue(value, nPropId) && value.m_bValue != 0;
}

bool IsVisible(const CFODrawShape* pShape) {
    return ShapeFlag(pShape, FOProp::Visible);
}

bool IsSelectable(const CFODrawShape* pShape) {
    return IsVisible(pShape) && !ShapeFlag(pShape, FOProp::ProtectSelect);
}

bool Overlap(const Rect& a, const Rect& b) {
    return FORectsOverlap(a.left, a.top, a.right, a.bottom, b.left, b.top, b.right, b.bottom);
}

Rect Grown(Rect r, int n) {
    r.InflateRect(n, n);
    return r;
}

// The shape's reference rectangle becomes its bounds; the bounds grown by its extra margin, which drawing tests
// against the clip.
Rect DrawBounds(CFODrawShape* pShape) {
    Rect r = pShape->GetBoundRect();
    pShape->SetRefRect(r);
    r.NormalizeRect();
    r.InflateRect(pShape->GetExtraMargin(), pShape->GetExtraMargin());
    return r;
}

bool SkippedOnPrinter(const DeviceContext* pDC, const CFODrawShape* pShape) {
    return pDC->IsPrinting() && ShapeFlag(pShape, FOProp::ProtectPrint);
}

// Appends (one reference each) the shapes whose bounds grown by the margin meet the probe square around the point.
void CollectCandidates(const CFODataModel::ShapeList& shapes, int x, int y, int nMargin, CFODataModel::ShapeList& out) {
    const Rect probe(x - kProbeHalf, y - kProbeHalf, x + kProbeHalf, y + kProbeHalf);
    auto pos = shapes.GetHeadPosition();
    while (pos) {
        CFODrawShape* pShape = shapes.GetNext(pos);
        if (Overlap(Grown(pShape->GetBoundRect(), nMargin), probe))
            out.AddTail(pShape);
    }
}

// Whether the shape's hit area is hit within the tolerance; a text shape is always tested with its first area.
bool AreaHit(CFODrawShape* pShape, int x, int y, int nArea) {
    const int nWhich = dynamic_cast<CFOStaticShape*>(pShape) ? 0 : nArea;
    return pShape->HitTestArea(nWhich, x, y, kHitTolerance);
}

// The group's top-most visible member whose area is hit at the point; null when none.
CFODrawShape* MemberAt(const CFOGroupShape& group, int x, int y, int nArea) {
    const CFOCompList& members = group.GetMembers();
    for (CFOCompList::POSITION pos = members.GetTailPosition(); pos;) {
        auto* pMember = static_cast<CFODrawShape*>(members.GetPrev(pos));
        if (IsVisible(pMember) && AreaHit(pMember, x, y, nArea))
            return pMember;
    }
    return nullptr;
}

// The top-most visible, selectable shape hit at the point; with bIntoGroups a hit group answers its member at the
// point when that member is not locked. The answer is held by the model's list (or its group) after the candidates go.
CFODrawShape* FindSelectableAt(const CFODataModel::ShapeList& shapes, int x, int y, int nArea, bool bIntoGroups) {
    CFODataModel::ShapeList candidates;
    CollectCandidates(shapes, x, y, kCandidateMargin, candidates);
    auto pos = candidates.GetTailPosition();
    while (pos) {
        CFODrawShape* pShape = candidates.GetPrev(pos);
        if (!IsSelectable(pShape) || !AreaHit(pShape, x, y, nArea))
            continue;
        if (auto* pGroup = bIntoGroups ? dynamic_cast<CFOGroupShape*>(pShape) : nullptr) {
            CFODrawShape* pMember = MemberAt(*pGroup, x, y, nArea);
            if (pMember && !ShapeFlag(pMember, FOProp::Locked))
                return pMember;
        }
        return pShape;
    }
    return nullptr;
}

} // namespace

// ---- Hit-testing ----

CFODrawShape* CFODataModel::FindShapeAt(int x, int y, int nArea) {
    return FindSelectableAt(m_shapes, x, y, nArea, true);
}

CFODrawShape* CFODataModel::FindShapeAtTopLevel(int x, int y) {
    return FindSelectableAt(m_shapes, x, y, 0, false);
}

CFODrawShape* CFODataModel::FindGroupMemberAt(CFOGroupShape* pGroup, int x, int y) {
    return pGroup ? MemberAt(*pGroup, x, y, 0) : nullptr;
}

CFODrawShape* CFODataModel::FindPlainShapeAt(int x, int y) {
    ShapeList candidates;
    CollectCandidates(m_shapes, x, y, kCandidateMargin, candidates);
    auto pos = candidates.GetTailPosition();
    while (pos) {
        CFODrawShape* pShape = candidates.GetPrev(pos);
        if (IsVisible(pShape) && pShape->HitTestArea(0, x, y, kHitTolerance))
            return pShape;
    }
    return nullptr;
}

CFOPortShape* CFODataModel::FindPortAt(const Point& point) {
    ShapeList candidates;
    CollectCandidates(m_shapes, point.x, point.y, kCandidateMargin, candidates);
    auto pos = candidates.GetTailPosition();
    while (pos) {
        CFODrawShape* pShape = candidates.GetPrev(pos);
        if (!IsSelectable(pShape))
            continue;
        if (auto* pPorts = dynamic_cast<CFODrawPortsShape*>(pShape)) {
            if (CFOPortShape* pPort = pPorts->FindPortAt(point))
                return pPort;
        }
    }
    return nullptr;
}

CFODrawShape* CFODataModel::FindShapeNear(int x, int y) {
    auto pos = m_shapes.GetTailPosition();
    while (pos) {
        CFODrawShape* pShape = m_shapes.GetPrev(pos);
        if (IsSelectable(pShape) && Grown(pShape->GetPointsBoundRect(), kNearMargin).PtInRect(Point(x, y)))
            return pShape;
    }
    return nullptr;
}

CFOPortShape* CFODataModel::FindPortNear(int x, int y, int nRadius) {
    nRadius = std::clamp(nRadius, 0, kMaxPortRadius);
    ShapeList candidates;
    CollectCandidates(m_shapes, x, y, kCandidateMargin + nRadius + 2, candidates);
    const Rect window(x - nRadius, y - nRadius, x + nRadius, y + nRadius);
    CFOPortShape* pBest = nullptr;
    int nBest = std::numeric_limits<int>::max();
    auto pos = candidates.GetHeadPosition();
    while (pos) {
        auto* pPorts = dynamic_cast<CFODrawPortsShape*>(candidates.GetNext(pos));
        if (!pPorts)
            continue;
        const CFOCompList& ports = pPorts->GetPortList();
        auto portPos = ports.GetHeadPosition();
        while (portPos) {
            auto* pPort = static_cast<CFOPortShape*>(ports.GetNext(portPos));
            const Point at = pPort->GetLinkPoint();
            if (!window.PtInRect(at))
                continue;
            const int nDistance = FORound(FODistance(x, y, at.x, at.y));
            if (nDistance <= nBest) { // on equal distances the later port wins
                nBest = nDistance;
                pBest = pPort;
            }
        }
    }
    return pBest;
}

bool CFODataModel::SnapToShapePoint(const CFOCompList* pExcluded, Point& ptSnapped, const Point& point, bool bAll) {
    ShapeList kept;
    auto pos = m_shapes.GetTailPosition();
    while (pos) {
        CFODrawShape* pShape = m_shapes.GetPrev(pos);
        if (!IsVisible(pShape))
            continue;
        if (!bAll && pExcluded && pExcluded->Find(pShape))
            continue;
        if (Grown(pShape->GetBoundRect(), kSnapMargin).PtInRect(point))
            kept.AddTail(pShape); // top first
    }
    pos = kept.GetHeadPosition();
    while (pos) {
        if (kept.GetNext(pos)->FindNearPoint(ptSnapped, point))
            return true;
    }
    return false;
}

bool CFODataModel::HasShapeCornerInRect(const Rect& rect) const {
    auto pos = m_shapes.GetHeadPosition();
    while (pos) {
        const Rect bounds = m_shapes.GetNext(pos)->GetBoundRect();
        if (rect.PtInRect(bounds.TopLeft()) || rect.PtInRect(bounds.BottomRight()))
            return true;
    }
    return false;
}

Rect CFODataModel::NormalizeRect(const Rect& rect) const {
    Rect r = rect;
    r.NormalizeRect();
    return r;
}

// ---- Pictures ----

bool CFODataModel::RenderToBitmap(QImage& bitmap) {
    const int w = m_rcForm.Width();
    const int h = m_rcForm.Height();
    bitmap = QImage();
    if (w < 1 || h < 1 || int64_t(w) * h > kMaxRenderPixels)
        return false;
    QImage image(w, h, QImage::Format_RGB32);
    if (image.isNull())
        return false;
    image.fill(Qt::white);
    {
        DeviceContext dc(&image);
        if (!dc.IsValid())
            return false;
        DrawBackground(&dc, Rect(0, 0, w, h));
        DrawAll(&dc);
    }
    bitmap = std::move(image);
    return true;
}

void CFODataModel::DrawPictureInRect(DeviceContext* pDC, const Rect& rect, const QImage* pBitmap,
                                     platform::COLORREF crBack) {
    if (!pDC)
        return;
    pDC->FillSolidRect(rect, crBack);
    if (!pBitmap || pBitmap->isNull())
        return;
    const int64_t bw = pBitmap->width();
    const int64_t bh = pBitmap->height();
    const int64_t rw = rect.Width();
    const int64_t rh = rect.Height();
    if (rw < 1 || rh < 1)
        return;
    if (bw < rw && bh < rh) {
        pDC->StretchBlt(static_cast<int>(rect.left + (rw - bw) / 2), static_cast<int>(rect.top + (rh - bh) / 2),
                        static_cast<int>(bw), static_cast<int>(bh), *pBitmap, 0, 0, static_cast<int>(bw),
                        static_cast<int>(bh), platform::SRCCOPY);
        return;
    }
    // Fitted keeping the aspect ratio; the other side computed in floating point, then truncated.
    int64_t w = rw;
    int64_t h = rh;
    if (bw - rw >= bh - rh)
        h = static_cast<int64_t>(double(bh) / double(bw) * double(rw));
    else
        w = static_cast<int64_t>(double(bw) / double(bh) * double(rh));
    if (w < 1 || h < 1)
        return;
    pDC->StretchBlt(static_cast<int>(rect.left + (rw - w) / 2), static_cast<int>(rect.top + (rh - h) / 2),
                    static_cast<int>(w), static_cast<int>(h), *pBitmap, 0, 0, static_cast<int>(bw),
                    static_cast<int>(bh), platform::SRCCOPY);
}

// ---- Drawing ----

void CFODataModel::Draw(DeviceContext* pDC, const Rect& rcClip) {
    if (!pDC || m_shapes.IsEmpty())
        return;
    // A shape in the list draws for this model at the latest from here on.
    auto pos = m_shapes.GetHeadPosition();
    while (pos) {
        CFODrawShape* pShape = m_shapes.GetNext(pos);
        if (pShape->GetModel() != this)
            pShape->SetModel(this);
    }
    DrawShapes(pDC, rcClip);
}

void CFODataModel::DrawShapes(DeviceContext* pDC, const Rect& rcClip) {
    if (!pDC)
        return;
    auto pos = m_shapes.GetHeadPosition();
    while (pos) {
        CFODrawShape* pShape = m_shapes.GetNext(pos);
        if (Overlap(DrawBounds(pShape), rcClip) && !SkippedOnPrinter(pDC, pShape)) {
            PrepareShapeDraw(pShape);
            pShape->OnDraw(pDC);
        }
    }
}

void CFODataModel::DrawAll(DeviceContext* pDC) {
    if (!pDC)
        return;
    auto pos = m_shapes.GetHeadPosition();
    while (pos) {
        CFODrawShape* pShape = m_shapes.GetNext(pos);
        pShape->SetRefRect(pShape->GetBoundRect());
        PrepareShapeDraw(pShape);
        pShape->OnDraw(pDC);
    }
}

void CFODataModel::PrepareShapeDraw(CFODrawShape* pShape) {
    if (!pShape)
        return;
    const CFOFormProperties* pProps = GetFormProperties();
    const bool bDesign = pProps && pProps->IsDesignMode();
    pShape->SetDrawState(bDesign && IsTabOrderMarks() ? 1 : 0);
}

void CFODataModel::DrawTabOrders(DeviceContext* pDC, const Rect& rcClip) {
    if (!pDC)
        return;
    const platform::Font oldFont = pDC->SelectFont(FOGlobalData::GetInstance().m_fontBold);
    const int oldMode = pDC->SetBkMode(platform::TRANSPARENT);
    const platform::COLORREF oldBack = pDC->SetBkColor(kTabBack);
    const platform::COLORREF oldText = pDC->SetTextColor(kTabText);
    auto pos = m_shapes.GetHeadPosition();
    while (pos) {
        CFODrawShape* pShape = m_shapes.GetNext(pos);
        const Rect r = DrawBounds(pShape);
        if (!SkippedOnPrinter(pDC, pShape) && Overlap(r, rcClip))
            pShape->DrawTabOrder(pDC);
    }
    pDC->SelectFont(oldFont);
    pDC->SetBkColor(oldBack);
    pDC->SetTextColor(oldText);
    pDC->SetBkMode(oldMode);
}

void CFODataModel::DrawBackground(DeviceContext* pDC, const Rect& rect) {
    CFOBackShape* pBack = GetBackShape();
    pBack->SetModel(this);
    pBack->Draw(pDC, rect);
}
