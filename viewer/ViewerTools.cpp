/*
 * Holds the view-independent tool logic on fixed tables: arrow kinds map to start and end line-end
 * kinds, the Space key walks a tool cycle, and a row per armed tool gives its shape type, cursor,
 * drag state and style changes. One file-scope index holds the current colour key. A tool cursor
 * is drawn into one RGB32 image: first the optional pencil through QPainter, then the preview
 * through a platform DeviceContext, after which white pixels become transparent.
 */
#include "viewer/ViewerTools.h"

#include "annotation/shapes/CFOBaseEndObject.h"
#include "annotation/shapes/FOEndObjectKinds.h"
#include "platform/DeviceContext.h"
#include "viewer/CCoreAssist.h"

#include <QPainter>

#include <algorithm>

using platform::DeviceContext;
using platform::Point;
using platform::Rect;

namespace ViewerTools {

namespace {

struct ArrowEnds {
    int start;
    int end;
};
// Indexed by arrow kind 0..MaxArrowKind as (start, end) line-end kinds: kind 1 gives no start end
// and an end of kind 13, and kind 8 gives (11, 3).
constexpr std::array<ArrowEnds, 9> kArrowEnds{
    {{0, 0}, {0, 13}, {0, 1}, {0, 3}, {0, 5}, {5, 5}, {13, 13}, {1, 1}, {11, 3}}};

// Tool numbers in Space-key order; 4, 9, 11, 12 and 13 are not in it, so CycleTool sends them to
// 0.
constexpr std::array<int, 9> kCycle{0, 1, 2, 10, 3, 5, 6, 7, 8};

// Index into ColorTable; SetColorIndex and StepColorIndex keep it in 0..7, and it starts at 0.
int s_nColorIndex = 0;

constexpr platform::COLORREF kWhite = 0xFFFFFF;

// A line end that lives for one drawing.
struct TransientEnd {
    // CreateArrowObject returns an end with no references, so this takes the one reference the
    // destructor gives back; kind 0 and other kinds outside the factory's range leave p null.
    explicit TransientEnd(int nKind) : p(CreateArrowObject(nKind)) {
        if (p)
            p->AddRef();
    }
    ~TransientEnd() {
        if (p)
            p->Release();
    }
    // Not copyable, so each AddRef is matched by exactly one Release.
    TransientEnd(const TransientEnd&) = delete;
    TransientEnd& operator=(const TransientEnd&) = delete;
    CFOBaseEndObject* p;
};

// Sizes the end from the pen width c (c = 3 gives width 5 and length 9), fills it with the line
// colour and draws it at end, with prev as the line's other point; kind 0 draws nothing.
void DrawLineEnd(DeviceContext& dc, int nKind, int c, const FODrawStyle& s, const Point& end, const Point& prev) {
    const TransientEnd obj(nKind);
    if (!obj.p)
        return;
    obj.p->SetWidth(c + 2);
    obj.p->SetLength(2 * c + 3);
    obj.p->SetLineColor(s.m_crLineColor);
    obj.p->SetLineWidth(c);
    obj.p->SetLineStyle(s.m_nLineStyle);
    obj.p->ClearBrush();
    obj.p->SetBackColor(s.m_crLineColor);
    obj.p->SetEndPoints(end, prev);
    obj.p->Draw(&dc);
}

// A 30 x 30 body at (0, 3) in the line colour: marker styles 2 and 3 are squares, the others
// circles. In a circle the label box shrinks by 3 pixels a side, or by 5 with a narrower font for
// labels of two or more characters; the font height is then fitted to that box.
void DrawMarkerPreview(DeviceContext& dc, const ToolCursorInput& in, const platform::Pen& pen) {
    const platform::COLORREF colour = in.style.m_crLineColor;
    dc.SelectPen(pen);
    dc.SelectBrush(platform::Brush::Solid(colour));
    const Rect body(0, 3, 30, 33);
    const bool bRect = in.nMarkerStyle == 2 || in.nMarkerStyle == 3;
    Rect textBox = body;
    platform::Font font;
    font.faceName = QStringLiteral("Arial");
    font.weight = platform::FW_NORMAL;
    if (bRect) {
        dc.Rectangle(body);
    } else {
        dc.Ellipse(body);
        const int inset = in.strMarkerLabel.size() >= 2 ? 5 : 3;
        textBox.InflateRect(-inset, -inset);
        if (in.strMarkerLabel.size() >= 2)
            font.width = 8;
    }
    font.height = CCoreAssist::GetMarkerFontHeight(&dc, textBox);
    dc.SelectFont(font);
    dc.SetBkMode(platform::TRANSPARENT);
    dc.SetTextColor(kWhite);
    dc.DrawText(in.strMarkerLabel, &textBox, platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE);
}

// Previews start at (16, 16); the null brush keeps figures hollow unless a solid case selects the
// fill brush.
void DrawLargePreview(DeviceContext& dc, const ToolCursorInput& in, const platform::Pen& pen, int c) {
    const FODrawStyle& s = in.style;
    const platform::Brush solid = platform::Brush::Solid(s.m_crFillColor);
    dc.SelectPen(pen);
    dc.SelectBrush(platform::Brush::Null());
    switch (in.nTool) {
    case ViewerTool::Line:
        dc.MoveTo(16, 31);
        dc.LineTo(31, 16);
        DrawLineEnd(dc, s.m_nStartArrow, c, s, Point(16, 31), Point(31, 16));
        DrawLineEnd(dc, s.m_nEndArrow, c, s, Point(31, 16), Point(16, 31));
        break;
    case ViewerTool::Polyline: {
        const Point points[] = {{16, 31}, {16, 16}, {26, 31}, {31, 16}};
        dc.Polyline(points, 4);
        break;
    }
    case ViewerTool::Pen:
        dc.SelectBrush(solid);
        // The dot grows with the line width: width 4 gives the box 16..21.
        dc.Ellipse(16, 16, s.m_nLineWidth + 17, s.m_nLineWidth + 17);
        break;
    case ViewerTool::Text: {
        platform::Font font;
        font.faceName = QStringLiteral("Arial");
        font.weight = platform::FW_BOLD;
        // 16 points at the view's resolution, rounded: at 96 dpi (16 x 96 + 36) / 72 = 1572 / 72,
        // which truncates to 21; the 64-bit product keeps large resolutions from overflowing.
        font.height = -int((16LL * in.nDotsPerInch + 36) / 72);
        dc.SelectFont(font);
        dc.SetBkMode(platform::TRANSPARENT);
        dc.SetTextColor(s.m_crLineColor);
        dc.TextOut(16, 16, QStringLiteral("A"));
        break;
    }
    case ViewerTool::SolidRectangle:
        dc.SelectBrush(solid);
        // The solid variants only add the fill brush, then share the hollow one's outline.
        [[fallthrough]];
    case ViewerTool::Rectangle:
        dc.Rectangle(16, 16, 31, 27);
        break;
    case ViewerTool::SolidEllipse:
        dc.SelectBrush(solid);
        [[fallthrough]];
    case ViewerTool::Ellipse:
        dc.Ellipse(16, 16, 31, 31);
        break;
    case ViewerTool::Brush: {
        // The half width is clamped to 20..31; the default 11 gives a = 20 and b = 26.
        const int a = std::clamp(in.nBrushHalfWidth, 20, 31);
        const int b = a / 2 + 16;
        dc.SelectBrush(solid);
        if (in.nBrushStyle == 2) {
            const Point points[] = {{16, b}, {b, b}, {a + 16, 16}, {b, 16}};
            dc.Polygon(points, 4);
        } else if (in.nBrushStyle == 3) {
            const Point points[] = {{16, 16}, {b, b}, {a + 16, b}, {b, 16}};
            dc.Polygon(points, 4);
        } else if (in.nBrushStyle == 4) {
            dc.SelectPen(platform::Pen::Create(s.m_nLineStyle, 1, s.m_crLineColor));
            dc.MoveTo(16, 16);
            dc.LineTo(b, b);
            dc.MoveTo(b, 16);
            dc.LineTo(16, b);
        } else {
            dc.Ellipse(16, 16, a, a);
        }
        break;
    }
    case ViewerTool::Marker:
        DrawMarkerPreview(dc, in, pen);
        break;
    default:
        break;
    }
}

// Tools 0..12 except 4, 9 and 11; negatives and 13 or more draw nothing.
bool DrawsCursor(int nTool) {
    return nTool >= 0 && nTool <= ViewerTool::Marker && nTool != ViewerTool::Unarmed4 &&
           nTool != ViewerTool::Unarmed9 && nTool != ViewerTool::SelectArrow;
}

} // namespace

// Kinds outside 0..MaxArrowKind give (0, 0) instead of reading past the table.
void GetArrowKinds(int nArrowKind, int& nStart, int& nEnd) {
    const bool bKnown = nArrowKind >= 0 && nArrowKind <= MaxArrowKind;
    nStart = bKnown ? kArrowEnds[size_t(nArrowKind)].start : 0;
    nEnd = bKnown ? kArrowEnds[size_t(nArrowKind)].end : 0;
}

CFOBaseEndObject* CreateArrowObject(int nKind) {
    return nKind >= 1 && nKind <= FOEndObjectKindCount ? FOCreateEndObject(nKind) : nullptr;
}

int GetColorIndex() {
    return s_nColorIndex;
}

void SetColorIndex(int nIndex) {
    // Out-of-range values are ignored and the current index stays.
    if (nIndex >= 0 && nIndex < int(ColorTable.size()))
        s_nColorIndex = nIndex;
}

int StepColorIndex(bool bForward) {
    const int n = int(ColorTable.size());
    // Adding n - 1 instead of subtracting 1 keeps the remainder non-negative: stepping back from 0
    // gives (0 + 7) % 8 = 7.
    s_nColorIndex = bForward ? (s_nColorIndex + 1) % n : (s_nColorIndex + n - 1) % n;
    return s_nColorIndex;
}

int CycleTool(int nTool, bool bForward) {
    const auto it = std::find(kCycle.begin(), kCycle.end(), nTool);
    if (it == kCycle.end())
        return kCycle.front();
    const size_t i = size_t(it - kCycle.begin());
    const size_t n = kCycle.size();
    // Tool 8 forward wraps from index 8 to 0, giving tool 0; tool 3 backward goes from index 4 to
    // 3, giving tool 10.
    return kCycle[bForward ? (i + 1) % n : (i + n - 1) % n];
}

namespace {

// kSolid sets fill type 1 and line style 0; kStroke fills and drops line ends; kLabel is kSolid
// plus white text.
constexpr unsigned kSolid = Filled | PlainLine;
constexpr unsigned kStroke = Filled | NoLineEnds;
constexpr unsigned kLabel = kSolid | WhiteText;

namespace A = ViewerToolArm;
namespace T = ViewerTool;
namespace C = ViewerCursorId;

// The pen takes the fill type 1 only when its style is rebuilt; the brush's line style becomes 0 with its tracking
// pen. The line's and the marker's shape types depend on the line ends and the marker style.
// clang-format off
constexpr ToolArming kToolArming[] = {
    // tool             shape type        cursor       tool   drag state        chosen style  rebuilt style
    {T::Line,           0,                C::Line,     true,  A::LineReady,     0,            0},
    {T::Polyline,       A::PolylineType,  C::Polyline, true,  A::PolylineReady, NoLineEnds,   NoLineEnds},
    {T::Pen,            A::PenType,       C::Stroke,   false, A::PenReady,      NoLineEnds,   kStroke},
    {T::Text,           A::TextType,      C::Text,     true,  A::FigureReady,   0,            0},
    {T::Rectangle,      A::RectangleType, C::Figure,   true,  A::FigureReady,   0,            0},
    {T::Ellipse,        A::EllipseType,   C::Ellipse,  true,  A::EllipseReady,  0,            0},
    {T::SolidRectangle, A::RectangleType, C::Figure,   true,  A::FigureReady,   kSolid,       kSolid},
    {T::SolidEllipse,   A::EllipseType,   C::Ellipse,  true,  A::EllipseReady,  kSolid,       kSolid},
    {T::Brush,          A::BrushType,     C::Stroke,   false, A::BrushReady,    kStroke,      kStroke},
    {T::Marker,         0,                C::Figure,   true,  A::FigureReady,   kLabel,       kLabel},
};
// clang-format on

} // namespace

// Each set bit overwrites its fields; clear bits leave them, so 0 changes nothing.
void ApplyStyleChanges(FODrawStyle& style, unsigned nChanges) {
    if (nChanges & NoLineEnds)
        style.m_nStartArrow = style.m_nEndArrow = 0;
    if (nChanges & Filled)
        style.m_nFillType = 1;
    if (nChanges & PlainLine)
        style.m_nLineStyle = 0;
    if (nChanges & WhiteText)
        style.m_crTextColor = kWhite;
}

// The pointer is into the static table and stays valid for the whole run.
const ToolArming* FindToolArming(int nTool) {
    for (const ToolArming& row : kToolArming) {
        if (row.nTool == nTool)
            return &row;
    }
    return nullptr;
}

int ToolCursorResource(int nTool) {
    const ToolArming* row = FindToolArming(nTool);
    return row ? row->nCursor : 0;
}

// True only for cursor ids in the tool table, so Eraser and PencilIcon give false.
bool IsToolCursorResource(int nId) {
    return std::any_of(std::begin(kToolArming), std::end(kToolArming),
                       [nId](const ToolArming& row) { return row.nCursor == nId; });
}

ToolCursorPicture BuildToolCursorPicture(const ToolCursorInput& in) {
    ToolCursorPicture out;
    if (!DrawsCursor(in.nTool))
        return out;
    const int n = in.bSmall ? 16 : 36;
    QImage image(n, n, QImage::Format_RGB32);
    image.fill(QColor(255, 255, 255));
    // Dots per metre from dots per inch, rounded: 96 / 0.0254 = 3779.5, stored as 3780.
    image.setDotsPerMeterX(int(in.nDotsPerInch / 0.0254 + 0.5));
    image.setDotsPerMeterY(int(in.nDotsPerInch / 0.0254 + 0.5));
    const FODrawStyle& s = in.style;
    // Large cursors use a third of the line width plus one, at most 10: width 6 gives 3, width 30
    // gives 10 rather than 11.
    const int c = in.bSmall ? 1 : std::min(s.m_nLineWidth / 3 + 1, 10);
    const platform::Pen pen = platform::Pen::Create(s.m_nLineStyle, c, s.m_crLineColor);
    // The pencil goes in before the context paints on the same image.
    if (!in.bSmall && in.nTool != ViewerTool::Marker && !in.pencil.isNull()) {
        // The painter ends with this block, before the DeviceContext below opens on the same
        // image.
        QPainter painter(&image);
        painter.drawImage(QRect(0, 0, 24, 24), in.pencil);
    }
    {
        DeviceContext dc(&image);
        if (in.bSmall) {
            // The disc is 6 pixels for widths below 5, else width + 1 up to 15: width 8 gives 9.
            const int d = s.m_nLineWidth < 5 ? 6 : std::min(s.m_nLineWidth + 1, 15);
            dc.SelectPen(pen);
            dc.SelectBrush(platform::Brush::Solid(s.m_crFillColor));
            dc.Ellipse(0, 0, d, d);
            out.hotSpot = Point(0, 0);
        } else {
            DrawLargePreview(dc, in, pen, c);
            out.hotSpot = Point(0, 21);
        }
    }
    // White is the colour key: those pixels show what lies under the cursor.
    out.image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < n; ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.image.scanLine(y));
        for (int x = 0; x < n; ++x) {
            // Only the colour bits are compared; pure white becomes 0, fully transparent, while
            // near-white pixels stay.
            if ((row[x] & 0xFFFFFF) == 0xFFFFFF)
                row[x] = 0;
        }
    }
    return out;
}

} // namespace ViewerTools
