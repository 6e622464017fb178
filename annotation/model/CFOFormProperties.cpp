/*
 * Backs the canvas property record with one table of entries, each tying a property number to its
 * member, its value kind, an optional range and the cache bits its change drops. Every setter, by
 * number or by name, finds its entry in that table and hands the value to Apply; the getter by
 * number reads the member through the entry's pointer. The brush, pen and font are made on first
 * request and kept until DropCaches forgets them.
 */
#include "annotation/model/CFOFormProperties.h"

#include "annotation/shapes/CFOBrushCache.h"
#include "annotation/shapes/CFOBrushObject.h"
#include "annotation/shapes/FOGlobalData.h"
#include "annotation/shapes/FOPropertyTable.h"
#include "annotation/shapes/FO_VALUE.h"

#include <climits>

ORV_IMPLEMENT_SERIAL(CFOFormProperties, &CFOBaseProperties::classInfo, CFOBaseProperties::Schema)

namespace {

using platform::COLORREF;

// The range test shared by MakeBrush and GetBrush: types 0 through MaxFillType pass, while
// negative types and anything above the maximum fall to the null brush.
bool HasBrush(int fillType) {
    return fillType >= 0 && fillType <= FOFormPropRange::MaxFillType;
}

using R = CFOFormProperties;
using P = FOPropertyEntry<CFOFormProperties>;

} // namespace

// One entry a property: its kind, member, the caches its setter drops and its range.
const CFOFormProperties::PropertyInfo CFOFormProperties::s_properties[PropertyCount] = {
    P::Flag(FOFormProp::FrameOn, &R::m_bFrameOn),
    P::Flag(FOFormProp::CloseButton, &R::m_bCloseButton),
    P::Flag(FOFormProp::MinimizeButton, &R::m_bMinimizeButton),
    P::Flag(FOFormProp::MaximizeButton, &R::m_bMaximizeButton),
    P::Flag(FOFormProp::HelpButton, &R::m_bHelpButton),
    P::Flag(FOFormProp::CaptionIcon, &R::m_bCaptionIcon),
    P::Flag(FOFormProp::CaptionBar, &R::m_bCaptionBar),
    P::Flag(FOFormProp::MarginLines, &R::m_bMarginLines),
    P::Int(FOFormProp::GridSpacingX, &R::m_nGridSpacingX),
    P::Int(FOFormProp::GridSpacingY, &R::m_nGridSpacingY),
    P::Color(FOFormProp::GridColor, &R::m_crGrid, DropPen),
    P::Flag(FOFormProp::GridShown, &R::m_bGridShown),
    P::Flag(FOFormProp::SnapToGrid, &R::m_bSnapToGrid),
    P::Int(FOFormProp::GridStyle, &R::m_nGridStyle),
    P::Ranged(FOFormProp::MarginLeft, &R::m_nMarginLeft, 0, -FOFormPropRange::MaxMargin, FOFormPropRange::MaxMargin),
    P::Ranged(FOFormProp::MarginTop, &R::m_nMarginTop, 0, -FOFormPropRange::MaxMargin, FOFormPropRange::MaxMargin),
    P::Ranged(FOFormProp::MarginRight, &R::m_nMarginRight, 0, -FOFormPropRange::MaxMargin, FOFormPropRange::MaxMargin),
    P::Ranged(FOFormProp::MarginBottom, &R::m_nMarginBottom, 0, -FOFormPropRange::MaxMargin, FOFormPropRange::MaxMargin),
    P::Text(FOFormProp::SpareText, &R::m_strSpareText),
    P::Text(FOFormProp::Caption, &R::m_strCaption),
    P::Int(FOFormProp::CanvasOption, &R::m_nCanvasOption),
    P::Flag(FOFormProp::DesignMode, &R::m_bDesignMode),
    P::Flag(FOFormProp::SpareFlag, &R::m_bSpareFlag),
    P::Flag(FOFormProp::LinkMode, &R::m_bLinkMode),
    P::Text(FOFormProp::FaceName, &R::m_strFaceName, DropFont),
    P::PointSize(FOFormProp::FontPointSize, &R::m_nPointSize, &R::m_nFontHeight, DropFont,
                 FOFormPropRange::MinPointSize),
    P::FontHeight(FOFormProp::FontHeight, &R::m_nFontHeight, &R::m_nPointSize, DropFont),
    P::Color(FOFormProp::FontColor, &R::m_crText, DropFont),
    P::Ranged(FOFormProp::FontWeight, &R::m_nWeight, DropFont, 0, FOFormPropRange::MaxFontWeight),
    P::Flag(FOFormProp::FontItalic, &R::m_bItalic, DropFont),
    P::Flag(FOFormProp::FontUnderline, &R::m_bUnderline, DropFont),
    P::Flag(FOFormProp::FontStrikeOut, &R::m_bStrikeOut, DropFont),
    P::Color(FOFormProp::BackColor, &R::m_crBack, DropBrush),
    P::Color(FOFormProp::AroundColor, &R::m_crAround),
    P::Ranged(FOFormProp::FillType, &R::m_nFillType, DropBrush, 0, FOFormPropRange::MaxFillType),
    P::Color(FOFormProp::PatternColor, &R::m_crPattern, DropBrush),
};

// The lookup every by-number setter and getter goes through; a number with no entry comes back
// null from Find.
const FOPropertyTable<CFOFormProperties> CFOFormProperties::s_table(s_properties);

COLORREF CFOFormProperties::DefaultFontColor() {
    return FOGlobalData::GetInstance().clrInactiveCaptionText;
}

COLORREF CFOFormProperties::DefaultAroundColor() {
    return FOGlobalData::GetInstance().clrAppWorkspace;
}

// Defaults: 14-unit margins, a 10 by 10 grid with snapping on, a solid fill (type 1) in white and
// a 10-point face at weight 400. The stored font height is then derived from that point size with
// no device context.
CFOFormProperties::CFOFormProperties(int32_t nId)
    : CFOTableProperties(nId), m_bFrameOn(0), m_bCloseButton(0), m_bMinimizeButton(0), m_bMaximizeButton(0),
      m_bHelpButton(0), m_bCaptionIcon(0), m_bCaptionBar(0), m_bMarginLines(1), m_nGridSpacingX(10),
      m_nGridSpacingY(10), m_crGrid(0), m_bGridShown(0), m_bSnapToGrid(1), m_nGridStyle(1), m_nMarginLeft(14),
      m_nMarginTop(14), m_nMarginRight(14), m_nMarginBottom(14), m_nCanvasOption(102), m_bDesignMode(1),
      m_bSpareFlag(0), m_bLinkMode(0), m_strFaceName(QStringLiteral("Times New Roman")), m_nPointSize(10),
      m_nFontHeight(0), m_crText(DefaultFontColor()), m_nWeight(400), m_bItalic(0), m_bUnderline(0), m_bStrikeOut(0),
      m_crBack(0xFFFFFF), m_crAround(DefaultAroundColor()), m_nFillType(1), m_crPattern(0) {
    // A virtual call from a constructor reaches this class's own conversion, as intended for the default.
    m_nFontHeight = CFOFormProperties::PointsToLogical(m_nPointSize, nullptr, true);
}

// No cache is copied: the brush pointer starts null from its initialiser and the pen and font
// holders start empty, so the copy makes its own objects on first use and never shares the other
// record's.
CFOFormProperties::CFOFormProperties(const CFOFormProperties& other) : CFOTableProperties(other) {
    CopyProperties(other);
}

// Self-assignment is skipped; otherwise only the id of the base part is assigned here, and the
// values come through CopyProperties.
CFOFormProperties& CFOFormProperties::operator=(const CFOFormProperties& other) {
    if (this != &other) {
        m_nId = other.m_nId;
        CopyProperties(other);
    }
    return *this;
}

// Each bit is tested on its own, so a mask can drop several caches: DropBrush|DropFont (5) forgets
// the brush pointer and frees the font but keeps the pen, and 0, as the margin entries carry,
// drops nothing.
void CFOFormProperties::DropCaches(unsigned drops) {
    if (drops & DropBrush)
        ResetBrush();
    if (drops & DropPen)
        ReleasePen();
    if (drops & DropFont)
        ReleaseFont();
}

// ---- properties by number ------------------------------------------------------------------------------------------

// ---- named setters -------------------------------------------------------------------------------------------------

bool CFOFormProperties::SetIntProperty(int nPropId, int32_t v) {
    // False for a number with no entry or whose entry has no int member; otherwise Apply decides,
    // called with no device context.
    const PropertyInfo* info = s_table.Find(nPropId);
    return info && info->intMember && Apply(*info, FOIntValue(v), nullptr);
}

int32_t CFOFormProperties::GetIntProperty(int nPropId) const {
    // A number with no entry or no int member reads as 0, which cannot be told apart from a stored
    // 0.
    const PropertyInfo* info = s_table.Find(nPropId);
    return info && info->intMember ? this->*info->intMember : 0;
}

bool CFOFormProperties::SetStringProperty(int nPropId, const QString& s) {
    return Apply(*s_table.Find(nPropId), FOStringValue(s), nullptr);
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
// The Boolean setters store 1 or 0 through the int path, so GetIntProperty reads such a number
// back as exactly 1 or 0.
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

// The entry pairs the point size with the height member and carries the minimum point size; the
// caller's device context goes on to Apply, which the other setters call with none.
bool CFOFormProperties::SetFontPointSize(int nSize, platform::DeviceContext* pDC) {
    return Apply(*s_table.Find(FOFormProp::FontPointSize), FOIntValue(nSize), pDC);
}

// The mirror of SetFontPointSize: the entry pairs the height with the point-size member, and the
// context goes on to Apply in the same way.
bool CFOFormProperties::SetFontHeight(int nHeight, platform::DeviceContext* pDC) {
    return Apply(*s_table.Find(FOFormProp::FontHeight), FOIntValue(nHeight), pDC);
}

// ---- brush, pen and font -------------------------------------------------------------------------------------------

platform::Brush CFOFormProperties::MakeBrush(int nFillType, COLORREF crBack, COLORREF crPattern) {
    // Worked: MakeBrush(1, white, black) gives a solid white brush, MakeBrush(2, white, black) the
    // brush object's brush for black, and any type above MaxFillType the null brush. Type 0 also
    // goes to the brush object.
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
    // There is no range test here: type 36 looks up by the pattern colour, type 50 by the
    // background colour, and an out-of-range type by the pattern colour.
    return t == 0 || t == 1 || (t >= 42 && t <= 99) ? m_crBack : m_crPattern;
}

platform::Brush CFOFormProperties::CreateBrush() const {
    return MakeBrush(m_nFillType, m_crBack, m_crPattern);
}

const platform::Brush* CFOFormProperties::GetBrush(platform::DeviceContext*) {
    if (!m_pBrush) {
        if (HasBrush(m_nFillType)) {
            // The brush cache owns this brush, keyed by fill type and GetBrushColor, so the
            // default record (type 1, white) gets the cache's brush for type 1 and white.
            m_pBrush = CFOBrushCache::GetInstance()->GetBrush(m_nFillType, GetBrushColor());
        } else {
            // Out-of-range types share one function-local null brush that lives to the end of the
            // program, so the stored pointer outlives any record.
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
    // The pen is owned here, and a pointer taken from it must not be used after ReleasePen.
    if (!m_pPen)
        m_pPen = std::make_unique<platform::Pen>(CreatePen());
    return m_pPen.get();
}

const platform::Font* CFOFormProperties::GetFont(platform::DeviceContext* pDC) {
    // The context matters only when the font is made; until ReleaseFont, a later call with another
    // context gets the same font back.
    if (!m_pFont)
        m_pFont = std::make_unique<platform::Font>(CreateFont(pDC));
    return m_pFont.get();
}
