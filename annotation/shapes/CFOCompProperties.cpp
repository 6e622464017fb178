#include "annotation/shapes/CFOCompProperties.h"

#include "annotation/shapes/CFOBrushCache.h"
#include "annotation/shapes/CFOPenCache.h"
#include "annotation/shapes/FOGlobalData.h"
#include "annotation/shapes/FO_VALUE.h"
#include "platform/DeviceContext.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

ORV_IMPLEMENT_SERIAL(CFOCompProperties, &CFOBaseProperties::classInfo, CFOBaseProperties::Schema)

namespace {

using platform::COLORREF;

CFOCompProperties::CacheLookup s_lookup = CFOCompProperties::DefaultCacheLookup();

// The resolution of the screen, which a memory context compatible with it shares (its mapping is one logical unit
// a pixel).
constexpr int kScreenPixelsPerInch = 96;

int Saturate(int64_t v) {
    return int(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

int64_t Abs64(int64_t v) {
    return v < 0 ? -v : v;
}

constexpr unsigned kPens = CFOCompProperties::DropPen | CFOCompProperties::DropShadowPen;
constexpr unsigned kShadowPenBrush = CFOCompProperties::DropShadowBrush | CFOCompProperties::DropShadowPen;

} // namespace

// One entry a property: its kind, member, the caches its setter drops and its range.
#define ORV_INT(id, member, drops)                                                                                     \
    { id, FOValueKind::Int, &CFOCompProperties::member, nullptr, nullptr, drops, false, 0, 0 }
#define ORV_RANGED(id, member, drops, lo, hi)                                                                          \
    { id, FOValueKind::Int, &CFOCompProperties::member, nullptr, nullptr, drops, true, lo, hi }
#define ORV_BOOL(id, member, drops)                                                                                    \
    { id, FOValueKind::Bool, &CFOCompProperties::member, nullptr, nullptr, drops, false, 0, 0 }
#define ORV_COLOR(id, member, drops)                                                                                   \
    { id, FOValueKind::Color, nullptr, &CFOCompProperties::member, nullptr, drops, false, 0, 0 }
#define ORV_STRING(id, member, drops)                                                                                  \
    { id, FOValueKind::String, nullptr, nullptr, &CFOCompProperties::member, drops, false, 0, 0 }

const CFOCompProperties::PropertyInfo CFOCompProperties::s_properties[60] = {
    ORV_STRING(FOProp::Caption, m_strCaption, 0),
    ORV_INT(FOProp::HorzAlign, m_nHorzAlign, 0),
    ORV_INT(FOProp::VertAlign, m_nVertAlign, 0),
    ORV_BOOL(FOProp::WordWrap, m_bWordWrap, 0),
    ORV_STRING(FOProp::ObjectName, m_strObjectName, 0),
    ORV_INT(FOProp::ShapeType, m_nShapeType, 0),
    ORV_BOOL(FOProp::Visible, m_bVisible, 0),
    ORV_BOOL(FOProp::LineDialogFlag, m_bLineDialogFlag, 0),
    ORV_INT(FOProp::TabOrder, m_nTabOrder, 0),
    ORV_BOOL(FOProp::DrawBodyChoice, m_bDrawBodyChoice, 0),
    ORV_BOOL(FOProp::AnchorMark, m_bAnchorMark, 0),
    ORV_BOOL(FOProp::SpareFlag, m_bSpareFlag, 0),
    ORV_BOOL(FOProp::SelectionFlag, m_bSelectionFlag, 0),
    ORV_BOOL(FOProp::Locked, m_bLocked, 0),
    ORV_BOOL(FOProp::ProtectResize, m_bProtectResize, 0),
    ORV_BOOL(FOProp::ProtectSelect, m_bProtectSelect, 0),
    ORV_BOOL(FOProp::ProtectMove, m_bProtectMove, 0),
    ORV_BOOL(FOProp::ProtectRotate, m_bProtectRotate, 0),
    ORV_BOOL(FOProp::ProtectPrint, m_bProtectPrint, 0),
    ORV_BOOL(FOProp::ProtectCopy, m_bProtectCopy, 0),
    ORV_BOOL(FOProp::ProtectDelete, m_bProtectDelete, 0),
    ORV_BOOL(FOProp::KeepAspect, m_bKeepAspect, 0),
    ORV_INT(FOProp::LineWidth, m_nPenWidth, kPens),
    ORV_COLOR(FOProp::LineColor, m_crLine, DropPen),
    ORV_RANGED(FOProp::LineStyle, m_nPenStyle, kPens, 0, FOPropRange::MaxLineStyle),
    ORV_COLOR(FOProp::ShadowColor, m_crShadow, kShadowPenBrush),
    ORV_COLOR(FOProp::ShadowPatternColor, m_crShadowPattern, kShadowPenBrush),
    ORV_INT(FOProp::ShadowOffsetX, m_nShadowOffsetX, 0),
    ORV_INT(FOProp::ShadowOffsetY, m_nShadowOffsetY, 0),
    ORV_RANGED(FOProp::ShadowFillType, m_nShadowBrushType, DropShadowBrush, 0, FOPropRange::MaxFillType),
    ORV_RANGED(FOProp::ShadowFillStyle, m_nShadowBrushStyle, DropShadowBrush, 0, FOPropRange::MaxFillStyle),
    ORV_BOOL(FOProp::ShadowOn, m_bShadow, 0),
    ORV_STRING(FOProp::FaceName, m_strFaceName, DropFont),
    ORV_RANGED(FOProp::FontPointSize, m_nPointSize, DropFont, FOPropRange::MinPointSize, INT_MAX),
    ORV_INT(FOProp::FontHeight, m_nFontHeight, DropFont),
    ORV_COLOR(FOProp::FontColor, m_crText, DropFont),
    ORV_RANGED(FOProp::FontWeight, m_nWeight, DropFont, 0, FOPropRange::MaxFontWeight),
    ORV_BOOL(FOProp::FontItalic, m_bItalic, DropFont),
    ORV_BOOL(FOProp::FontUnderline, m_bUnderline, DropFont),
    ORV_BOOL(FOProp::FontStrikeOut, m_bStrikeOut, DropFont),
    ORV_COLOR(FOProp::FillColor, m_crFill, DropBrush),
    ORV_BOOL(FOProp::FillFlag, m_bFillFlag, DropBrush),
    ORV_RANGED(FOProp::FillType, m_nBrushType, DropBrush, 0, FOPropRange::MaxFillType),
    ORV_RANGED(FOProp::FillStyle, m_nBrushStyle, DropBrush, 0, FOPropRange::MaxFillStyle),
    ORV_COLOR(FOProp::PatternColor, m_crPattern, DropBrush),
    ORV_COLOR(FOProp::BulletColor, m_crBullet, 0),
    ORV_INT(FOProp::BulletType, m_nBulletType, 0),
    ORV_INT(FOProp::LinkAction, m_nLinkAction, 0),
    ORV_INT(FOProp::CursorKind, m_nCursorKind, 0),
    ORV_STRING(FOProp::LinkTarget, m_strLinkTarget, 0),
    ORV_INT(FOProp::StartArrowKind, m_nStartArrowKind, 0),
    ORV_INT(FOProp::EndArrowKind, m_nEndArrowKind, 0),
    ORV_INT(FOProp::StartArrowWidth, m_nStartArrowWidth, 0),
    ORV_INT(FOProp::EndArrowWidth, m_nEndArrowWidth, 0),
    ORV_INT(FOProp::StartArrowLength, m_nStartArrowLength, 0),
    ORV_INT(FOProp::EndArrowLength, m_nEndArrowLength, 0),
    ORV_BOOL(FOProp::NoLine, m_bNoLine, kPens),
    ORV_INT(FOProp::PortWidth, m_nPortWidth, 0),
    ORV_INT(FOProp::PortHeight, m_nPortHeight, 0),
    ORV_INT(FOProp::PortKind, m_nPortKind, 0),
};

#undef ORV_INT
#undef ORV_RANGED
#undef ORV_BOOL
#undef ORV_COLOR
#undef ORV_STRING

void CFOCompProperties::SetCacheLookup(const CacheLookup& lookup) {
    s_lookup = lookup;
}

CFOCompProperties::CacheLookup CFOCompProperties::DefaultCacheLookup() {
    CacheLookup lookup;
    lookup.getPen = [](int style, int width, COLORREF color) {
        return CFOPenCache::GetInstance()->GetPen(style, width, color);
    };
    lookup.getBrush = [](int fillType, COLORREF color) {
        return CFOBrushCache::GetInstance()->GetBrush(fillType, color);
    };
    lookup.makeBrush = [](int fillType, COLORREF color) { return CFOBrushObject(fillType, color).MakeBrush(); };
    return lookup;
}

COLORREF CFOCompProperties::DefaultFillColor() {
    return FOGlobalData::GetInstance().clr3DFace;
}

COLORREF CFOCompProperties::DefaultShadowColor() {
    static const COLORREF atStart = FOGlobalData::GetInstance().clrBtnShadow;
    return atStart;
}

const CFOCompProperties::PropertyInfo* CFOCompProperties::FindProperty(int nPropId) {
    // Sorted by id; a linear walk of 60 entries is cheaper than anything cleverer at this size.
    for (const PropertyInfo& info : s_properties) {
        if (info.id == nPropId)
            return &info;
    }
    return nullptr;
}

bool CFOCompProperties::InRange(const PropertyInfo& info, int32_t v) {
    return !info.ranged || (v >= info.minValue && v <= info.maxValue);
}

CFOCompProperties::CFOCompProperties(int32_t nId)
    : CFOBaseProperties(nId), m_nShapeType(0), m_bVisible(1), m_bLineDialogFlag(0), m_nTabOrder(0),
      m_bDrawBodyChoice(0), m_bAnchorMark(0), m_bSpareFlag(1), m_bLocked(0), m_bSelectionFlag(1),
      m_crFill(DefaultFillColor()), m_bFillFlag(1), m_nBrushType(1), m_nBrushStyle(3),
      m_strFaceName(QStringLiteral("Tahoma")), m_nPointSize(12), m_nFontHeight(0), m_crText(0), m_nWeight(400),
      m_bItalic(0), m_bUnderline(0), m_bStrikeOut(0), m_nHorzAlign(1), m_nVertAlign(1), m_bWordWrap(0), m_nPenWidth(1),
      m_crLine(0), m_bNoLine(0), m_nPenStyle(0), m_crPattern(0), m_bShadow(0), m_crShadow(DefaultShadowColor()),
      m_crShadowPattern(0), m_nShadowOffsetX(4), m_nShadowOffsetY(4), m_nShadowBrushType(1), m_nShadowBrushStyle(3),
      m_crBullet(0), m_nBulletType(0), m_nLinkAction(0), m_nCursorKind(0), m_nStartArrowKind(0), m_nEndArrowKind(0),
      m_nStartArrowWidth(5), m_nEndArrowWidth(5), m_nStartArrowLength(6), m_nEndArrowLength(6), m_bProtectResize(0),
      m_bProtectSelect(0), m_bProtectMove(0), m_bProtectRotate(0), m_bProtectPrint(0), m_bProtectCopy(0),
      m_bProtectDelete(0), m_bKeepAspect(0), m_nPortWidth(8), m_nPortHeight(8), m_nPortKind(0) {
    // A virtual call from a constructor reaches this class's own conversion, as intended for the default.
    m_nFontHeight = CFOCompProperties::PointsToLogical(m_nPointSize, nullptr, true);
}

CFOCompProperties::CFOCompProperties(const CFOCompProperties& other) : CFOBaseProperties(other) {
    CopyProperties(other);
}

CFOCompProperties& CFOCompProperties::operator=(const CFOCompProperties& other) {
    if (this != &other) {
        m_nId = other.m_nId;
        CopyProperties(other);
    }
    return *this;
}

CFOCompProperties::~CFOCompProperties() = default;

void CFOCompProperties::CopyProperties(const CFOCompProperties& other) {
    for (const PropertyInfo& info : s_properties) {
        if (info.intMember)
            this->*info.intMember = other.*info.intMember;
        else if (info.colorMember)
            this->*info.colorMember = other.*info.colorMember;
        else
            this->*info.stringMember = other.*info.stringMember;
    }
    DropCaches(DropPen | DropShadowPen | DropBrush | DropShadowBrush | DropFont);
}

void CFOCompProperties::DropCaches(unsigned drops) {
    if (drops & DropPen)
        ResetPen();
    if (drops & DropShadowPen)
        ResetShadowPen();
    if (drops & DropBrush)
        ResetBrush();
    if (drops & DropShadowBrush)
        ResetShadowBrush();
    if (drops & DropFont)
        ResetFont();
}

// ---- record --------------------------------------------------------------------------------------------------------

void CFOCompProperties::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        CFOBaseProperties::Serialize(ar);
        for (int id : kStyleRecordFieldOrder) {
            const PropertyInfo& info = *FindProperty(id);
            if (info.intMember)
                ar << this->*info.intMember;
            else if (info.colorMember)
                ar << this->*info.colorMember;
            else
                ar << this->*info.stringMember;
        }
        return;
    }

    // Read into a copy, so that a record that ends early or is refused by the archive leaves this one unchanged.
    CFOCompProperties loaded(*this);
    loaded.CFOBaseProperties::Serialize(ar);
    for (int id : kStyleRecordFieldOrder) {
        const PropertyInfo& info = *FindProperty(id);
        if (info.intMember)
            ar >> loaded.*info.intMember;
        else if (info.colorMember)
            ar >> loaded.*info.colorMember;
        else
            ar >> loaded.*info.stringMember;
    }
    // The record is outside input: a value its setter would refuse keeps this record's value.
    for (const PropertyInfo& info : s_properties) {
        if (info.ranged && !InRange(info, loaded.*info.intMember))
            loaded.*info.intMember = this->*info.intMember;
    }
    *this = loaded;
}

// ---- properties by number ------------------------------------------------------------------------------------------

bool CFOCompProperties::Apply(const PropertyInfo& info, const FO_VALUE& value, platform::DeviceContext* pDC) {
    switch (info.kind) {
    case FOValueKind::Bool:
    case FOValueKind::Int: {
        const int32_t v = info.kind == FOValueKind::Bool ? value.m_bValue : value.m_nValue;
        if (!InRange(info, v))
            return false;
        DropCaches(info.drops);
        if (info.id == FOProp::FontPointSize) {
            m_nPointSize = v;
            m_nFontHeight = PointsToLogical(v, pDC, true);
        } else if (info.id == FOProp::FontHeight) {
            m_nFontHeight = v;
            m_nPointSize = LogicalToPoints(v, pDC, true);
        } else {
            this->*info.intMember = v;
        }
        return true;
    }
    case FOValueKind::Color:
        DropCaches(info.drops);
        this->*info.colorMember = value.m_crValue;
        return true;
    default:
        DropCaches(info.drops);
        this->*info.stringMember = value.m_strValue;
        return true;
    }
}

bool CFOCompProperties::SetValue(int nPropId, const FO_VALUE& value) {
    const PropertyInfo* info = FindProperty(nPropId);
    return info && Apply(*info, value, nullptr);
}

bool CFOCompProperties::GetValue(FO_VALUE& value, int nPropId) const {
    const PropertyInfo* info = FindProperty(nPropId);
    if (!info)
        return false;
    value.m_nType = info->kind;
    switch (info->kind) {
    case FOValueKind::Bool:
        value.m_bValue = this->*info->intMember;
        break;
    case FOValueKind::Int:
        value.m_nValue = this->*info->intMember;
        break;
    case FOValueKind::Color:
        value.m_crValue = this->*info->colorMember;
        break;
    default:
        value.m_strValue = this->*info->stringMember;
        break;
    }
    return true;
}

bool CFOCompProperties::IsValueAccepted(int nPropId, const FO_VALUE& value) const {
    const PropertyInfo* info = FindProperty(nPropId);
    if (!info)
        return false;
    if (info->kind == FOValueKind::Bool)
        return InRange(*info, value.m_bValue);
    if (info->kind == FOValueKind::Int)
        return InRange(*info, value.m_nValue);
    return true;
}

std::unique_ptr<CFOBaseProperties> CFOCompProperties::Clone() const {
    return std::make_unique<CFOCompProperties>(*this);
}

bool CFOCompProperties::IsEqual(const CFOBaseProperties& other) const {
    const auto* o = dynamic_cast<const CFOCompProperties*>(&other);
    if (!o || m_nId != o->m_nId)
        return false;
    for (const PropertyInfo& info : s_properties) {
        if (info.intMember) {
            if (this->*info.intMember != o->*info.intMember)
                return false;
        } else if (info.colorMember) {
            if (this->*info.colorMember != o->*info.colorMember)
                return false;
        } else if (this->*info.stringMember != o->*info.stringMember) {
            return false;
        }
    }
    return true;
}

// ---- named setters -------------------------------------------------------------------------------------------------

bool CFOCompProperties::SetIntProperty(int nPropId, int32_t v) {
    FO_VALUE value;
    value.m_bValue = v;
    value.m_nValue = v;
    return Apply(*FindProperty(nPropId), value, nullptr);
}

bool CFOCompProperties::SetColorProperty(int nPropId, COLORREF cr) {
    FO_VALUE value;
    value.m_crValue = cr;
    return Apply(*FindProperty(nPropId), value, nullptr);
}

bool CFOCompProperties::SetBrushType(int nType) {
    return SetIntProperty(FOProp::FillType, nType);
}
bool CFOCompProperties::SetBrushStyle(int nStyle) {
    return SetIntProperty(FOProp::FillStyle, nStyle);
}
bool CFOCompProperties::SetPatternColor(COLORREF cr) {
    return SetColorProperty(FOProp::PatternColor, cr);
}
bool CFOCompProperties::SetShadowBrushType(int nType) {
    return SetIntProperty(FOProp::ShadowFillType, nType);
}
bool CFOCompProperties::SetShadowBrushStyle(int nStyle) {
    return SetIntProperty(FOProp::ShadowFillStyle, nStyle);
}
bool CFOCompProperties::SetShadowColor(COLORREF cr) {
    return SetColorProperty(FOProp::ShadowColor, cr);
}
bool CFOCompProperties::SetShadowPatternColor(COLORREF cr) {
    return SetColorProperty(FOProp::ShadowPatternColor, cr);
}
bool CFOCompProperties::SetLineColor(COLORREF cr) {
    return SetColorProperty(FOProp::LineColor, cr);
}
bool CFOCompProperties::SetPenWidth(int nWidth) {
    return SetIntProperty(FOProp::LineWidth, nWidth);
}
bool CFOCompProperties::SetPenStyle(int nStyle) {
    return SetIntProperty(FOProp::LineStyle, nStyle);
}
bool CFOCompProperties::SetNoLine(bool bNoLine) {
    return SetIntProperty(FOProp::NoLine, bNoLine ? 1 : 0);
}
bool CFOCompProperties::SetFontColor(COLORREF cr) {
    return SetColorProperty(FOProp::FontColor, cr);
}
bool CFOCompProperties::SetFontWeight(int nWeight) {
    return SetIntProperty(FOProp::FontWeight, nWeight);
}
bool CFOCompProperties::SetFontItalic(bool bItalic) {
    return SetIntProperty(FOProp::FontItalic, bItalic ? 1 : 0);
}
bool CFOCompProperties::SetFontUnderline(bool bUnderline) {
    return SetIntProperty(FOProp::FontUnderline, bUnderline ? 1 : 0);
}
bool CFOCompProperties::SetFontStrikeOut(bool bStrikeOut) {
    return SetIntProperty(FOProp::FontStrikeOut, bStrikeOut ? 1 : 0);
}

bool CFOCompProperties::SetFaceName(const QString& strFaceName) {
    FO_VALUE value;
    value.m_strValue = strFaceName;
    return Apply(*FindProperty(FOProp::FaceName), value, nullptr);
}

bool CFOCompProperties::SetFontPointSize(int nSize, platform::DeviceContext* pDC) {
    FO_VALUE value;
    value.m_nValue = nSize;
    return Apply(*FindProperty(FOProp::FontPointSize), value, pDC);
}

bool CFOCompProperties::SetFontHeight(int nHeight, platform::DeviceContext* pDC) {
    FO_VALUE value;
    value.m_nValue = nHeight;
    return Apply(*FindProperty(FOProp::FontHeight), value, pDC);
}

// ---- pens, brushes and the font ------------------------------------------------------------------------------------

CFOCompProperties::PenKey CFOCompProperties::GetPenKey() const {
    return {m_bNoLine ? NoPenStyle : m_nPenStyle, m_nPenWidth, m_crLine};
}

CFOCompProperties::PenKey CFOCompProperties::GetShadowPenKey() const {
    return {m_bNoLine ? NoPenStyle : m_nPenStyle, m_nPenWidth,
            m_nShadowBrushType == 1 ? m_crShadow : m_crShadowPattern};
}

CFOCompProperties::BrushKey CFOCompProperties::GetBrushKey() const {
    const int t = m_nBrushType;
    const bool fillColour = t == 0 || t == 1 || (t >= 42 && t <= 99);
    return {t, fillColour ? m_crFill : m_crPattern};
}

CFOCompProperties::BrushKey CFOCompProperties::GetShadowBrushKey() const {
    const int t = m_nShadowBrushType;
    return {t, t >= 2 && t <= 41 ? m_crShadowPattern : m_crShadow};
}

const platform::Pen* CFOCompProperties::GetPen() {
    if (!m_pPen && s_lookup.getPen) {
        const PenKey key = GetPenKey();
        m_pPen = s_lookup.getPen(key.nStyle, key.nWidth, key.crColor);
    }
    return m_pPen;
}

const platform::Pen* CFOCompProperties::GetShadowPen() {
    if (!m_pShadowPen && s_lookup.getPen) {
        const PenKey key = GetShadowPenKey();
        m_pShadowPen = s_lookup.getPen(key.nStyle, key.nWidth, key.crColor);
    }
    return m_pShadowPen;
}

const platform::Brush* CFOCompProperties::GetBrush() {
    if (!m_pBrush && s_lookup.getBrush) {
        const BrushKey key = GetBrushKey();
        m_pBrush = s_lookup.getBrush(key.nFillType, key.crColor);
    }
    return m_pBrush;
}

const platform::Brush* CFOCompProperties::GetShadowBrush() {
    if (!m_pShadowBrush && s_lookup.getBrush) {
        const BrushKey key = GetShadowBrushKey();
        m_pShadowBrush = s_lookup.getBrush(key.nFillType, key.crColor);
    }
    return m_pShadowBrush;
}

platform::Brush CFOCompProperties::CreateBrush() const {
    if (!s_lookup.makeBrush)
        return platform::Brush::Null();
    const BrushKey key = GetBrushKey();
    return s_lookup.makeBrush(key.nFillType, key.crColor);
}

platform::Brush CFOCompProperties::CreateShadowBrush() const {
    // Shadows are never painted with gradients, textures or grid lines: every type from 42 up is the null brush.
    const BrushKey key = GetShadowBrushKey();
    if (!s_lookup.makeBrush || key.nFillType < 0 || key.nFillType >= 42)
        return platform::Brush::Null();
    return s_lookup.makeBrush(key.nFillType, key.crColor);
}

platform::Font CFOCompProperties::CreateFont(platform::DeviceContext* pDC) const {
    int height = m_nFontHeight;
    if (height < 1)
        height = PointsToLogical(m_nPointSize, pDC, true);
    platform::Font font;
    font.height = height == INT_MIN ? INT_MAX : -height;
    font.weight = m_nWeight;
    font.italic = m_bItalic != 0;
    font.underline = m_bUnderline != 0;
    font.strikeOut = m_bStrikeOut != 0;
    font.faceName = m_strFaceName.left(MaxFaceNameLength);
    font.charSet = 1;
    return font;
}

const platform::Font* CFOCompProperties::GetFont(platform::DeviceContext* pDC) {
    if (!m_pFont)
        m_pFont = std::make_unique<platform::Font>(CreateFont(pDC));
    return m_pFont.get();
}

int CFOCompProperties::PointsToLogical(int nPoints, platform::DeviceContext* pDC, bool bVertical) const {
    const int dpiX = pDC ? pDC->GetDeviceCaps(platform::LOGPIXELSX) : kScreenPixelsPerInch;
    const int dpiY = pDC ? pDC->GetDeviceCaps(platform::LOGPIXELSY) : kScreenPixelsPerInch;
    const int px = Saturate(int64_t(dpiX) * nPoints / 72);
    const int py = Saturate(int64_t(dpiY) * nPoints / 72);
    if (!pDC)
        return Saturate(Abs64(bVertical ? py : px));
    platform::Point pts[2] = {platform::Point(px, py), platform::Point(0, 0)};
    pDC->DPtoLP(pts, 2);
    return Saturate(bVertical ? Abs64(int64_t(pts[0].y) - pts[1].y) : Abs64(int64_t(pts[0].x) - pts[1].x));
}

int CFOCompProperties::LogicalToPoints(int nLogical, platform::DeviceContext* pDC, bool bVertical) const {
    const int dpi =
        pDC ? pDC->GetDeviceCaps(bVertical ? platform::LOGPIXELSY : platform::LOGPIXELSX) : kScreenPixelsPerInch;
    if (dpi <= 0)
        return 0;
    int64_t d = Abs64(nLogical);
    if (pDC) {
        platform::Point pts[2] = {platform::Point(nLogical, nLogical), platform::Point(0, 0)};
        pDC->LPtoDP(pts, 2);
        d = bVertical ? Abs64(int64_t(pts[0].y) - pts[1].y) : Abs64(int64_t(pts[0].x) - pts[1].x);
    }
    return Saturate(d * 72 / dpi);
}
