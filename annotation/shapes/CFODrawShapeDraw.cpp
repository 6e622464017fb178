// Drawing of the draw shape (the frame every concrete shape's body is drawn in), the fill painters by fill type, the
// tracking outline, the tab-order badge and the draw-shape record.
//
// Design notes:
// - Pens, brushes and fonts come from the style record's caches; the shape itself makes only its tracking pen.
// - Printing is not offered by this system: a pattern fill on a printer context is drawn with the context's brush as
//   on the screen (the platform's pattern brushes print as they paint).
// - The record is outside input (the clipboard carries it): it is read whole into temporaries and taken over only
//   when it is complete. The attached object must be the null reference (this system never writes another), every
//   property object must be a new object of the property family, and the style record must be among them.
#include "annotation/shapes/CFODrawShape.h"

#include "annotation/shapes/CFOCompProperties.h"
#include "annotation/shapes/FOFillPainters.h"
#include "annotation/shapes/FOGeometry.h"
#include "platform/DeviceContext.h"

#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

using platform::ArchiveException;
using platform::DeviceContext;
using platform::Point;
using platform::Rect;

namespace {

Rect PointsBounds(const Point* points, int nCount) {
    Point topLeft;
    Point bottomRight;
    FOGetPointArrayBounds(topLeft, bottomRight, points, nCount);
    return Rect(topLeft, bottomRight);
}

void OffsetPoints(Point* points, int nCount, int dx, int dy) {
    for (int i = 0; i < nCount; ++i)
        points[i].Offset(dx, dy);
}

bool IsPaintedFill(int nType) {
    return nType >= FO_FILL_FIRST_GRADIENT && nType <= FO_FILL_LAST_TEXTURE;
}

constexpr int kNoFillFrom = 92;

// PolyBezier through the points, closed by a straight line back to the first point when the last differs. False when
// the points cannot form a Bezier outline (1 + 3k points).
bool DrawClosedBezier(DeviceContext* pDC, const Point* points, int nCount) {
    if (nCount < 4 || (nCount - 1) % 3 != 0)
        return false;
    std::vector<uint8_t> types(static_cast<size_t>(nCount), platform::PT_BEZIERTO);
    types[0] = platform::PT_MOVETO;
    std::vector<Point> figure(points, points + nCount);
    if (!(points[nCount - 1] == points[0])) {
        figure.push_back(points[0]);
        types.push_back(platform::PT_LINETO);
    }
    return pDC->PolyDraw(figure.data(), types.data(), static_cast<int>(figure.size()));
}

// The same outline drawn on the screen outside a path: the curve, then its closing line as a line of its own (so a
// wide pen joins nothing at the last point).
void DrawClosedBezierLines(DeviceContext* pDC, const Point* points, int nCount) {
    if (nCount < 4 || (nCount - 1) % 3 != 0)
        return;
    pDC->PolyBezier(points, nCount);
    if (!(points[nCount - 1] == points[0])) {
        pDC->MoveTo(points[nCount - 1].x, points[nCount - 1].y);
        pDC->LineTo(points[0].x, points[0].y);
    }
}

} // namespace

// ---- Tracking outline ----

void CFODrawShape::PrepareTrackDC(DeviceContext* pDC) {
    pDC->SaveDC();
    if (!m_pTrackPen)
        m_pTrackPen = std::make_unique<platform::Pen>(platform::Pen::Create(platform::PS_DOT, 0, 0));
    pDC->SelectPen(*m_pTrackPen);
    pDC->SelectBrush(platform::Brush::Null());
    pDC->SetROP2(platform::R2_NOTXORPEN);
    pDC->SetBkMode(platform::TRANSPARENT);
}

void CFODrawShape::DrawTracking(DeviceContext* pDC) {
    PrepareTrackDC(pDC);
    DrawTrackOutline(pDC);
    RestoreDC(pDC);
}

void CFODrawShape::DrawTrackOutline(DeviceContext* pDC) {
    if (m_nTrackCount > 1)
        pDC->Polygon(m_trackPoints.data(), m_nTrackCount);
}

void CFODrawShape::RestoreDC(DeviceContext* pDC) {
    pDC->RestoreDC(-1);
}

void CFODrawShape::ClearTrackPen() {
    m_pTrackPen.reset();
}

// ---- The drawing chain ----

void CFODrawShape::PrepareShadowDC(DeviceContext* pDC) {
    pDC->SaveDC();
    CFOCompProperties* pProps = GetCompProperties();
    if (!pProps || !m_bAllowShadow)
        return;
    if (const platform::Brush* pBrush = pProps->GetShadowBrush())
        pDC->SelectBrush(*pBrush);
    pDC->SelectPen(platform::Pen::Null());
    pDC->SetBkColor(pProps->GetShadowColor());
    pDC->SetTextColor(pProps->GetShadowPatternColor());
}

void CFODrawShape::DrawShadow(DeviceContext*) {}

void CFODrawShape::EndShadowDC(DeviceContext* pDC) {
    pDC->RestoreDC(-1);
}

void CFODrawShape::PrepareDC(DeviceContext* pDC) {
    pDC->SaveDC();
    CFOCompProperties* pProps = GetCompProperties();
    if (!pProps)
        return;
    if (m_bUsePen) {
        if (const platform::Pen* pPen = pProps->GetPen())
            pDC->SelectPen(*pPen);
        pDC->SetBkMode(platform::TRANSPARENT);
    }
    if (m_bUseBrush) {
        if (const platform::Brush* pBrush = pProps->GetBrush())
            pDC->SelectBrush(*pBrush);
        pDC->SetBkColor(pProps->GetFillColor());
        pDC->SetTextColor(pProps->GetPatternColor());
        pDC->SetBkMode(pProps->GetBrushType() < FO_FILL_FIRST_HATCH ? platform::TRANSPARENT : platform::OPAQUE);
    }
    if (m_bUseFont) {
        if (const platform::Font* pFont = pProps->GetFont(pDC))
            pDC->SelectFont(*pFont);
        pDC->SetTextColor(pProps->GetPatternColor());
    }
}

void CFODrawShape::DrawBodyAlt(DeviceContext*) {}
void CFODrawShape::DrawBody(DeviceContext*) {}
void CFODrawShape::DrawPorts(DeviceContext*, bool) {}

void CFODrawShape::EndDraw(DeviceContext* pDC) {
    pDC->RestoreDC(-1);
}

void CFODrawShape::OnDraw(DeviceContext* pDC) {
    CFOCompProperties* pProps = GetCompProperties();
    if (pProps && !GetStyleInt(FOProp::Visible))
        return;
    if (GetStyleInt(FOProp::ShadowOn)) {
        PrepareShadowDC(pDC);
        DrawShadow(pDC);
        EndShadowDC(pDC);
    }
    PrepareDC(pDC);
    if (pProps) {
        if (GetStyleInt(FOProp::DrawBodyChoice))
            DrawBodyAlt(pDC);
        else
            DrawBody(pDC);
    }
    EndDraw(pDC);
}

// ---- Shadows and fills ----

Point CFODrawShape::GetShadowOffset() const {
    const auto bounded = [this](int nPropId) {
        return std::clamp(GetStyleInt(nPropId), -platform::MaxCoordinate, platform::MaxCoordinate);
    };
    return Point(bounded(FOProp::ShadowOffsetX), bounded(FOProp::ShadowOffsetY));
}

void CFODrawShape::DrawShadowWith(DeviceContext* pDC, Point* points, int nCount, FillFunction fill) {
    const CFOCompProperties* pProps = GetCompProperties();
    if (!pProps || !points || nCount < 1)
        return;
    const Point offset = GetShadowOffset();
    const int dx = offset.x;
    const int dy = offset.y;
    OffsetPoints(points, nCount, dx, dy);
    (this->*fill)(pDC, points, nCount, pProps->GetShadowColor(), pProps->GetShadowPatternColor(),
                  pProps->GetShadowBrushType());
    OffsetPoints(points, nCount, -dx, -dy);
}

void CFODrawShape::DrawShadowPolygon(DeviceContext* pDC, Point* points, int nCount) {
    DrawShadowWith(pDC, points, nCount, &CFODrawShape::FillPolygon);
}

void CFODrawShape::DrawShadowBezier(DeviceContext* pDC, Point* points, int nCount) {
    DrawShadowWith(pDC, points, nCount, &CFODrawShape::FillBezier);
}

void CFODrawShape::DrawShadowPolygon2(DeviceContext* pDC, Point* points, int nCount) {
    DrawShadowWith(pDC, points, nCount, &CFODrawShape::FillPolygon2);
}

template <class Figure>
void CFODrawShape::PaintClippedFill(DeviceContext* pDC, const Point* points, int nCount, platform::COLORREF crColor,
                                    platform::COLORREF crPattern, int nFillType, Figure figure) {
    pDC->SaveDC();
    pDC->BeginPath();
    figure();
    pDC->CloseFigure();
    pDC->EndPath();
    pDC->SelectClipPath(platform::RGN_AND);
    const Rect r = PointsBounds(points, nCount);
    if (nFillType >= FO_FILL_FIRST_TEXTURE)
        FODrawTexture(pDC, r, true, nFillType - FO_FILL_FIRST_TEXTURE, nullptr);
    else
        FillRectByType(pDC, r, crColor, crPattern, nFillType - FO_FILL_FIRST_GRADIENT);
    pDC->RestoreDC(-1);
}

void CFODrawShape::FillPolygon(DeviceContext* pDC, const Point* points, int nCount, platform::COLORREF crColor,
                               platform::COLORREF crPattern, int nFillType) {
    if (!points || nCount < 1 || nFillType >= kNoFillFrom)
        return;
    if (IsPaintedFill(nFillType)) {
        PaintClippedFill(pDC, points, nCount, crColor, crPattern, nFillType, [&] { pDC->Polyline(points, nCount); });
        const platform::Brush previous = pDC->SelectBrush(platform::Brush::Null());
        pDC->Polygon(points, nCount);
        pDC->SelectBrush(previous);
        return;
    }
    // Hollow, solid, patterns and hatches: the brush the context holds.
    pDC->Polygon(points, nCount);
}

void CFODrawShape::FillBezier(DeviceContext* pDC, const Point* points, int nCount, platform::COLORREF crColor,
                              platform::COLORREF crPattern, int nFillType) {
    if (!points || nCount < 1 || nFillType >= kNoFillFrom)
        return;
    if (IsPaintedFill(nFillType)) {
        PaintClippedFill(pDC, points, nCount, crColor, crPattern, nFillType,
                         [&] { DrawClosedBezier(pDC, points, nCount); });
        DrawClosedBezierLines(pDC, points, nCount);
        return;
    }
    pDC->BeginPath();
    DrawClosedBezier(pDC, points, nCount);
    pDC->EndPath();
    pDC->StrokeAndFillPath();
}

void CFODrawShape::FillPolygon2(DeviceContext* pDC, const Point* points, int nCount, platform::COLORREF crColor,
                                platform::COLORREF crPattern, int nFillType) {
    if (!points || nCount < 1 || nFillType >= kNoFillFrom)
        return;
    if (IsPaintedFill(nFillType)) {
        PaintClippedFill(pDC, points, nCount, crColor, crPattern, nFillType, [&] { pDC->PolyBezier(points, nCount); });
        const platform::Brush previous = pDC->SelectBrush(platform::Brush::Null());
        pDC->PolyBezier(points, nCount);
        pDC->SelectBrush(previous);
        return;
    }
    pDC->BeginPath();
    pDC->PolyBezier(points, nCount);
    pDC->EndPath();
    pDC->StrokeAndFillPath();
}

void CFODrawShape::FillRectByType(DeviceContext* pDC, const Rect& rect, platform::COLORREF crColor,
                                  platform::COLORREF crPattern, int nKind) {
    FODrawFill(pDC, rect, crColor, crPattern, nKind, nullptr);
}

void CFODrawShape::DrawText(DeviceContext* pDC, const QString& text, const Rect& rect, unsigned nFormat) {
    const int oldMode = pDC->SetBkMode(platform::TRANSPARENT);
    const platform::COLORREF oldColor = pDC->GetTextColor();
    if (const CFOCompProperties* pProps = GetCompProperties())
        pDC->SetTextColor(pProps->GetFontColor());
    Rect r = rect;
    pDC->DrawText(text, &r, nFormat);
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldColor);
}

void CFODrawShape::DrawTabOrder(DeviceContext* pDC) {
    const QString text =
        GetCompProperties() ? QString::number(static_cast<uint32_t>(GetStyleInt(FOProp::TabOrder))) : QString();
    const platform::Size extent = pDC->GetTextExtent(text);
    const int left = m_rcPosition.left - 6;
    const int top = m_rcPosition.top - 6;
    const int width = std::max(18, extent.cx + 6);
    const int height = std::max(16, extent.cy + 2);
    Rect badge(left, top, left + width, top + height);
    pDC->FillSolidRect(badge, FrameColor);
    pDC->DrawText(text, &badge, platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE);
}

// ---- Record ----

void CFODrawShape::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        CFOBaseShape::Serialize(ar);
        ar << m_bFreeTransform;
        ar << m_rcPosition.left << m_rcPosition.top << m_rcPosition.right << m_rcPosition.bottom;
        ar << m_bUseBrush << m_bUsePen << m_bUseFont << m_bAllowShadow;
        ar << static_cast<int32_t>(m_properties.size());
        for (const auto& pProps : m_properties)
            ar.WriteObject(pProps.get());
        ar.WriteObject(m_pAttached.get());
        ar << m_nPointCount << m_bCanEditPoints << int32_t(1);
        // A stroke has hundreds of points: they take one stretch of room.
        if (m_nPointCount > 0) {
            unsigned char* p = ar.Extend(qsizetype(m_nPointCount) * 8);
            for (int i = 0; i < m_nPointCount; ++i, p += 8) {
                qToLittleEndian<int32_t>(m_originalPoints[i].x, p);
                qToLittleEndian<int32_t>(m_originalPoints[i].y, p + 4);
            }
        }
        CFOMatrix matrix;
        if (m_pMatrix)
            matrix = *m_pMatrix;
        matrix.Serialize(ar);
        ar << m_nSpare;
        return;
    }

    TakeDrawRecord(ReadDrawRecord(ar));
}

CFODrawShape::DrawRecord CFODrawShape::ReadDrawRecord(platform::Archive& ar) {
    CFOBaseShape::Serialize(ar);
    DrawRecord record;
    Rect& rcPosition = record.rcPosition;
    ar >> record.bFreeTransform >> rcPosition.left >> rcPosition.top >> rcPosition.right >> rcPosition.bottom;
    for (int32_t& flag : record.flags)
        ar >> flag;

    int32_t nProps = 0;
    ar >> nProps;
    // Every archived object takes at least two bytes.
    if (nProps < 0 || nProps > ar.Remaining() / 2)
        throw ArchiveException(ArchiveException::BadLength);
    std::vector<std::unique_ptr<CFOBaseProperties>>& properties = record.properties;
    properties.reserve(static_cast<size_t>(nProps));
    for (int32_t i = 0; i < nProps; ++i) {
        bool created = false;
        CFOBaseProperties* pProps = ar.ReadObjectAs<CFOBaseProperties>(&created);
        if (!pProps)
            throw ArchiveException(ArchiveException::BadClass);
        // A back-reference would share an object that another reader owns.
        if (!created)
            throw ArchiveException(ArchiveException::BadIndex);
        properties.emplace_back(pProps);
    }

    // The attached object: only the null reference is taken; no object of any other class is made from a record.
    uint16_t attachedTag = 0;
    ar >> attachedTag;
    if (attachedTag != 0)
        throw ArchiveException(ArchiveException::BadClass);

    int32_t nPoints = 0;
    int32_t ignored = 0;
    ar >> nPoints >> record.bCanEditPoints >> ignored;
    if (nPoints < 0 || nPoints > ar.Remaining() / 8)
        throw ArchiveException(ArchiveException::BadLength);
    PointArray& originals = record.originals;
    originals.resize(static_cast<size_t>(nPoints));
    for (Point& p : originals)
        ar >> p.x >> p.y;
    CFOMatrix& matrix = record.matrix;
    matrix.Serialize(ar);
    ar >> record.nSpare;

    // Points no drawing can have are refused, as they are stored and as they are drawn (through the transform). The
    // position rectangle is rebuilt from the points with the hit area and may reach past them by a pen's or an
    // arrow's width, so it has a bound of twice that: a shape with points at the bound still loads once saved, and a
    // shape without points (whose rectangle is never rebuilt) places its text far inside the int range.
    const auto inPositionRange = [](int32_t v) { return std::abs(int64_t(v)) <= 2 * int64_t(platform::MaxCoordinate); };
    if (!inPositionRange(rcPosition.left) || !inPositionRange(rcPosition.top) || !inPositionRange(rcPosition.right) ||
        !inPositionRange(rcPosition.bottom))
        throw ArchiveException(ArchiveException::Generic);
    for (const Point& p : originals) {
        Point mapped = p;
        matrix.TransformPoint(mapped);
        if (!platform::IsPointInRange(p) || !platform::IsPointInRange(mapped))
            throw ArchiveException(ArchiveException::Generic);
    }

    const auto style = std::find_if(properties.begin(), properties.end(),
                                    [](const auto& p) { return p->GetId() == FORecordId::Style; });
    if (style == properties.end() || !(*style)->IsKindOf(&CFOCompProperties::classInfo))
        throw ArchiveException(ArchiveException::BadClass);

    return record;
}

void CFODrawShape::TakeDrawRecord(DrawRecord&& record) {
    m_bFreeTransform = record.bFreeTransform;
    m_rcPosition = record.rcPosition;
    m_bUseBrush = record.flags[0];
    m_bUsePen = record.flags[1];
    m_bUseFont = record.flags[2];
    m_bAllowShadow = record.flags[3];
    m_properties = std::move(record.properties);
    m_pAttached.reset();
    SetPointCount(int(record.originals.size()));
    m_originalPoints = std::move(record.originals);
    m_bCanEditPoints = record.bCanEditPoints;
    m_pMatrix = std::make_unique<CFOMatrix>(record.matrix);
    m_nSpare = record.nSpare;
    SetCursorKind(GetStyleInt(FOProp::CursorKind));
    ApplyMatrix();
}
