/*
 * Paints the page background of the canvas: shadow, fill, the window-like frame of form mode with
 * its caption bar and buttons, the design-mode form frame, margin lines and grid. Draw brackets
 * one DrawBackground between PrepareDC and EndDraw. PrepareDC saves the context and selects the
 * form's font, brush, colours and pen; EndDraw restores the context and releases the font if it
 * was selected. Every part reads its settings from the model's form properties and draws nothing
 * when there is no model or no properties.
 */
#include "annotation/model/CFOBackShape.h"

#include "annotation/model/CFODataModel.h"
#include "annotation/model/CFOFormProperties.h"
#include "annotation/model/FOModelPropertyIds.h"
#include "annotation/shapes/FOFillPainters.h"
#include "annotation/shapes/FOGeometry.h"
#include "annotation/shapes/FOGlobalData.h"
#include "platform/DeviceContext.h"

#include <QPainter>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <vector>

ORV_IMPLEMENT_SERIAL(CFOBackShape, nullptr, CFOBackShape::Schema)

using platform::COLORREF;
using platform::DeviceContext;
using platform::Point;
using platform::Rect;

namespace {

constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr int kCaptionHeight = 19; // the caption bar: canvas top + 1 to canvas top + 19
constexpr int kIconSize = 16;

// The page-caption icon: a small sheet of paper with a folded corner and a few lines of text.
QImage MakeCaptionIcon() {
    // An RGB32 image with no alpha; the grey fill is the background around the sheet.
    QImage icon(kIconSize, kIconSize, QImage::Format_RGB32);
    icon.fill(QColor(192, 192, 192));
    QPainter p(&icon);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygon({QPoint(2, 1), QPoint(10, 1), QPoint(13, 4), QPoint(13, 14), QPoint(2, 14)}));
    p.setPen(QColor(0, 0, 128));
    // Three text lines, at y = 5, 8 and 11.
    for (int y = 5; y <= 11; y += 3)
        p.drawLine(4, y, 11, y);
    return icon;
}

// Every device point of the list painted as one pixel in the colour (the context's mapping set aside meanwhile).
void SetDevicePixels(DeviceContext* pDC, const std::vector<Point>& devicePoints, COLORREF cr) {
    if (devicePoints.empty())
        return;
    // The state is saved and restored around the change, so the caller's mapping comes back
    // unchanged; MM_TEXT with zero origins makes one logical unit one device pixel.
    const int saved = pDC->SaveDC();
    pDC->SetMapMode(platform::MM_TEXT);
    pDC->SetWindowOrg(0, 0);
    pDC->SetViewportOrg(0, 0);
    const platform::Brush brush = platform::Brush::Solid(cr);
    for (const Point& p : devicePoints)
        pDC->FillRect(Rect(p.x, p.y, p.x + 1, p.y + 1), brush);
    pDC->RestoreDC(saved);
}

// A length as an int, saturated.
int32_t Clamp32(int64_t v) {
    // For example, 3,000,000,000 becomes INT32_MAX and -3,000,000,000 becomes INT32_MIN.
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

} // namespace

CFOBackShape::CFOBackShape(CFODataModel* pModel)
    : m_pModel(pModel), m_penMargin(platform::Pen::Create(platform::PS_DOT, 0, MarginColor)),
      m_penCaptionLine(platform::Pen::Create(platform::PS_SOLID, 0, FOGlobalData::GetInstance().clr3DFace)),
      m_penShadow(platform::Pen::Create(platform::PS_SOLID, 0, FOGlobalData::GetInstance().clrAppWorkspace)),
      m_icon(MakeCaptionIcon()) {}

CFOBackShape::~CFOBackShape() = default;

void CFOBackShape::Serialize(platform::Archive&) {}

CFOFormProperties* CFOBackShape::FormProperties() const {
    // Null without a model; every drawing method returns early on null.
    return m_pModel ? m_pModel->GetFormProperties() : nullptr;
}

bool CFOBackShape::GetClippedPageRect(const Rect& rcClip, Rect& rcOut) const {
    const Rect canvas = m_pModel ? m_pModel->GetFormRect() : Rect();
    rcOut = Rect(std::max(rcClip.left, canvas.left), std::max(rcClip.top, canvas.top),
                 std::min(rcClip.right, canvas.right), std::min(rcClip.bottom, canvas.bottom));
    // True only for positive width and height. For example, a clip of (0,0,50,50) and a canvas of
    // (40,40,200,200) give (40,40,50,50) and true. The rectangle is normalized after the test, so
    // left <= right even when the answer is false.
    const bool overlap = rcOut.right > rcOut.left && rcOut.bottom > rcOut.top;
    rcOut.NormalizeRect();
    return overlap;
}

void CFOBackShape::Draw(DeviceContext* pDC, const Rect& rcClip) {
    if (!pDC)
        return;
    // PrepareDC and EndDraw must pair around the drawing: the first saves the context and the
    // second restores it.
    PrepareDC(pDC);
    DrawBackground(pDC, rcClip);
    EndDraw(pDC);
}

void CFOBackShape::PrepareDC(DeviceContext* pDC) {
    // The saved state lives in the shape, so PrepareDC and EndDraw must not nest on one shape; a
    // second PrepareDC would overwrite the first saved state.
    m_nSavedDC = pDC->SaveDC();
    m_bFontSelected = false;
    CFOFormProperties* pProps = FormProperties();
    if (!pProps)
        return;
    pDC->SetBkMode(platform::OPAQUE);
    // The form's font is selected only when the model uses the canvas font; m_bFontSelected
    // records it, so EndDraw releases it once.
    if (m_pModel->IsCanvasFont()) {
        if (const platform::Font* pFont = pProps->GetFont(pDC)) {
            pDC->SelectFont(*pFont);
            m_bFontSelected = true;
        }
    }
    if (const platform::Brush* pBrush = pProps->GetBrush(pDC))
        pDC->SelectBrush(*pBrush);
    // Pattern brushes paint in these two colours.
    pDC->SetBkColor(pProps->GetBackColor());
    pDC->SetTextColor(pProps->GetPatternColor());
    // The shadow pen is selected only on screen, outside form mode and with the page shadow on;
    // otherwise the null pen draws no outline.
    if (!m_pModel->IsFormMode() && !pDC->IsPrinting() && m_pModel->IsPageShadow())
        pDC->SelectPen(m_penShadow);
    else
        pDC->SelectPen(platform::Pen::Null());
}

void CFOBackShape::EndDraw(DeviceContext* pDC) {
    // Restores only a real saved state; zero means PrepareDC did not run or EndDraw has already
    // restored it.
    if (m_nSavedDC > 0)
        pDC->RestoreDC(m_nSavedDC);
    m_nSavedDC = 0;
    if (m_bFontSelected) {
        if (CFOFormProperties* pProps = FormProperties())
            pProps->ReleaseFont();
    }
    m_bFontSelected = false;
}

void CFOBackShape::DrawCaptionText(DeviceContext* pDC, const QString& text, const Rect& rect, unsigned nFormat) {
    CFOFormProperties* pProps = FormProperties();
    const COLORREF crText = pProps ? pProps->GetFontColor() : kBlack;
    // A transparent background and the form's font colour (black without properties) are set for
    // this text only; both are put back afterwards.
    const int oldMode = pDC->SetBkMode(platform::TRANSPARENT);
    const COLORREF oldColor = pDC->SetTextColor(crText);
    // A copy, because DrawText takes a rectangle it may change.
    Rect rc = rect;
    pDC->DrawText(text, &rc, nFormat);
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldColor);
}

void CFOBackShape::DrawBackground(DeviceContext* pDC, const Rect& rcClip) {
    CFOFormProperties* pProps = FormProperties();
    if (!pDC || !pProps)
        return;
    const Rect canvas = m_pModel->GetFormRect();
    const bool bFormMode = m_pModel->IsFormMode();
    const bool bPrinting = pDC->IsPrinting();

    // 1. The margin rectangle, in 64 bits and kept within the int range: a margin set through the interface may be
    // anything the property accepts.
    const auto inset = [&](int32_t edge, int nPropId, int sign) {
        // The sign moves the right and bottom edges inward. For example, canvas left 0 with a left
        // margin of 50 gives 50; canvas right 800 with a right margin of 50 gives 750.
        const int64_t v = int64_t(edge) + int64_t(sign) * pProps->GetIntProperty(nPropId);
        return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    };
    Rect rcMargin(inset(canvas.left, FOFormProp::MarginLeft, 1), inset(canvas.top, FOFormProp::MarginTop, 1),
                        inset(canvas.right, FOFormProp::MarginRight, -1),
                        inset(canvas.bottom, FOFormProp::MarginBottom, -1));

    // 2. The form-selection frame, in plain device units.
    if (m_pModel->IsFormSelected() && !bPrinting && bFormMode && m_pModel->IsFormFrame()) {
        Rect rcDevice = canvas;
        // The canvas is converted to device units first; then the mapping is reset, so the frame
        // is drawn in pixels around it.
        pDC->LPtoDP(&rcDevice);
        const int saved = pDC->SaveDC();
        pDC->SetMapMode(platform::MM_TEXT);
        pDC->SetWindowOrg(0, 0);
        pDC->SetViewportOrg(0, 0);
        DrawFormFrame(pDC, rcDevice);
        pDC->RestoreDC(saved);
    }

    // 3. Shadow and fill.
    OnDrawBack(pDC, rcClip);

    // 4. The window-like frame of form mode.
    const bool bCaptionBar = pProps->GetIntProperty(FOFormProp::CaptionBar) != 0;
    // With FrameOn the frame is three nested 3D rings, each one unit inside the last. Without it
    // there is a one-unit black frame, which printing shows only when the form frame is on.
    if (bFormMode) {
        const FOGlobalData& gd = FOGlobalData::GetInstance();
        if (pProps->GetIntProperty(FOFormProp::FrameOn)) {
            Rect r = canvas;
            Draw3dRect(pDC, r, gd.clr3DFace, kBlack);
            r.DeflateRect(1, 1);
            Draw3dRect(pDC, r, kWhite, gd.clrBtnDkShadow);
            r.DeflateRect(1, 1);
            Draw3dRect(pDC, r, gd.clr3DFace, gd.clr3DFace);
        } else if (m_pModel->IsFormFrame() || !bPrinting) {
            pDC->FrameRect(canvas, platform::Brush::Solid(kBlack));
        }
        if (bCaptionBar) {
            // The bar sits inside the first ring; for example, a canvas of (0,0,400,300) gives a
            // bar of (1,1,399,19).
            const Rect rcBar(canvas.left + 1, canvas.top + 1, canvas.right - 1, canvas.top + kCaptionHeight);
            pDC->FillSolidRect(rcBar, gd.clrInactiveCaption);
            Rect rcText = rcBar;
            if (pProps->GetIntProperty(FOFormProp::CaptionIcon)) {
                // Centres the icon vertically: a bar 18 units high leaves (18 - 16) / 2 = 1 unit
                // above it.
                const int y = rcBar.top + (rcBar.Height() - kIconSize) / 2;
                pDC->StretchBlt(rcBar.left + 2, y, kIconSize, kIconSize, m_icon, 0, 0, kIconSize, kIconSize,
                                platform::SRCCOPY);
                // The text starts past the icon: 2 units of margin, 16 of icon and 2 more.
                rcText.left += 20;
            }
            DrawCaptionText(pDC, pProps->GetCaption(), rcText,
                            platform::DT_SINGLELINE | platform::DT_VCENTER | platform::DT_NOPREFIX);
            const platform::Pen oldPen = pDC->SelectPen(m_penCaptionLine);
            pDC->MoveTo(rcBar.left, rcBar.bottom);
            pDC->LineTo(rcBar.right, rcBar.bottom);
            pDC->SelectPen(oldPen);
            // The buttons are drawn last, so they sit over any text that reaches the right end of
            // the bar.
            DrawCaptionButtons(pDC, rcBar);
        }
    }

    // 5. Margin lines and grid, on the screen only.
    if (bPrinting)
        return;
    // With a caption bar the top margin moves down by 17, saturating at INT32_MAX.
    if (bFormMode && bCaptionBar)
        rcMargin.top = int32_t(std::min<int64_t>(int64_t(rcMargin.top) + 17, INT32_MAX));
    if (pProps->IsMarginLines())
        DrawMarginLines(pDC, rcMargin, rcClip);
    if (pProps->IsGridShown()) {
        Rect rcGrid = canvas;
        const int sx = pProps->GetGridSpacingX();
        const int sy = pProps->GetGridSpacingY();
        // Only in form mode, and only with spacings of at least 1, is the grid area inset: by sx
        // on both sides, by sy at the bottom, and by the computed top. For example, sy = 10 with a
        // bar gives top = ((21 + 9) / 10) * 10 = 30.
        if (bFormMode && sx >= 1 && sy >= 1) {
            int top = sy;
            if (bCaptionBar) {
                // The smallest multiple of the vertical spacing that clears the caption bar.
                top = static_cast<int>(((21 + int64_t(sy) - 1) / sy) * sy);
            }
            // Negative inflation shrinks the rectangle: a canvas of (0,0,400,300) with sx = sy =
            // 10 and a caption bar gives (10,30,390,290).
            rcGrid.InflateRect(-sx, -top, -sx, -sy);
        }
        // Shown grids are drawn only in design mode.
        if (pProps->IsDesignMode())
            DrawGrid(pDC, rcGrid, rcClip);
    }
}

void CFOBackShape::OnDrawBack(DeviceContext* pDC, const Rect& rcClip) {
    CFOFormProperties* pProps = FormProperties();
    if (!pDC || !pProps)
        return;
    const int t = pProps->GetFillType();
    // Fill types outside 0 to FO_FILL_LAST_GRID draw nothing, not even the shadow.
    if (t > FO_FILL_LAST_GRID || t < 0)
        return;
    const Rect canvas = m_pModel->GetFormRect();
    const bool bPrinting = pDC->IsPrinting();

    // The drop shadow: two black bands 8 units thick along the right and the bottom.
    if (!m_pModel->IsFormMode() && !bPrinting && m_pModel->IsPageShadow()) {
        // Each band starts 2 units inside the edge and reaches 6 past it; for example, a right
        // edge at 800 gives x from 798 to 806.
        pDC->FillSolidRect(Rect(canvas.right - 2, canvas.top + 6, canvas.right + 6, canvas.bottom + 6), kBlack);
        pDC->FillSolidRect(Rect(canvas.left + 6, canvas.bottom - 2, canvas.right + 6, canvas.bottom + 6), kBlack);
    }

    const COLORREF crBack = pProps->GetBackColor();
    const COLORREF crPattern = pProps->GetPatternColor();
    // Gradients and textures go through the fill painters, clipped to the canvas; the index passed
    // is counted from the first fill of its range.
    if (t >= FO_FILL_FIRST_GRADIENT && t <= FO_FILL_LAST_TEXTURE) {
        const int saved = pDC->SaveDC();
        pDC->IntersectClipRect(canvas);
        if (t <= FO_FILL_LAST_GRADIENT)
            FODrawFill(pDC, canvas, crBack, crPattern, t - FO_FILL_FIRST_GRADIENT, nullptr);
        else
            FODrawTexture(pDC, canvas, true, t - FO_FILL_FIRST_TEXTURE, nullptr);
        pDC->RestoreDC(saved);
        return;
    }
    if (t > FO_FILL_LAST_TEXTURE && t < FO_FILL_FIRST_GRID)
        return; // 92..99: nothing
    const platform::Brush* pBrush = pProps->GetBrush(pDC);
    if (!pBrush)
        return;
    if (bPrinting && t >= FO_FILL_FIRST_PATTERN && t <= FO_FILL_LAST_PATTERN) {
        // Printers get the pattern as a picture: painted into a memory bitmap, then stretched onto the page. The
        // bitmap is bounded; a larger canvas stretches it further.
        const int w = std::clamp(canvas.Width(), 0, MaxPatternBitmapSide);
        // Each side is clamped to 0 through MaxPatternBitmapSide; a canvas twice as wide as the
        // limit is painted at the limit and stretched by two.
        const int h = std::clamp(canvas.Height(), 0, MaxPatternBitmapSide);
        if (w > 0 && h > 0) {
            DeviceContext mem(w, h);
            if (mem.IsValid()) {
                // Pattern brushes paint in the text and background colours, so the memory context
                // gets the same two colours PrepareDC sets on the page.
                mem.SetTextColor(crPattern);
                mem.SetBkColor(crBack);
                mem.SetBkMode(platform::OPAQUE);
                mem.FillRect(Rect(0, 0, w, h), *pBrush);
                pDC->StretchBlt(canvas.left, canvas.top, canvas.Width(), canvas.Height(), mem, 0, 0, w, h,
                                platform::SRCCOPY);
            }
        }
        const platform::Brush oldBrush = pDC->SelectBrush(platform::Brush::Null());
        pDC->Rectangle(canvas);
        pDC->SelectBrush(oldBrush);
        return;
    }
    Rect r;
    // On screen only the part of the page inside the clip is filled, and only when the clip
    // overlaps the canvas.
    if (GetClippedPageRect(rcClip, r))
        pDC->FillRect(r, *pBrush);
}

void CFOBackShape::DrawMarginLines(DeviceContext* pDC, const Rect& rcMargin, const Rect& rcClip) {
    CFOFormProperties* pProps = FormProperties();
    // Margin lines appear only in design mode and on screen.
    if (!pDC || !pProps || !pProps->IsDesignMode() || pDC->IsPrinting())
        return;
    const platform::Pen oldPen = pDC->SelectPen(m_penMargin);
    const platform::Brush oldBrush = pDC->SelectBrush(platform::Brush::Null());
    if (m_pModel->IsFormMode()) {
        // In form mode the margin is one dotted rectangle.
        pDC->Rectangle(rcMargin);
    } else {
        const Rect canvas = m_pModel->GetFormRect();
        const Rect page = m_pModel->GetPageRect();
        const int64_t pw = page.Width();
        const int64_t ph = page.Height();
        Rect r;
        // A page of zero or negative size would never advance the loops, so nothing is drawn for
        // it.
        if (pw >= 1 && ph >= 1 && GetClippedPageRect(rcClip, r)) {
            const int gx2 = pProps->GetGridSpacingX() / 2;
            const int gy2 = pProps->GetGridSpacingY() / 2;
            // Transparent, so the gaps of the dotted pen leave the fill visible.
            const int oldMode = pDC->SetBkMode(platform::TRANSPARENT);
            if (r.left < gx2) {
                pDC->MoveTo(gx2, r.top);
                pDC->LineTo(gx2, r.bottom);
            }
            // Each line lands on a page boundary past the clip's left. For example, with canvas
            // left 0 and page width 600, a clip from 700 gives 700 + 600 - 100 = 1200; lines then
            // repeat every 600 up to the clip's right.
            for (int64_t x = int64_t(r.left) + pw - std::llabs(int64_t(canvas.left) - r.left) % pw; x <= r.right;
                 x += pw) {
                // The loop variable is 64-bit, so x += pw cannot wrap; Clamp32 brings each
                // position back into the int range.
                pDC->MoveTo(Clamp32(x), r.top);
                pDC->LineTo(Clamp32(x), r.bottom);
            }
            // The line half a grid spacing inside the canvas's right edge is drawn when the clip
            // reaches past it. The left and top lines sit at gx2 and gy2 themselves.
            if (canvas.right - gx2 < r.right) {
                pDC->MoveTo(canvas.right - gx2, r.top);
                pDC->LineTo(canvas.right - gx2, r.bottom);
            }
            if (r.top < gy2) {
                pDC->MoveTo(r.left, gy2);
                pDC->LineTo(r.right, gy2);
            }
            for (int64_t y = int64_t(r.top) + ph - std::llabs(int64_t(canvas.top) - r.top) % ph; y <= r.bottom;
                 y += ph) {
                pDC->MoveTo(r.left, Clamp32(y));
                pDC->LineTo(r.right, Clamp32(y));
            }
            if (canvas.bottom - gy2 < r.bottom) {
                // This bottom line spans the canvas width, not the clip.
                pDC->MoveTo(canvas.left, canvas.bottom - gy2);
                pDC->LineTo(canvas.right, canvas.bottom - gy2);
            }
            pDC->SetBkMode(oldMode);
        }
    }
    pDC->SelectBrush(oldBrush);
    pDC->SelectPen(oldPen);
}

void CFOBackShape::DrawGrid(DeviceContext* pDC, const Rect& rcGrid, const Rect& rcClip) {
    CFOFormProperties* pProps = FormProperties();
    if (!pDC || !pProps)
        return;
    const int nSpacingX = pProps->GetGridSpacingX();
    const int nSpacingY = pProps->GetGridSpacingY();
    // A spacing below 1 would never advance; it is also below any visible density.
    if (nSpacingX < 1 || nSpacingY < 1)
        return;
    // The spacing on the device (a size: both ends converted), too dense or too sparse: no grid.
    Point ends[2] = {Point(0, 0), Point(nSpacingX, nSpacingY)};
    // Both ends are mapped, so the origin's offset cancels; the absolute difference is the spacing
    // in pixels, whatever direction the axes take.
    pDC->LPtoDP(ends, 2);
    const int64_t dx = std::llabs(int64_t(ends[1].x) - ends[0].x);
    const int64_t dy = std::llabs(int64_t(ends[1].y) - ends[0].y);
    if (dx < MinGridPixels || dx > MaxGridPixels || dy < MinGridPixels || dy > MaxGridPixels)
        return;
    Rect rcPage;
    if (!GetClippedPageRect(rcClip, rcPage))
        return;
    // Limited to the grid area, which in form mode keeps the grid off the frame and the caption bar.
    Rect r;
    // An empty intersection leaves nothing to draw.
    if (!r.IntersectRect(rcPage, rcGrid))
        return;

    const double sx = nSpacingX;
    const double sy = nSpacingY;
    // The first column at or after the visible left, aligned to the grid's origin. For example,
    // grid left 10, sx 10 and clip left 25 give 10 + ceil(15 / 10) * 10 = 30.
    const double x0 = rcGrid.left + std::ceil((double(r.left) - rcGrid.left) / sx) * sx;
    const double y0 = rcGrid.top + std::ceil((double(r.top) - rcGrid.top) / sy) * sy;
    std::vector<int> columns;
    std::vector<int> rows;
    // The positions are found once, as doubles rounded by FORound, and shared by all three styles.
    for (double x = x0; FORound(x) < r.right; x += sx)
        columns.push_back(FORound(x));
    for (double y = y0; FORound(y) < r.bottom; y += sy)
        rows.push_back(FORound(y));

    const platform::Pen* pPen = pProps->GetPen(pDC);
    // Without a grid pen a default-constructed pen is selected.
    const platform::Pen oldPen = pDC->SelectPen(pPen ? *pPen : platform::Pen());
    switch (pProps->GetGridStyle()) {
    case 1: { // dots
        std::vector<Point> points;
        // One point per crossing; all of them are mapped to device units in one call and painted
        // one pixel each.
        points.reserve(columns.size() * rows.size());
        for (int y : rows)
            for (int x : columns)
                points.emplace_back(x, y);
        pDC->LPtoDP(points.data(), static_cast<int>(points.size()));
        SetDevicePixels(pDC, points, pProps->GetGridColor());
        break;
    }
    case 2: // lines
        for (int x : columns) {
            pDC->MoveTo(x, r.top);
            pDC->LineTo(x, r.bottom);
        }
        for (int y : rows) {
            pDC->MoveTo(r.left, y);
            pDC->LineTo(r.right, y);
        }
        break;
    case 0: // crosses
        for (int y : rows)
            for (int x : columns) {
                // Each cross has arms of three logical units each way from the crossing.
                pDC->MoveTo(x - 3, y);
                pDC->LineTo(x + 3, y);
                pDC->MoveTo(x, y - 3);
                pDC->LineTo(x, y + 3);
            }
        break;
    default:
        break;
    }
    pDC->SelectPen(oldPen);
}

void CFOBackShape::DrawCaptionButtons(DeviceContext* pDC, const Rect& rcCaption) {
    CFOFormProperties* pProps = FormProperties();
    // Without a close button no button is drawn, whatever the other properties say.
    if (!pDC || !pProps || !pProps->GetIntProperty(FOFormProp::CloseButton))
        return;
    // Buttons are 16 by 14, the close button 2 units in from the caption's right; for example, a
    // caption right of 399 gives x from 381 to 397.
    Rect rc(rcCaption.right - 18, rcCaption.top + 2, rcCaption.right - 2, rcCaption.top + 16);
    DrawCaptionButton(pDC, rc, 0, true);
    const bool bMax = pProps->GetIntProperty(FOFormProp::MaximizeButton) != 0;
    const bool bMin = pProps->GetIntProperty(FOFormProp::MinimizeButton) != 0;
    if (bMax || bMin) {
        // Maximise sits 18 units left of close and minimise 16 further, so those two touch. Both
        // are drawn whenever either is on, and the one whose property is off is greyed.
        rc.OffsetRect(-18, 0);
        DrawCaptionButton(pDC, rc, 2, bMax);
        rc.OffsetRect(-16, 0);
        DrawCaptionButton(pDC, rc, 1, bMin);
    } else if (pProps->GetIntProperty(FOFormProp::HelpButton)) {
        rc.OffsetRect(-18, 0);
        DrawCaptionButton(pDC, rc, 3, true);
    }
}

void CFOBackShape::DrawCaptionButton(DeviceContext* pDC, const Rect& rect, int nKind, bool bActive) {
    const FOGlobalData& gd = FOGlobalData::GetInstance();
    pDC->FillSolidRect(rect, gd.clr3DFace);
    Draw3dRect(pDC, rect, gd.clrBtnHilite, gd.clrBtnDkShadow);
    // The glyphs of inactive buttons use the button shadow colour.
    const COLORREF crGlyph = bActive ? kBlack : gd.clrBtnShadow;
    const platform::Pen oldPen = pDC->SelectPen(platform::Pen::Create(platform::PS_SOLID, 0, crGlyph));
    const platform::Brush oldBrush = pDC->SelectBrush(platform::Brush::Null());
    // The glyph area is 4 units in from the sides and 3 from the top and bottom.
    Rect g(rect.left + 4, rect.top + 3, rect.right - 4, rect.bottom - 3);
    switch (nKind) {
    case 0: // close: a cross
        pDC->MoveTo(g.left, g.top);
        pDC->LineTo(g.right, g.bottom);
        pDC->MoveTo(g.right - 1, g.top);
        pDC->LineTo(g.left - 1, g.bottom);
        break;
    case 1: // minimise: a bar at the bottom
        pDC->FillSolidRect(Rect(g.left, g.bottom - 2, g.right - 2, g.bottom), crGlyph);
        break;
    case 2: // maximise: a window
        pDC->Rectangle(g);
        pDC->MoveTo(g.left, g.top + 1);
        pDC->LineTo(g.right, g.top + 1);
        break;
    default: // help: a question mark
        pDC->DrawText(QStringLiteral("?"), &g, platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE);
        break;
    }
    pDC->SelectBrush(oldBrush);
    pDC->SelectPen(oldPen);
}

void CFOBackShape::DrawFormFrame(DeviceContext* pDC, const Rect& R) {
    CFOFormProperties* pProps = FormProperties();
    // The frame shows only in design mode.
    if (!pDC || !pProps || !pProps->IsDesignMode())
        return;
    const platform::Brush navy = platform::Brush::Solid(FrameColor);
    // Six nested one-pixel rings make a navy band 6 wide around R.
    for (int i = 6; i >= 1; --i)
        pDC->FrameRect(Rect(R.left - i, R.top - i, R.right + i, R.bottom + i), navy);
    const int cx = (R.left + R.right) / 2;
    const int cy = (R.top + R.bottom) / 2;
    // White over the band except at the corners and the middle of each side.
    pDC->FillSolidRect(Rect(R.left, R.top - 6, cx - 3, R.top), kWhite);
    pDC->FillSolidRect(Rect(cx + 3, R.top - 6, R.right, R.top), kWhite);
    pDC->FillSolidRect(Rect(R.left, R.bottom, cx - 3, R.bottom + 6), kWhite);
    pDC->FillSolidRect(Rect(cx + 3, R.bottom, R.right, R.bottom + 6), kWhite);
    pDC->FillSolidRect(Rect(R.left - 6, R.top, R.left, cy - 3), kWhite);
    pDC->FillSolidRect(Rect(R.left - 6, cy + 3, R.left, R.bottom), kWhite);
    pDC->FillSolidRect(Rect(R.right, R.top, R.right + 6, cy - 3), kWhite);
    pDC->FillSolidRect(Rect(R.right, cy + 3, R.right + 6, R.bottom), kWhite);
    // Navy dots every 4 pixels along the white parts.
    std::vector<Point> dots;
    // One column of dots per 4 units, with the two rows offset by 2 so the dots alternate. For
    // example, R 100 wide gives (100 + 6) / 4 = 26 columns, starting at R.left - 2; max keeps the
    // count at zero for an inverted rectangle.
    const int nAcross = std::max(0, (R.right + 6 - R.left) / 4);
    for (int i = 0, x = R.left - 2; i < nAcross; ++i, x += 4) {
        dots.emplace_back(x + 2, R.top - 4);
        dots.emplace_back(x, R.top - 2);
        dots.emplace_back(x + 2, R.bottom + 4);
        dots.emplace_back(x, R.bottom + 2);
    }
    const int nDown = std::max(0, (R.bottom + 6 - R.top) / 4);
    for (int i = 0, y = R.top - 2; i < nDown; ++i, y += 4) {
        dots.emplace_back(R.left - 4, y + 2);
        dots.emplace_back(R.left - 2, y);
        dots.emplace_back(R.right + 4, y + 2);
        dots.emplace_back(R.right + 2, y);
    }
    // The caller has set MM_TEXT with zero origins, so these points are device pixels already.
    SetDevicePixels(pDC, dots, FrameColor);
}

void CFOBackShape::Draw3dRect(DeviceContext* pDC, const Rect& r, COLORREF crTopLeft, COLORREF crBottomRight) {
    // An empty rectangle draws nothing.
    if (r.IsRectEmpty())
        return;
    // The top and left lines stop one short, so the top-right and bottom-left corner pixels take
    // the bottom-right colour.
    pDC->FillSolidRect(Rect(r.left, r.top, r.right - 1, r.top + 1), crTopLeft);
    pDC->FillSolidRect(Rect(r.left, r.top, r.left + 1, r.bottom - 1), crTopLeft);
    pDC->FillSolidRect(Rect(r.right - 1, r.top, r.right, r.bottom), crBottomRight);
    pDC->FillSolidRect(Rect(r.left, r.bottom - 1, r.right, r.bottom), crBottomRight);
}
