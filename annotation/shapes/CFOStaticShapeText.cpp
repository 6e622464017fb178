// The text shape's layout and drawing: line breaking, text size, margins, the text turned with the shape, and the
// bullet marks. Every measurement is made at one logical unit per device unit (see UnzoomedMeasure), and every
// caller breaks lines through SplitText with the whole box, so drawing and auto-size see the same lines.
#include "annotation/shapes/CFOStaticShape.h"

#include "annotation/shapes/CFOCompProperties.h"
#include "annotation/shapes/FOPropertyIds.h"
#include "platform/DeviceContext.h"
#include "platform/Region.h"

#include <algorithm>
#include <memory>

using platform::DeviceContext;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

// While it lives, the context measures text at one logical unit per device unit: the window extent becomes the
// viewport's (the aspect of the mapping kept), so text measures the same at every zoom. The context's whole state is
// restored afterwards. Only the scaling mapping modes have extents to change.
class UnzoomedMeasure {
public:
    // Example: window extent 200 by 300 and viewport 100 by 150 give cy = 100 × 300 / 200 = 150,
    // so the window extent becomes 100 by 150, the viewport's own.
    explicit UnzoomedMeasure(DeviceContext* pDC) : m_pDC(pDC) {
        const int mode = pDC->GetMapMode();
        if (mode != platform::MM_ISOTROPIC && mode != platform::MM_ANISOTROPIC)
            return;
        const Size window = pDC->GetWindowExt();
        const Size viewport = pDC->GetViewportExt();
        if (window.cx == 0)
            return;
        const int64_t cy = int64_t(viewport.cx) * window.cy / window.cx;
        // A zero or out-of-range height leaves the mapping untouched and nothing saved, so the
        // destructor restores nothing.
        if (cy == 0 || cy < INT32_MIN || cy > INT32_MAX)
            return;
        // Saved before the change so that the destructor's RestoreDC undoes it.
        m_nSaved = pDC->SaveDC();
        pDC->SetWindowExt(viewport.cx, static_cast<int>(cy));
    }
    ~UnzoomedMeasure() {
        if (m_nSaved > 0)
            m_pDC->RestoreDC(m_nSaved);
    }
    UnzoomedMeasure(const UnzoomedMeasure&) = delete;
    UnzoomedMeasure& operator=(const UnzoomedMeasure&) = delete;

private:
    DeviceContext* m_pDC;
    int m_nSaved = 0;
};

// The style's font selected for the lifetime of the object (nothing without a style record).
class StyleFont {
public:
    StyleFont(DeviceContext* pDC, CFOCompProperties* pProps) : m_pDC(pDC) {
        if (pProps) {
            m_previous = pDC->SelectFont(*pProps->GetFont(pDC));
            m_bSelected = true;
        }
    }
    ~StyleFont() {
        if (m_bSelected)
            m_pDC->SelectFont(m_previous);
    }
    StyleFont(const StyleFont&) = delete;
    StyleFont& operator=(const StyleFont&) = delete;

private:
    DeviceContext* m_pDC;
    platform::Font m_previous;
    bool m_bSelected = false;
};

bool IsBreak(QChar c) {
    return c == QChar('\r') || c == QChar('\n');
}

// Saturates instead of wrapping: 3,000,000,000 becomes INT32_MAX.
int ClampInt(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

} // namespace

// Alignment 1 is centre and 2 is right; anything else is left. With word wrap on, the vertical
// alignment is dropped and lines break at words. Example: h = 2, v = 1 and no wrap give
// DT_SINGLELINE | DT_RIGHT | DT_VCENTER.
unsigned CFOStaticShape::GetDrawTextFlags() const {
    const int h = GetStyleInt(FOProp::HorzAlign);
    const int v = GetStyleInt(FOProp::VertAlign);
    const unsigned hFlag = h == 1 ? platform::DT_CENTER : (h == 2 ? platform::DT_RIGHT : 0u);
    if (GetStyleInt(FOProp::WordWrap))
        return platform::DT_WORDBREAK | hFlag;
    const unsigned vFlag = v == 1 ? platform::DT_VCENTER : (v == 2 ? platform::DT_BOTTOM : 0u);
    return platform::DT_SINGLELINE | hFlag | vFlag;
}

// Half the style font's average width goes on each side, the odd unit on the right, and half its
// external leading above and below, the odd unit below. A bullet widens both sides fourfold for
// its mark: aveCharWidth 7 gives 3 and 4, or 14 and 14 with a bullet.
Rect CFOStaticShape::GetTextMargins(DeviceContext* pDC) {
    std::unique_ptr<DeviceContext> screen;
    if (!pDC) {
        // Without a context, a 1-by-1 context is made here and freed on return.
        screen = std::make_unique<DeviceContext>(1, 1);
        pDC = screen.get();
    }
    // Declared before the unzoomed measure, so the context is restored before the previous font is
    // put back.
    StyleFont font(pDC, GetCompProperties());
    UnzoomedMeasure unzoomed(pDC);
    const platform::TextMetrics tm = pDC->GetTextMetrics();
    int cw = tm.aveCharWidth;
    if (GetStyleInt(FOProp::BulletType) > 0)
        cw *= 4;
    const int leading = tm.externalLeading;
    return Rect(cw / 2, leading / 2, cw - cw / 2, leading - leading / 2);
}

// Measures the font already in the context, with neither the style font nor the unzoomed mapping.
// A font with the fixed-pitch bit set counts 1.5 average widths, so 8 becomes 12.
void CFOStaticShape::GetCharCellSize(DeviceContext* pDC, int& nWidth, int& nHeight) {
    std::unique_ptr<DeviceContext> screen;
    if (!pDC) {
        screen = std::make_unique<DeviceContext>(1, 1);
        pDC = screen.get();
    }
    const platform::TextMetrics tm = pDC->GetTextMetrics();
    nHeight = tm.height + tm.externalLeading;
    // The pitch bit is set for a variable-pitch font.
    nWidth = (tm.pitchAndFamily & platform::TMPF_FIXED_PITCH) ? tm.aveCharWidth * 3 / 2 : tm.aveCharWidth;
}

// Lines end at CR, LF or CR LF and, when wrapping, before a word that would pass the wrap width.
// Measuring uses the font already selected in the context. The count is at least 1: an empty text
// gives one empty line.
int CFOStaticShape::SplitText(DeviceContext* pDC, const QString& text, const Rect& rect, QStringList& lines) {
    lines.clear();
    const unsigned flags = GetDrawTextFlags();
    if (flags & platform::DT_SINGLELINE) {
        lines << text;
        return 1;
    }
    std::unique_ptr<DeviceContext> screen;
    if (!pDC) {
        screen = std::make_unique<DeviceContext>(1, 1);
        pDC = screen.get();
    }
    // Taken before the unzoomed measure begins; GetTextMargins unzooms and restores on its own.
    const Rect margins = GetTextMargins(pDC);
    UnzoomedMeasure unzoomed(pDC);
    const int64_t lw = GetStyleInt(FOProp::LineWidth);
    // The wrap width: the line width and the margins come off the box once.
    const int64_t width = int64_t(rect.right) - margins.right - 2 * lw - margins.left - rect.left + 1;
    const bool wrap = flags & platform::DT_WORDBREAK;

    const qsizetype n = text.size();
    qsizetype lineStart = 0;
    qsizetype wordEnd = 0; // end of the line's last word (the line's start before its first word)
    int64_t lineWidth = 0; // width of the line up to wordEnd
    int words = 0;
    qsizetype pos = 0;
    for (;;) {
        qsizetype j = pos;
        while (j < n && text[j] == QChar(' '))
            ++j;
        qsizetype k = j;
        while (k < n && text[k] != QChar(' ') && !IsBreak(text[k]))
            ++k;
        if (k > j) {
            // The word with the spaces before it, measured onto the line.
            int64_t piece = pDC->GetTextExtent(text.mid(wordEnd, k - wordEnd)).cx;
            if (wrap && words > 0 && lineWidth + piece > width) {
                // The line ends before this word, keeping the spaces after the previous one.
                lines << text.mid(lineStart, j - lineStart);
                lineStart = j;
                lineWidth = 0;
                words = 0;
                // The new line's first word is measured again without the spaces before it, since
                // they stayed on the previous line.
                piece = pDC->GetTextExtent(text.mid(j, k - j)).cx;
            }
            // A word wider than the box stands alone: the next word finds the line full.
            lineWidth += piece;
            ++words;
            wordEnd = k;
            pos = k;
            while (pos < n && text[pos] == QChar(' '))
                ++pos;
        } else {
            pos = j;
        }
        if (pos >= n) {
            // The last line keeps its trailing spaces, and a text ending in a break gets a final
            // empty line: "a\n" gives "a" and "".
            lines << text.mid(lineStart);
            break;
        }
        if (IsBreak(text[pos])) {
            lines << text.mid(lineStart, pos - lineStart);
            // CR LF counts as one break, so "a\r\n\r\nb" gives "a", "" and "b".
            pos += (text[pos] == QChar('\r') && pos + 1 < n && text[pos + 1] == QChar('\n')) ? 2 : 1;
            lineStart = wordEnd = pos;
            lineWidth = 0;
            words = 0;
        }
    }
    return static_cast<int>(lines.size());
}

// The width is the widest line and the height is the sum of the line heights. An empty line counts
// as 1 wide and one font height high. Lines "ab" (20 by 16) and "" give 20 by 32, with a
// first-line height of 16. When every extent is zero, one character cell is returned instead.
Size CFOStaticShape::GetTextSize(DeviceContext* pDC, const Rect& rect, const QString& text, int* pFirstLineHeight) {
    std::unique_ptr<DeviceContext> screen;
    if (!pDC) {
        screen = std::make_unique<DeviceContext>(1, 1);
        pDC = screen.get();
    }
    StyleFont font(pDC, GetCompProperties());
    QStringList lines;
    SplitText(pDC, text, rect, lines);
    UnzoomedMeasure unzoomed(pDC);
    const platform::TextMetrics tm = pDC->GetTextMetrics();
    int64_t width = 0;
    int64_t height = 0;
    int first = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Size extent = lines[i].isEmpty() ? Size(1, tm.height) : pDC->GetTextExtent(lines[i]);
        width = std::max<int64_t>(width, extent.cx);
        height += extent.cy;
        if (i == 0)
            first = extent.cy;
    }
    if (pFirstLineHeight)
        *pFirstLineHeight = first;
    if (width == 0 && height == 0)
        return Size(tm.aveCharWidth, tm.height + tm.externalLeading);
    return Size(ClampInt(width), ClampInt(height));
}

// Example: box (0,0,100,50), line width 2 and margins (3,1,4,2) give (5,3,94,46).
Rect CFOStaticShape::GetTextArea(DeviceContext* pDC, const Rect& box) {
    const int lw = GetStyleInt(FOProp::LineWidth);
    const Rect margins = GetTextMargins(pDC);
    return Rect(ClampInt(int64_t(box.left) + lw + margins.left), ClampInt(int64_t(box.top) + lw + margins.top),
                ClampInt(int64_t(box.right) - lw - margins.right), ClampInt(int64_t(box.bottom) - lw - margins.bottom));
}

// Only single-line text is placed vertically; wrapped text starts at the top. Example: for top 10,
// bottom 110 and total 20, centring gives 10 + (100 - 20) / 2 = 50, and bottom alignment gives 90.
int64_t CFOStaticShape::FirstLineTop(const Rect& area, unsigned nFormat, int64_t total) {
    if (nFormat & platform::DT_SINGLELINE) {
        if (nFormat & platform::DT_VCENTER)
            return area.top + (int64_t(area.bottom) - area.top - total) / 2;
        if (nFormat & platform::DT_BOTTOM)
            return area.bottom - total;
    }
    return area.top;
}

// Lines are laid out in the shape's unturned box, and each line's start is turned back to the
// shape's angle. The font's escapement and orientation carry the same turn. The context's whole
// state is restored at the end.
void CFOStaticShape::DrawText(DeviceContext* pDC, const QString& text, const Rect& rect, unsigned nFormat) {
    if (!pDC || text.isEmpty())
        return;
    Rect r = rect;
    r.NormalizeRect();
    const int saved = pDC->SaveDC();

    // The remainder keeps the angle's sign: 3700 becomes 100, while -100 stays -100.
    const int angle = GetRotateAngle() % 3600;
    const int turn = -angle;
    platform::Font font = pDC->GetFont();
    if (font.escapement != turn || font.orientation != turn) {
        font.escapement = turn;
        font.orientation = turn;
        pDC->SelectFont(font);
    }

    // M undoes the shape's rotation about the box's centre; B is the upright text box.
    const Point centre = r.CenterPoint();
    CFOMatrix m;
    m.Translate(-double(centre.x), -double(centre.y));
    m.Rotate(turn);
    m.Translate(centre.x, centre.y);
    PointArray upright(m_points.begin(), m_points.begin() + m_nPointCount);
    m.TransformPoints(upright.data(), m_nPointCount);
    // With no outline points the box stays a default Rect.
    Rect box;
    if (!upright.empty()) {
        box = Rect(upright[0], upright[0]);
        for (const Point& p : upright) {
            box.left = std::min(box.left, p.x);
            box.top = std::min(box.top, p.y);
            box.right = std::max(box.right, p.x);
            box.bottom = std::max(box.bottom, p.y);
        }
    }
    const Rect margins = GetTextMargins(pDC);
    const Rect b = GetTextArea(pDC, box);

    QStringList lines;
    // The wrap width SplitText takes from this box is b.right - b.left + 1.
    SplitText(pDC, text, box, lines);
    std::vector<Size> extents;
    extents.reserve(static_cast<size_t>(lines.size()));
    int64_t total = 0;
    for (const QString& line : lines) {
        // An empty line is measured as one space so that it still has a height.
        Size extent = pDC->GetTextExtent(line.isEmpty() ? QStringLiteral(" ") : line);
        // A line is aligned by its glyphs: spaces at its end (those kept before a soft break, say) would leave a
        // right-aligned line short of the edge, and the editor aligns without them.
        qsizetype end = line.size();
        while (end > 0 && line[end - 1] == QChar(' '))
            --end;
        if (end == 0)
            extent.cx = 0;
        else if (end < line.size())
            extent.cx = pDC->GetTextExtent(line.left(end)).cx;
        extents.push_back(extent);
        total += extent.cy;
    }
    int64_t y = FirstLineTop(b, nFormat, total);

    pDC->SetBkMode(platform::TRANSPARENT);
    pDC->SetTextColor(static_cast<platform::COLORREF>(GetStyleInt(FOProp::FontColor)));
    // With more than two outline points, drawing is also clipped to the outline, which is
    // converted to device units for the region.
    if (m_nPointCount > 2) {
        std::vector<Point> outline(m_points.begin(), m_points.begin() + m_nPointCount);
        pDC->LPtoDP(outline.data(), m_nPointCount);
        const platform::Region clip =
            platform::Region::FromPolygon(outline, platform::WINDING, pDC->GetDeviceClipBox());
        pDC->SelectClipRgn(&clip, platform::RGN_AND);
    }
    const int bullet = GetStyleInt(FOProp::BulletType);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Size extent = extents[static_cast<size_t>(i)];
        // Each line is aligned within b by its trimmed width.
        int64_t x = b.left;
        if (nFormat & platform::DT_CENTER)
            x = b.left + (int64_t(b.right) - b.left - extent.cx) / 2;
        else if (nFormat & platform::DT_RIGHT)
            x = int64_t(b.right) - extent.cx;
        Point at(ClampInt(x), ClampInt(y));
        m.InverseTransformPoint(at);
        pDC->TextOut(at.x, at.y, lines[i]);
        // Bullets are drawn only for unturned text. Example: cy 18 at x 40 with left margin 14
        // gives the mark (26, y+3, 39, y+15). The empty text passed here makes style 8 draw
        // nothing.
        if (angle == 0 && bullet > 0) {
            const int cy = extent.cy;
            const Rect mark(ClampInt(x - margins.left), ClampInt(y + cy / 6), ClampInt(x - cy / 10),
                            ClampInt(y + 2 * int64_t(cy) / 3 + cy / 6));
            DrawFrame(pDC, mark, bullet, QString());
        }
        y += extent.cy;
    }
    pDC->RestoreDC(saved);
}

// While both the editor and its view exist, the editor is placed over the bound rect instead of
// the caption being drawn.
void CFOStaticShape::DrawTextBody(DeviceContext* pDC) {
    const Rect r = GetBoundRect();
    if (m_pEditor && m_pEditView)
        PlaceEditor(pDC, r);
    else
        DrawText(pDC, GetCaption(), r, GetDrawTextFlags());
}

// The qualified call runs this class's DrawBody even where a subclass overrides it.
void CFOStaticShape::DrawBodyAlt(DeviceContext* pDC) {
    CFOStaticShape::DrawBody(pDC);
}

// The fill comes first so the text lies over it.
void CFOStaticShape::DrawBody(DeviceContext* pDC) {
    FillCurrentPoints(pDC, false);
    DrawTextBody(pDC);
}

// The next DrawFrame remakes the pen and the brush.
void CFOStaticShape::ResetFrameCache() {
    m_framePen.reset();
    m_frameBrush.reset();
    m_bFrameStale = 1;
}

// Draws the mark centred in rect and sized by its shorter side. Style 4 is outlined with a 2-unit
// pen and no fill; the other styles are filled with no outline. The cache follows the bullet
// colour and the bullet type property, not nStyle.
void CFOStaticShape::DrawFrame(DeviceContext* pDC, const Rect& rect, int nStyle, const QString& text) {
    if (!pDC)
        return;
    const auto color = static_cast<platform::COLORREF>(GetStyleInt(FOProp::BulletColor));
    const int type = GetStyleInt(FOProp::BulletType);
    if (m_bFrameStale || color != m_crFrameMade || type != m_nFrameStyleMade) {
        ResetFrameCache();
        m_crFrameMade = color;
        m_nFrameStyleMade = type;
        m_bFrameStale = 0;
    }
    if (!m_frameBrush)
        m_frameBrush = platform::Brush::Solid(color);
    if (!m_framePen)
        m_framePen = platform::Pen::Create(platform::PS_SOLID, 2, color);

    // In 64 bits, every corner clamped to the int range: the mark's box may lie anywhere.
    const int64_t s = std::min(int64_t(rect.right) - rect.left, int64_t(rect.bottom) - rect.top);
    // Example: a 12 by 18 rect gives s 12 and e 6, so styles 1 to 4 span 12 units about the
    // centre.
    const int64_t e = s / 2;
    const int64_t cx = (int64_t(rect.left) + rect.right) / 2;
    const int64_t cy = (int64_t(rect.top) + rect.bottom) / 2;
    const auto P = [](int64_t x, int64_t y) { return Point(ClampInt(x), ClampInt(y)); };
    const auto box = [&](int64_t l, int64_t t, int64_t r, int64_t b) {
        return Rect(ClampInt(l), ClampInt(t), ClampInt(r), ClampInt(b));
    };
    const int saved = pDC->SaveDC();
    if (nStyle == 4) {
        pDC->SelectPen(*m_framePen);
        pDC->SelectBrush(platform::Brush::Null());
    } else {
        pDC->SelectPen(platform::Pen::Null());
        pDC->SelectBrush(*m_frameBrush);
    }
    auto diamond = [&](int64_t x, int64_t y, int64_t d) {
        const Point pts[4] = {P(x - d, y), P(x, y + d), P(x + d, y), P(x, y - d)};
        pDC->Polygon(pts, 4);
    };
    switch (nStyle) {
    case 1:
        pDC->Ellipse(box(cx - e, cy - e, cx + e, cy + e));
        break;
    case 2:
    case 4:
        pDC->Rectangle(box(cx - e, cy - e, cx + e, cy + e));
        break;
    case 3:
        diamond(cx, cy, e);
        break;
    case 5: {
        // An arrow head pointing right, its notch two thirds of e in from the left, with an inner
        // triangle inset by 3.
        const Point head[4] = {P(cx - e, cy - e), P(cx - e + 2 * e / 3, cy), P(cx - e, cy + e), P(cx + e, cy)};
        pDC->Polygon(head, 4);
        const Point inner[3] = {P(cx - e + 3, cy - e + 3), P(cx - e + 3 + 2 * e / 3, cy), P(cx + e - 3, cy)};
        pDC->Polygon(inner, 3);
        break;
    }
    case 6: {
        // A circle half the size of style 1.
        const int64_t q = s / 4;
        pDC->Ellipse(box(cx - q, cy - q, cx + q, cy + q));
        break;
    }
    case 7: {
        // Four diamonds at e/2 from the centre, each reaching e/2 - 1: e 6 gives 2 at distance 3.
        const int64_t d = e / 2 - 1;
        diamond(cx, cy - e / 2, d);
        diamond(cx - e / 2, cy, d);
        diamond(cx, cy + e / 2, d);
        diamond(cx + e / 2, cy, d);
        break;
    }
    case 8: {
        // Draws a square 4 short of the right and bottom edges, with a six-point band along those
        // edges.
        if (text.isEmpty())
            break;
        const int64_t d = s / 2;
        pDC->Rectangle(box(cx - d, cy - d, cx + d - 4, cy + d - 4));
        const Point band[6] = {P(cx + d - 4, cy - d), P(cx + d - 4, cy + d - 4), P(cx - d, cy + d - 4),
                               P(cx - d + 4, cy + d), P(cx + d, cy + d),         P(cx + d, cy - d + 4)};
        pDC->Polygon(band, 6);
        break;
    }
    default:
        break;
    }
    pDC->RestoreDC(saved);
}
