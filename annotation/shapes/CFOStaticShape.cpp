// The text shape: data, record, geometry and in-place editing. Text layout and drawing are in
// CFOStaticShapeText.cpp.
#include "annotation/shapes/CFOStaticShape.h"

#include "annotation/shapes/CFOCompProperties.h"
#include "annotation/shapes/FOFillPainters.h"
#include "annotation/shapes/FOPropertyIds.h"
#include "platform/DeviceContext.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

using platform::DeviceContext;
using platform::Point;
using platform::Rect;

ORV_IMPLEMENT_SERIAL(CFOStaticShape, &CFODrawPortsShape::classInfo, FOIUnknown::Schema)

CFOStaticShape::CFOStaticShape() {
    SetStyleInt(FOProp::ShapeType, KitType);
    SetStyleInt(FOProp::HorzAlign, 0);
    // Without component properties the brush, pen, no-line and fill settings are left as the base
    // made them; the alignment, wrap and font settings around this block are set either way.
    if (CFOCompProperties* pProps = GetCompProperties()) {
        pProps->ResetBrush();
        SetStyleColor(FOProp::FillColor, 0xFFFFFF);
        pProps->ResetPen();
        pProps->ResetShadowPen();
        pProps->SetNoLine(true);
        SetStyleBool(FOProp::FillFlag, true);
        pProps->SetBrushType(0);
    }
    SetStyleBool(FOProp::WordWrap, true);
    m_bUseFont = 1;
    SetCanFreeTransform(true);
}

// Delegating to the default constructor sets up the text-box style before Copy overwrites it. The
// auto-size flag is copied here because the ports-shape copy that follows does not carry it.
CFOStaticShape::CFOStaticShape(const CFOStaticShape& source) : CFOStaticShape() {
    m_bAutoSize = source.m_bAutoSize;
    Copy(source);
}

CFOStaticShape::~CFOStaticShape() {
    // The editor's change handler captures this shape, so an open editor is handed back to the
    // view before the shape goes.
    EndEdit();
}

// ---- Record ----

void CFOStaticShape::Serialize(platform::Archive& ar) {
    // While editing, the typed text lives only in the editor. It becomes the caption, and the area
    // is rebuilt, so the record holds what is shown.
    if (ar.IsStoring() && m_pEditor) {
        CommitEditorText();
        UpdateArea();
    }
    // The ports-shape record comes first and the flag follows, so reading must take them in the
    // same order.
    SerializeAtomic(
        ar, [this](platform::Archive& a) { CFODrawPortsShape::Serialize(a); },
        [this](platform::Archive& a) {
            if (a.IsStoring()) {
                a << m_bAutoSize;
                return;
            }
            // The flag is read as a fixed four-byte int32. Any nonzero value means auto-size is
            // on.
            int32_t bAutoSize = 0;
            a >> bAutoSize;
            m_bAutoSize = bAutoSize;
        });
}

// ---- Creation and geometry ----

void CFOStaticShape::Create(const Rect& rect, QString caption) {
    // The corners are stored clockwise from (left, top) as given, without normalising. They are
    // set before the base Create receives the same rectangle.
    SetPointCount(4);
    m_points[0] = Point(rect.left, rect.top);
    m_points[1] = Point(rect.right, rect.top);
    m_points[2] = Point(rect.right, rect.bottom);
    m_points[3] = Point(rect.left, rect.bottom);
    CFODrawPortsShape::Create(rect, caption);
}

void CFOStaticShape::UpdateArea() {
    // Clearing first keeps old pieces from piling up. Only the first area is rebuilt here.
    m_areaFirst.RemoveAll();
    BuildArea(m_areaFirst);
}

CFODrawShape* CFOStaticShape::Clone() const {
    return new CFOStaticShape(*this);
}

void CFOStaticShape::Rotate(int nAngle, double cx, double cy) {
    CFODrawPortsShape::Rotate(nAngle, cx, cy);
    UpdateAttached();
}

void CFOStaticShape::FitToRect(const Rect& rect) {
    CFODrawPortsShape::FitToRect(rect);
    UpdateAttached();
}

void CFOStaticShape::UpdateAttached() {
    if (m_pAttachedShape)
        m_pAttachedShape->UpdateArea();
}

void CFOStaticShape::TurnInPlace(int nAngle) {
    // Rotating integer points can shift the bounds' centre. The offset moves it back: a centre of
    // (10, 10) that ends at (11, 10) gets Offset(-1, 0).
    const Point centre = GetBoundRect().CenterPoint();
    Rotate(nAngle, centre.x, centre.y);
    const Point after = GetBoundRect().CenterPoint();
    if (!(after == centre))
        Offset(centre.x - after.x, centre.y - after.y);
}

Rect CFOStaticShape::GetUnrotatedRect() {
    // With the angle at 0 modulo 3600, or without a third point to use as the opposite corner, the
    // plain bounds are returned.
    const int angle = GetRotateAngle() % 3600;
    if (angle == 0 || m_nPointCount < 3)
        return GetBoundRect();
    const Point centre = GetBoundRect().CenterPoint();
    // The current matrix followed by the reverse rotation about the centre maps the stored
    // original corners 0 and 2 (top-left and bottom-right, as Create lays them) onto the upright
    // box.
    CFOMatrix m = *GetOrCreateMatrix();
    m.Translate(-double(centre.x), -double(centre.y));
    m.Rotate(-angle);
    m.Translate(centre.x, centre.y);
    Point topLeft = m_originalPoints[0];
    Point bottomRight = m_originalPoints[2];
    m.TransformPoint(topLeft);
    m.TransformPoint(bottomRight);
    return Rect(topLeft, bottomRight);
}

int CFOStaticShape::PointsToLogical(int nPoints, DeviceContext* pDC, bool bVertical) {
    constexpr int kScreenPixelsPerInch = 96;
    const int dpiX = pDC ? pDC->GetDeviceCaps(platform::LOGPIXELSX) : kScreenPixelsPerInch;
    const int dpiY = pDC ? pDC->GetDeviceCaps(platform::LOGPIXELSY) : kScreenPixelsPerInch;
    auto clampInt = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN + 1, INT32_MAX)); };
    // Points become device units at dpi / 72: 12 points at 96 dpi gives 12 × 96 / 72 = 16. The
    // lower bound INT32_MIN + 1 keeps every result negatable.
    Point pts[2] = {Point(clampInt(int64_t(nPoints) * dpiX / 72), clampInt(int64_t(nPoints) * dpiY / 72)), Point(0, 0)};
    // Converting both the point and the origin, then taking their difference, gives a length free
    // of the origin's offset. The absolute value covers mapping modes whose axis runs the other
    // way.
    if (pDC)
        pDC->DPtoLP(pts, 2);
    const int64_t d = bVertical ? int64_t(pts[0].y) - pts[1].y : int64_t(pts[0].x) - pts[1].x;
    return clampInt(d < 0 ? -d : d);
}

// ---- Auto-size ----

void CFOStaticShape::AutoSize(DeviceContext* pDC) {
    if (!m_bAutoSize)
        return;
    std::unique_ptr<DeviceContext> screen;
    if (!pDC) {
        // The fallback 1×1 context is owned here and freed on every return path.
        screen = std::make_unique<DeviceContext>(1, 1);
        pDC = screen.get();
    }
    const int angle = GetRotateAngle() % 3600;
    const Rect r0 = GetBoundRect();
    // A turned box is measured and grown upright, then turned back. Each turn is made only when it keeps every
    // point within the coordinate bound, as every other transform; when one does not, the box stays as it was.
    const CFOMatrix before = *GetOrCreateMatrix();
    // A trial matrix is checked with TransformFits before it replaces the shape's matrix. On false
    // the shape is untouched.
    const auto turnAbout = [this](const Point& centre, int nAngle) {
        CFOMatrix m = *GetOrCreateMatrix();
        m.Translate(-double(centre.x), -double(centre.y));
        m.Rotate(nAngle);
        m.Translate(centre.x, centre.y);
        if (!TransformFits(m))
            return false;
        *GetOrCreateMatrix() = m;
        ApplyMatrix();
        return true;
    };
    if (angle != 0) {
        // If the upright turn does not fit, AutoSize returns with the box unchanged.
        if (!turnAbout(r0.CenterPoint(), -angle))
            return;
        UpdateArea();
    }

    Rect r = GetBoundRect();
    const int64_t lw = GetStyleInt(FOProp::LineWidth);
    const Rect margins = GetTextMargins(pDC);
    const QString text = m_pEditor ? m_pEditor->GetWindowText() : GetCaption();
    int firstHeight = 0;
    platform::Size size = GetTextSize(pDC, r, text, &firstHeight);

    auto clampInt = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    // Width is both margins, the text width, the line width on each side and half the first line's
    // height. Under 18 it becomes 20, otherwise 2 is added. Example: 4+4+100+2+8 = 118 gives 120.
    int64_t w = int64_t(margins.left) + margins.right + size.cx + 2 * lw + firstHeight / 2;
    w = w >= 18 ? w + 2 : 20;
    // The box only grows, never shrinks. After widening, the text is measured again, because
    // wrapping at the new width can change the line count.
    if (int64_t(r.right) - r.left < w) {
        r.right = clampInt(int64_t(r.left) + w);
        // The lines of the wider box are the lines that will be drawn: the height is theirs.
        size = GetTextSize(pDC, r, text, &firstHeight);
    }
    // Height is both margins, the text height, twice the line width and a quarter of the first
    // line. Under 15 it becomes 20; growth adds 2 more. Example: 2+2+32+2+4 = 42 gives bottom =
    // top + 44.
    int64_t h = int64_t(margins.top) + margins.bottom + size.cy + 2 * lw + firstHeight / 4;
    if (h < 15)
        h = 20;
    if (int64_t(r.bottom) - r.top < h)
        r.bottom = clampInt(int64_t(r.top) + h + 2);

    FitToRect(r);
    if (angle != 0) {
        // Turns back about the grown box's centre. If that turn does not fit, the matrix saved
        // before the first turn is restored, so the shape keeps its original turn.
        if (!turnAbout(GetBoundRect().CenterPoint(), angle)) {
            *GetOrCreateMatrix() = before;
            ApplyMatrix();
            BeginTracking();
            UpdateArea();
            return;
        }
        BeginTracking();
        UpdateArea();
        const Rect after = GetBoundRect();
        // The turned box's top-left is moved back onto the original bounds' top-left, so the
        // growth shows to the right and downward.
        Offset(r0.left - after.left, r0.top - after.top);
    }
}

void CFOStaticShape::OnEditChanged() {
    // Runs only while an edit is open. The null context makes AutoSize measure with a screen
    // context.
    if (m_pEditView)
        AutoSize(nullptr);
}

// ---- In-place editing ----

int CFOStaticShape::GetEditStyle() const {
    const int h = GetStyleInt(FOProp::HorzAlign);
    // HorzAlign 0 is left and 2 is right; any other value is centred.
    int style = h == 0 ? FOEditStyle::Left : (h == 2 ? FOEditStyle::Right : FOEditStyle::Center);
    style |= FOEditStyle::Child | FOEditStyle::ClipSiblings | FOEditStyle::MultiLine | FOEditStyle::AutoVScroll;
    // Without word wrap, AutoHScroll lets a long line scroll sideways in the editor.
    if (!GetStyleInt(FOProp::WordWrap))
        style |= FOEditStyle::AutoHScroll;
    return style;
}

platform::Font CFOStaticShape::MakeEditorFont(CFOViewServices* pView) {
    const double zoom = pView ? pView->GetZoomScale() : 1.0;
    double points = zoom * GetStyleInt(FOProp::FontPointSize);
    // The negated comparison also catches NaN. The cap of 1e6 keeps the cast to int in range.
    if (!(points >= 0))
        points = 0;
    points = std::min(points, 1.0e6);
    platform::Font font;
    font.height = -PointsToLogical(static_cast<int>(points), nullptr, true);
    font.weight = GetStyleInt(FOProp::FontWeight);
    font.italic = GetStyleInt(FOProp::FontItalic) != 0;
    font.underline = GetStyleInt(FOProp::FontUnderline) != 0;
    font.strikeOut = GetStyleInt(FOProp::FontStrikeOut) != 0;
    font.faceName = GetFaceName().left(CFOCompProperties::MaxFaceNameLength);
    font.charSet = 1;
    return font;
}

FOTextEditorLook CFOStaticShape::MakeEditorLook(CFOViewServices* pView) {
    // Replaces any earlier editor font. The look holds a copy, and EndEdit drops the kept one.
    m_pEditorFont = std::make_unique<platform::Font>(MakeEditorFont(pView));
    FOTextEditorLook look;
    look.font = *m_pEditorFont;
    look.crText = static_cast<platform::COLORREF>(GetStyleInt(FOProp::FontColor));
    // The editor shows the box's fill with the style's own brush, in the colours the box paints it with. The
    // types past the picture fills have a brush the box never paints with (it leaves them unfilled): none there.
    if (GetStyleInt(FOProp::FillType) <= FO_FILL_LAST_TEXTURE) {
        if (const platform::Brush* brush = GetCtlColorBrush(nullptr))
            look.background = *brush;
    }
    look.crBack = static_cast<platform::COLORREF>(GetStyleInt(FOProp::FillColor));
    look.crFore = static_cast<platform::COLORREF>(GetStyleInt(FOProp::PatternColor));
    return look;
}

bool CFOStaticShape::StartEdit(CFOViewServices* pView, int, int) {
    if (!pView)
        return false;
    // Ending an open edit first restores its saved rotation before a new angle is taken, so at
    // most one editor is open.
    if (IsEditing())
        EndEdit();

    // Opened empty-sized: the first drawing places it over the text box (PlaceEditor).
    FOTextEditor* editor = pView->OpenTextEditor(this, Rect(), MakeEditorLook(pView));
    // On failure the font that MakeEditorLook just kept is dropped. m_pEditView stays null, so
    // IsEditing stays false.
    if (!editor) {
        m_pEditorFont.reset();
        return false;
    }
    m_pEditView = pView;
    m_pEditor = editor;
    editor->SetEditStyle(GetEditStyle());
    editor->SetStartText(GetCaption());
    // Selects the whole text.
    editor->SetSel(0, INT_MAX);
    // Each text change auto-sizes the box and repaints the view. The end handler asks the view to
    // end the edit rather than ending it here.
    editor->SetHandlers(
        [this]() {
            OnEditChanged();
            if (m_pEditView)
                m_pEditView->InvalidateView(false);
        },
        [pView]() { pView->EndTextEdit(); });

    // The rotation is taken off so editing happens upright. EndEdit turns the shape back by the
    // saved angle.
    m_nSavedAngle = GetRotateAngle() % 3600;
    if (m_nSavedAngle != 0)
        TurnInPlace(-m_nSavedAngle);
    return true;
}

void CFOStaticShape::EndEdit() {
    // The angle is cleared and m_pEditor nulled before the editor is closed, so a later EndEdit,
    // such as the destructor's, finds nothing to close or turn.
    if (IsEditing() || m_pEditor) {
        const int angle = m_nSavedAngle;
        m_nSavedAngle = 0;
        if (FOTextEditor* editor = m_pEditor) {
            m_pEditor = nullptr;
            m_pEditView->CloseTextEditor(editor);
        }
        m_pEditView = nullptr;
        if (angle != 0)
            TurnInPlace(angle);
    }
    // The font is dropped even when no edit was open, as after a failed StartEdit.
    m_pEditorFont.reset();
}

void CFOStaticShape::SetEditorText(const QString& text) {
    if (m_pEditor)
        m_pEditor->SetWindowText(text);
}

void CFOStaticShape::CommitEditorText() {
    // The text is stored without an undo step; with no editor, nothing happens.
    if (m_pEditor)
        SetStyleString(FOProp::Caption, m_pEditor->GetWindowText());
}

void CFOStaticShape::UpdateEditorStyle(CFOViewServices* pView) {
    FOTextEditor* editor = m_pEditor;
    if (!editor || !pView)
        return;
    const int style = GetEditStyle();
    // The selection and text are read before the comparison. When the style changed they are put
    // back after the text and look are set again.
    const int previous = editor->GetEditStyle();
    editor->SetEditStyle(style);
    int nStart = 0;
    int nEnd = 0;
    editor->GetSel(nStart, nEnd);
    const QString text = editor->GetWindowText();
    if (style == previous)
        return;
    editor->SetWindowText(text);
    editor->SetLook(MakeEditorLook(pView));
    editor->SetSel(nStart, nEnd);
}

void CFOStaticShape::PlaceEditor(DeviceContext* pDC, const Rect& rect) {
    FOTextEditor* editor = m_pEditor;
    if (!editor || !pDC)
        return;
    const int lw = GetStyleInt(FOProp::LineWidth);
    const Rect margins = GetTextMargins(pDC);
    // The text box is the upright points' bounds, less the line width on each side, with the left
    // and top margins added.
    Rect t = GetPointsBoundRect();
    t.DeflateRect(lw, lw);
    t.left += margins.left;
    t.top += margins.top;
    if (!GetStyleInt(FOProp::WordWrap)) {
        int lineHeight = 0;
        if (CFOCompProperties* pProps = GetCompProperties()) {
            const platform::Font previous = pDC->SelectFont(*pProps->GetFont(pDC));
            const platform::TextMetrics tm = pDC->GetTextMetrics();
            lineHeight = tm.height + tm.externalLeading;
            pDC->SelectFont(previous);
        }
        const int v = GetStyleInt(FOProp::VertAlign);
        if (v == 1)
            t.top += (t.Height() - lineHeight) / 2;
        else if (v == 2)
            t.top = t.bottom - lineHeight;
        t.bottom = t.top + lineHeight;
        const int h = GetStyleInt(FOProp::HorzAlign);
        // Centred or right-aligned single lines give the left margin back.
        if (h == 1 || h == 2)
            t.left -= margins.left;
    }

    Rect s = GetBoundRect();
    int firstHeight = 0;
    const platform::Size size = GetTextSize(pDC, s, editor->GetWindowText(), &firstHeight);
    // Uses the same growth formula as AutoSize, so the editor covers the box the text will grow
    // to.
    int64_t w = int64_t(margins.left) + margins.right + size.cx + 2 * int64_t(lw) + firstHeight / 2;
    w = w >= 18 ? w + 2 : 20;
    int64_t hgt = int64_t(margins.top) + margins.bottom + size.cy + 2 * int64_t(lw) + firstHeight / 4;
    if (hgt < 15)
        hgt = 20;
    auto clampInt = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    if (int64_t(s.right) - s.left < w)
        s.right = clampInt(int64_t(s.left) + w);
    if (int64_t(s.bottom) - s.top < hgt)
        s.bottom = clampInt(int64_t(s.top) + hgt + 2);
    // The editor reaches at least the width of the text measured from the given rectangle's left.
    s.right = std::max(s.right, clampInt(int64_t(rect.left) + w));

    Rect box(std::min(s.left, t.left), t.top, std::max(s.right, t.right), t.bottom);
    pDC->LPtoDP(&box);
    box.NormalizeRect();
    // One is added to the right and bottom after normalising, because the mapping can flip the
    // box, so the edge pixels are inside.
    box.right += 1;
    box.bottom += 1;
    const int width = editor->GetEditorRect().Width();
    // The editor is never made narrower than it already is, so it does not shrink while typing.
    if (box.Width() < width)
        box.right = box.left + width;

    // The editor lays the text out where DrawText paints it: in the inner box of the (upright) points, one line
    // placed by its height as DrawText places it. The editor's box spans the margins and the line width too.
    const Rect inner = GetTextArea(pDC, GetPointsBoundRect());
    // The height of one space stands in for a line when FirstLineTop places the text, matching how
    // one line is placed when drawn.
    const int64_t lineHeight = pDC->GetTextExtent(QStringLiteral(" ")).cy;
    Rect text(inner.left, clampInt(FirstLineTop(inner, GetDrawTextFlags(), lineHeight)), inner.right, inner.bottom);
    pDC->LPtoDP(&text);
    text.NormalizeRect();
    editor->MoveEditor(box, text);
}
