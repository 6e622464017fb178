#include "annotation/model/CFOFormProperties.h"

#include "annotation/shapes/CFOBrushCache.h"
#include "annotation/shapes/CFOBrushObject.h"
#include "annotation/shapes/FOGlobalData.h"
#include "annotation/shapes/FO_VALUE.h"
#include "platform/DeviceContext.h"

#include <algorithm>
#include <climits>

ORV_IMPLEMENT_SERIAL(CFOFormProperties, &CFOBaseProperties::classInfo, CFOBaseProperties::Schema)

namespace {

using platform::COLORREF;

// The resolution of the screen, which a memory context compatible with it shares (its mapping is one logical unit
// a pixel).
constexpr int kScreenPixelsPerInch = 96;

int Saturate(int64_t v) {
    return int(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

int64_t Abs64(int64_t v) {
    return v < 0 ? -v : v;
}

bool HasBrush(int fillType) {
    return fillType >= 0 && fillType <= FOFormPropRange::MaxFillType;
}

} // namespace

// One entry a property: its kind, member, the caches its setter drops and its range.
#define ORV_INT(id, member, drops)                                                                                     \
    { id, FOValueKind::Int, &CFOFormProperties::member, nullptr, nullptr, drops, false, 0, 0 }
#define ORV_RANGED(id, member, drops, lo, hi)                                                                          \
    { id, FOValueKind::Int, &CFOFormProperties::member, nullptr, nullptr, drops, true, lo, hi }
#define ORV_BOOL(id, member, drops)                                                                                    \
    { id, FOValueKind::Bool, &CFOFormProperties::member, nullptr, nullptr, drops, false, 0, 0 }
#define ORV_COLOR(id, member, drops)                                                                                   \
    { id, FOValueKind::Color, nullptr, &CFOFormProperties::member, nullptr, drops, false, 0, 0 }
#define ORV_STRING(id, member, drops)                                                                                  \
    { id, FOValueKind::String, nullptr, nullptr, &CFOFormProperties::member, drops, false, 0, 0 }

const CFOFormProperties::PropertyInfo CFOFormProperties::s_properties[PropertyCount] = {
    ORV_BOOL(FOFormProp::FrameOn, m_bFrameOn, 0),
    ORV_BOOL(FOFormProp::CloseButton, m_bCloseButton, 0),
    ORV_BOOL(FOFormProp::MinimizeButton, m_bMinimizeButton, 0),
    ORV_BOOL(FOFormProp::MaximizeButton, m_bMaximizeButton, 0),
    ORV_BOOL(FOFormProp::HelpButton, m_bHelpButton, 0),
    ORV_BOOL(FOFormProp::CaptionIcon, m_bCaptionIcon, 0),
    ORV_BOOL(FOFormProp::CaptionBar, m_bCaptionBar, 0),
    ORV_BOOL(FOFormProp::MarginLines, m_bMarginLines, 0),
    ORV_INT(FOFormProp::GridSpacingX, m_nGridSpacingX, 0),
    ORV_INT(FOFormProp::GridSpacingY, m_nGridSpacingY, 0),
    ORV_COLOR(FOFormProp::GridColor, m_crGrid, DropPen),
    ORV_BOOL(FOFormProp::GridShown, m_bGridShown, 0),
    ORV_BOOL(FOFormProp::SnapToGrid, m_bSnapToGrid, 0),
    ORV_INT(FOFormProp::GridStyle, m_nGridStyle, 0),
    ORV_INT(FOFormProp::MarginLeft, m_nMarginLeft, 0),
    ORV_INT(FOFormProp::MarginTop, m_nMarginTop, 0),
    ORV_INT(FOFormProp::MarginRight, m_nMarginRight, 0),
    ORV_INT(FOFormProp::MarginBottom, m_nMarginBottom, 0),
    ORV_STRING(FOFormProp::SpareText, m_strSpareText, 0),
    ORV_STRING(FOFormProp::Caption, m_strCaption, 0),
    ORV_INT(FOFormProp::CanvasOption, m_nCanvasOption, 0),
    ORV_BOOL(FOFormProp::DesignMode, m_bDesignMode, 0),
    ORV_BOOL(FOFormProp::SpareFlag, m_bSpareFlag, 0),
    ORV_BOOL(FOFormProp::LinkMode, m_bLinkMode, 0),
    ORV_STRING(FOFormProp::FaceName, m_strFaceName, DropFont),
    ORV_RANGED(FOFormProp::FontPointSize, m_nPointSize, DropFont, FOFormPropRange::MinPointSize, INT_MAX),
    ORV_INT(FOFormProp::FontHeight, m_nFontHeight, DropFont),
    ORV_COLOR(FOFormProp::FontColor, m_crText, DropFont),
    ORV_RANGED(FOFormProp::FontWeight, m_nWeight, DropFont, 0, FOFormPropRange::MaxFontWeight),
    ORV_BOOL(FOFormProp::FontItalic, m_bItalic, DropFont),
    ORV_BOOL(FOFormProp::FontUnderline, m_bUnderline, DropFont),
    ORV_BOOL(FOFormProp::FontStrikeOut, m_bStrikeOut, DropFont),
    ORV_COLOR(FOFormProp::BackColor, m_crBack, DropBrush),
    ORV_COLOR(FOFormProp::AroundColor, m_crAround, 0),
    ORV_RANGED(FOFormProp::FillType, m_nFillType, DropBrush, 0, FOFormPropRange::MaxFillType),
    ORV_COLOR(FOFormProp::PatternColor, m_crPattern, DropBrush),
};

#undef ORV_INT
#undef ORV_RANGED
#undef ORV_BOOL
#undef ORV_COLOR
#undef ORV_STRING

COLORREF CFOFormProperties::DefaultFontColor() {
    return FOGlobalData::GetInstance().clrInactiveCaptionText;
}

COLORREF CFOFormProperties::DefaultAroundColor() {
    return FOGlobalData::GetInstance().clrAppWorkspace;
}

const CFOFormProperties::PropertyInfo* CFOFormProperties::FindProperty(int nPropId) {
    for (const PropertyInfo& info : s_properties) {
        if (info.id == nPropId)
            return &info;
    }
    return nullptr;
}

bool CFOFormProperties::InRange(const PropertyInfo& info, int32_t v) {
    return !info.ranged || (v >= info.minValue && v <= info.maxValue);
}

CFOFormProperties::CFOFormProperties(int32_t nId)
    : CFOBaseProperties(nId), m_bFrameOn(0), m_bCloseButton(0), m_bMinimizeButton(0), m_bMaximizeButton(0),
      m_bHelpButton(0), m_bCaptionIcon(0), m_bCaptionBar(0), m_bMarginLines(1), m_nGridSpacingX(10),
      m_nGridSpacingY(10), m_crGrid(0), m_bGridShown(0), m_bSnapToGrid(1), m_nGridStyle(1), m_nMarginLeft(14),
      m_nMarginTop(14), m_nMarginRight(14), m_nMarginBottom(14), m_nCanvasOption(102), m_bDesignMode(1),
      m_bSpareFlag(0), m_bLinkMode(0), m_strFaceName(QStringLiteral("Times New Roman")), m_nPointSize(10),
      m_nFontHeight(0), m_crText(DefaultFontColor()), m_nWeight(400), m_bItalic(0), m_bUnderline(0), m_bStrikeOut(0),
      m_crBack(0xFFFFFF), m_crAround(DefaultAroundColor()), m_nFillType(1), m_crPattern(0) {
    // A virtual call from a constructor reaches this class's own conversion, as intended for the default.
    m_nFontHeight = CFOFormProperties::PointsToLogical(m_nPointSize, nullptr, true);
}

CFOFormProperties::CFOFormProperties(const CFOFormProperties& other) : CFOBaseProperties(other) {
    CopyProperties(other);
}

CFOFormProperties& CFOFormProperties::operator=(const CFOFormProperties& other) {
    if (this != &other) {
        m_nId = other.m_nId;
        CopyProperties(other);
    }
    return *this;
}

CFOFormProperties::~CFOFormProperties() = default;

void CFOFormProperties::CopyProperties(const CFOFormProperties& other) {
    for (const PropertyInfo& info : s_properties) {
        if (info.intMember)
            this->*info.intMember = other.*info.intMember;
        else if (info.colorMember)
            this->*info.colorMember = other.*info.colorMember;
        else
            this->*info.stringMember = other.*info.stringMember;
    }
    DropCaches(DropBrush | DropPen | DropFont);
}

void CFOFormProperties::DropCaches(unsigned drops) {
    if (drops & DropBrush)
        ResetBrush();
    if (drops & DropPen)
        ReleasePen();
    if (drops & DropFont)
        ReleaseFont();
}

// ---- record --------------------------------------------------------------------------------------------------------

void CFOFormProperties::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        CFOBaseProperties::Serialize(ar);
        for (int id : kFormRecordFieldOrder) {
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
    CFOFormProperties loaded(*this);
    loaded.CFOBaseProperties::Serialize(ar);
    for (int id : kFormRecordFieldOrder) {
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
    // The assignment drops every cache: they were made from the old values.
    *this = loaded;
}

// ---- properties by number ------------------------------------------------------------------------------------------

bool CFOFormProperties::Apply(const PropertyInfo& info, const FO_VALUE& value, platform::DeviceContext* pDC) {
    switch (info.kind) {
    case FOValueKind::Bool:
    case FOValueKind::Int: {
        const int32_t v = info.kind == FOValueKind::Bool ? value.m_bValue : value.m_nValue;
        if (!InRange(info, v))
            return false;
        DropCaches(info.drops);
        if (info.id == FOFormProp::FontPointSize) {
            m_nPointSize = v;
            m_nFontHeight = PointsToLogical(v, pDC, true);
        } else if (info.id == FOFormProp::FontHeight) {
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

bool CFOFormProperties::SetValue(int nPropId, const FO_VALUE& value) {
    const PropertyInfo* info = FindProperty(nPropId);
    return info && Apply(*info, value, nullptr);
}

bool CFOFormProperties::GetValue(FO_VALUE& value, int nPropId) const {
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

bool CFOFormProperties::IsValueAccepted(int nPropId, const FO_VALUE& value) const {
    const PropertyInfo* info = FindProperty(nPropId);
    if (!info)
        return false;
    if (info->kind == FOValueKind::Bool)
        return InRange(*info, value.m_bValue);
    if (info->kind == FOValueKind::Int)
        return InRange(*info, value.m_nValue);
    return true;
}

std::unique_ptr<CFOBaseProperties> CFOFormProperties::Clone() const {
    return std::make_unique<CFOFormProperties>(*this);
}

bool CFOFormProperties::IsEqual(const CFOBaseProperties& other) const {
    const auto* o = dynamic_cast<const CFOFormProperties*>(&other);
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

bool CFOFormProperties::SetIntProperty(int nPropId, int32_t v) {
    const PropertyInfo* info = FindProperty(nPropId);
    if (!info || !info->intMember)
        return false;
    FO_VALUE value;
    value.m_bValue = v;
    value.m_nValue = v;
    return Apply(*info, value, nullptr);
}

int32_t CFOFormProperties::GetIntProperty(int nPropId) const {
    const PropertyInfo* info = FindProperty(nPropId);
    return info && info->intMember ? this->*info->intMember : 0;
}

bool CFOFormProperties::SetColorProperty(int nPropId, COLORREF cr) {
    FO_VALUE value;
    value.m_crValue = cr;
    return Apply(*FindProperty(nPropId), value, nullptr);
}

bool CFOFormProperties::SetStringProperty(int nPropId, const QString& s) {
    FO_VALUE value;
    value.m_strValue = s;
    return Apply(*FindProperty(nPropId), value, nullptr);
}

bool CFOFormProperties::SetFaceName(const QString& strFaceName) {
    return SetStringProperty(FOFormProp::FaceName, strFaceName);
}
bool CFOFormProperties::SetCaption(const QString& strCaption) {
    return SetStringProperty(FOFormProp::Caption, strCaption);
}
bool CFOFormProperties::SetFontColor(COLORREF cr) {
    return SetColorProperty(FOFormProp::FontColor, cr);
}
bool CFOFormProperties::SetFontWeight(int nWeight) {
    return SetIntProperty(FOFormProp::FontWeight, nWeight);
}
bool CFOFormProperties::SetGridColor(COLORREF cr) {
    return SetColorProperty(FOFormProp::GridColor, cr);
}
bool CFOFormProperties::SetBackColor(COLORREF cr) {
    return SetColorProperty(FOFormProp::BackColor, cr);
}
bool CFOFormProperties::SetAroundColor(COLORREF cr) {
    return SetColorProperty(FOFormProp::AroundColor, cr);
}
bool CFOFormProperties::SetFillType(int nType) {
    return SetIntProperty(FOFormProp::FillType, nType);
}
bool CFOFormProperties::SetPatternColor(COLORREF cr) {
    return SetColorProperty(FOFormProp::PatternColor, cr);
}
bool CFOFormProperties::SetDesignMode(bool bDesign) {
    return SetIntProperty(FOFormProp::DesignMode, bDesign ? 1 : 0);
}
bool CFOFormProperties::SetGridShown(bool bShown) {
    return SetIntProperty(FOFormProp::GridShown, bShown ? 1 : 0);
}
bool CFOFormProperties::SetMarginLines(bool bShown) {
    return SetIntProperty(FOFormProp::MarginLines, bShown ? 1 : 0);
}
bool CFOFormProperties::SetLinkMode(bool bLink) {
    return SetIntProperty(FOFormProp::LinkMode, bLink ? 1 : 0);
}

bool CFOFormProperties::SetFontPointSize(int nSize, platform::DeviceContext* pDC) {
    FO_VALUE value;
    value.m_nValue = nSize;
    return Apply(*FindProperty(FOFormProp::FontPointSize), value, pDC);
}

bool CFOFormProperties::SetFontHeight(int nHeight, platform::DeviceContext* pDC) {
    FO_VALUE value;
    value.m_nValue = nHeight;
    return Apply(*FindProperty(FOFormProp::FontHeight), value, pDC);
}

// ---- brush, pen and font -------------------------------------------------------------------------------------------

platform::Brush CFOFormProperties::MakeBrush(int nFillType, COLORREF crBack, COLORREF crPattern) {
    if (!HasBrush(nFillType))
        return platform::Brush::Null();
    if (nFillType == 1)
        return platform::Brush::Solid(crBack);
    // Every other type's brush is the brush cache's for the pattern colour (the hollow and painted types take no
    // colour).
    return CFOBrushObject(nFillType, crPattern).MakeBrush();
}

COLORREF CFOFormProperties::GetBrushColor() const {
    const int t = m_nFillType;
    return t == 0 || t == 1 || (t >= 42 && t <= 99) ? m_crBack : m_crPattern;
}

platform::Brush CFOFormProperties::CreateBrush() const {
    return MakeBrush(m_nFillType, m_crBack, m_crPattern);
}

const platform::Brush* CFOFormProperties::GetBrush(platform::DeviceContext*) {
    if (!m_pBrush) {
        if (HasBrush(m_nFillType)) {
            m_pBrush = CFOBrushCache::GetInstance()->GetBrush(m_nFillType, GetBrushColor());
        } else {
            static const platform::Brush s_null = platform::Brush::Null();
            m_pBrush = &s_null;
        }
    }
    return m_pBrush;
}

platform::Pen CFOFormProperties::CreatePen() const {
    return platform::Pen::Create(platform::PS_SOLID, 1, m_crGrid);
}

const platform::Pen* CFOFormProperties::GetPen(platform::DeviceContext*) {
    if (!m_pPen)
        m_pPen = std::make_unique<platform::Pen>(CreatePen());
    return m_pPen.get();
}

platform::Font CFOFormProperties::CreateFont(platform::DeviceContext* pDC) const {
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

const platform::Font* CFOFormProperties::GetFont(platform::DeviceContext* pDC) {
    if (!m_pFont)
        m_pFont = std::make_unique<platform::Font>(CreateFont(pDC));
    return m_pFont.get();
}

int CFOFormProperties::PointsToLogical(int nPoints, platform::DeviceContext* pDC, bool bVertical) const {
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

int CFOFormProperties::LogicalToPoints(int nLogical, platform::DeviceContext* pDC, bool bVertical) const {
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
