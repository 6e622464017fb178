/*
 * Implements the style record: a 60-entry table ties each property number to its member, value
 * kind, range and the cache bits its setter drops, and the named setters look up their entry and
 * pass the value to Apply. The pen, brush, shadow pen and shadow brush are looked up lazily
 * through a replaceable set of function pointers, which by default reach the process-wide caches,
 * and are kept until a reset forgets them. The font is built by the record itself and rebuilt when
 * the logical height it needs changes. Tab-order changes move a process-wide epoch: on assignment,
 * on a stored tab number and after a load.
 */
#include "annotation/shapes/CFOCompProperties.h"

#include "annotation/shapes/CFOBrushCache.h"
#include "annotation/shapes/CFOPenCache.h"
#include "annotation/shapes/FOGlobalData.h"
#include "annotation/shapes/FOPropertyTable.h"
#include "annotation/shapes/FO_VALUE.h"

#include <climits>

ORV_IMPLEMENT_SERIAL(CFOCompProperties, &CFOBaseProperties::classInfo, CFOBaseProperties::Schema)

namespace {

using platform::COLORREF;

// Process-wide and shared by every record. It is filled during static initialisation from the
// cache-backed defaults and replaced only through SetCacheLookup.
CFOCompProperties::CacheLookup s_lookup = CFOCompProperties::DefaultCacheLookup();

// Width, style and the no-line flag are part of both pen keys, because GetShadowPenKey reuses the
// line's style and width. So these properties drop both pens, while the line colour drops only the
// main pen.
constexpr unsigned kPens = CFOCompProperties::DropPen | CFOCompProperties::DropShadowPen;
// The shadow colours feed both the shadow pen colour and the shadow brush colour, so changing
// either one drops both.
constexpr unsigned kShadowPenBrush = CFOCompProperties::DropShadowBrush | CFOCompProperties::DropShadowPen;

using R = CFOCompProperties;
using P = FOPropertyEntry<CFOCompProperties>;

} // namespace

// One entry a property: its kind, member, the caches its setter drops and its range.
const CFOCompProperties::PropertyInfo CFOCompProperties::s_properties[60] = {
    P::Text(FOProp::Caption, &R::m_strCaption),
    P::Int(FOProp::HorzAlign, &R::m_nHorzAlign),
    P::Int(FOProp::VertAlign, &R::m_nVertAlign),
    P::Flag(FOProp::WordWrap, &R::m_bWordWrap),
    P::Text(FOProp::ObjectName, &R::m_strObjectName),
    P::Int(FOProp::ShapeType, &R::m_nShapeType),
    P::Flag(FOProp::Visible, &R::m_bVisible),
    P::Flag(FOProp::LineDialogFlag, &R::m_bLineDialogFlag),
    P::Int(FOProp::TabOrder, &R::m_nTabOrder),
    P::Flag(FOProp::DrawBodyChoice, &R::m_bDrawBodyChoice),
    P::Flag(FOProp::AnchorMark, &R::m_bAnchorMark),
    P::Flag(FOProp::SpareFlag, &R::m_bSpareFlag),
    P::Flag(FOProp::SelectionFlag, &R::m_bSelectionFlag),
    P::Flag(FOProp::Locked, &R::m_bLocked),
    P::Flag(FOProp::ProtectResize, &R::m_bProtectResize),
    P::Flag(FOProp::ProtectSelect, &R::m_bProtectSelect),
    P::Flag(FOProp::ProtectMove, &R::m_bProtectMove),
    P::Flag(FOProp::ProtectRotate, &R::m_bProtectRotate),
    P::Flag(FOProp::ProtectPrint, &R::m_bProtectPrint),
    P::Flag(FOProp::ProtectCopy, &R::m_bProtectCopy),
    P::Flag(FOProp::ProtectDelete, &R::m_bProtectDelete),
    P::Flag(FOProp::KeepAspect, &R::m_bKeepAspect),
    P::Int(FOProp::LineWidth, &R::m_nPenWidth, kPens),
    P::Color(FOProp::LineColor, &R::m_crLine, DropPen),
    P::Ranged(FOProp::LineStyle, &R::m_nPenStyle, kPens, 0, FOPropRange::MaxLineStyle),
    P::Color(FOProp::ShadowColor, &R::m_crShadow, kShadowPenBrush),
    P::Color(FOProp::ShadowPatternColor, &R::m_crShadowPattern, kShadowPenBrush),
    P::Int(FOProp::ShadowOffsetX, &R::m_nShadowOffsetX),
    P::Int(FOProp::ShadowOffsetY, &R::m_nShadowOffsetY),
    P::Ranged(FOProp::ShadowFillType, &R::m_nShadowBrushType, DropShadowBrush, 0, FOPropRange::MaxFillType),
    P::Ranged(FOProp::ShadowFillStyle, &R::m_nShadowBrushStyle, DropShadowBrush, 0, FOPropRange::MaxFillStyle),
    P::Flag(FOProp::ShadowOn, &R::m_bShadow),
    P::Text(FOProp::FaceName, &R::m_strFaceName, DropFont),
    P::PointSize(FOProp::FontPointSize, &R::m_nPointSize, &R::m_nFontHeight, DropFont, FOPropRange::MinPointSize),
    P::FontHeight(FOProp::FontHeight, &R::m_nFontHeight, &R::m_nPointSize, DropFont),
    P::Color(FOProp::FontColor, &R::m_crText, DropFont),
    P::Ranged(FOProp::FontWeight, &R::m_nWeight, DropFont, 0, FOPropRange::MaxFontWeight),
    P::Flag(FOProp::FontItalic, &R::m_bItalic, DropFont),
    P::Flag(FOProp::FontUnderline, &R::m_bUnderline, DropFont),
    P::Flag(FOProp::FontStrikeOut, &R::m_bStrikeOut, DropFont),
    P::Color(FOProp::FillColor, &R::m_crFill, DropBrush),
    P::Flag(FOProp::FillFlag, &R::m_bFillFlag, DropBrush),
    P::Ranged(FOProp::FillType, &R::m_nBrushType, DropBrush, 0, FOPropRange::MaxFillType),
    P::Ranged(FOProp::FillStyle, &R::m_nBrushStyle, DropBrush, 0, FOPropRange::MaxFillStyle),
    P::Color(FOProp::PatternColor, &R::m_crPattern, DropBrush),
    P::Color(FOProp::BulletColor, &R::m_crBullet),
    P::Int(FOProp::BulletType, &R::m_nBulletType),
    P::Int(FOProp::LinkAction, &R::m_nLinkAction),
    P::Int(FOProp::CursorKind, &R::m_nCursorKind),
    P::Text(FOProp::LinkTarget, &R::m_strLinkTarget),
    P::Int(FOProp::StartArrowKind, &R::m_nStartArrowKind),
    P::Int(FOProp::EndArrowKind, &R::m_nEndArrowKind),
    P::Int(FOProp::StartArrowWidth, &R::m_nStartArrowWidth),
    P::Int(FOProp::EndArrowWidth, &R::m_nEndArrowWidth),
    P::Int(FOProp::StartArrowLength, &R::m_nStartArrowLength),
    P::Int(FOProp::EndArrowLength, &R::m_nEndArrowLength),
    P::Flag(FOProp::NoLine, &R::m_bNoLine, kPens),
    P::Int(FOProp::PortWidth, &R::m_nPortWidth),
    P::Int(FOProp::PortHeight, &R::m_nPortHeight),
    P::Int(FOProp::PortKind, &R::m_nPortKind),
};

// Defined after s_properties in the same file, so the array is already filled when the table is
// built from it.
const FOPropertyTable<CFOCompProperties> CFOCompProperties::s_table(s_properties);

// Records that already hold a pen or brush keep it. Only a record whose cached pointer is null
// uses the new functions, on its next Get call. A null function pointer makes the matching Get
// return whatever is cached, possibly null.
void CFOCompProperties::SetCacheLookup(const CacheLookup& lookup) {
    s_lookup = lookup;
}

// The lambdas capture nothing, so they convert to the plain function pointers that CacheLookup
// holds.
CFOCompProperties::CacheLookup CFOCompProperties::DefaultCacheLookup() {
    CacheLookup lookup;
    lookup.getPen = [](int style, int width, COLORREF color) {
        return CFOPenCache::GetInstance()->GetPen(style, width, color);
    };
    lookup.getBrush = [](int fillType, COLORREF color) {
        return CFOBrushCache::GetInstance()->GetBrush(fillType, color);
    };
    // Unlike getBrush, this builds a new brush on every call; the cache only supplies the brush
    // maker.
    lookup.makeBrush = [](int fillType, COLORREF color) { return CFOBrushObject(fillType, color).MakeBrush(); };
    return lookup;
}

// Read on every call, so each new record takes the support object's current 3D-face colour.
COLORREF CFOCompProperties::DefaultFillColor() {
    return FOGlobalData::GetInstance().clr3DFace;
}

// The static local is set on the first call only. Later changes to the button-shadow colour never
// reach new records.
COLORREF CFOCompProperties::DefaultShadowColor() {
    static const COLORREF atStart = FOGlobalData::GetInstance().clrBtnShadow;
    return atStart;
}

// The font height starts at 0 here. The body then derives it from the 12-point default with no
// device context.
CFOCompProperties::CFOCompProperties(int32_t nId)
    : CFOTableProperties(nId), m_nShapeType(0), m_bVisible(1), m_bLineDialogFlag(0), m_nTabOrder(0),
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

// The caches are not copied, and the tab-order epoch is not moved, because the new record is not
// yet listed anywhere.
CFOCompProperties::CFOCompProperties(const CFOCompProperties& other) : CFOTableProperties(other) {
    CopyProperties(other);
}

// The guard matters because an assignment moves the epoch. The id is copied here explicitly
// alongside the properties. The epoch moves because the target may belong to a listed shape whose
// tab number changes.
CFOCompProperties& CFOCompProperties::operator=(const CFOCompProperties& other) {
    if (this != &other) {
        m_nId = other.m_nId;
        CopyProperties(other);
        NoteTabOrderChange();
    }
    return *this;
}

// Each bit is tested on its own, so a mask resets several caches at once. For example,
// kShadowPenBrush (2|8) resets the shadow pen and the shadow brush. Resetting forgets the cached
// pointers and deletes the owned font.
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

// ---- properties by number ------------------------------------------------------------------------------------------

void CFOCompProperties::Stored(const PropertyInfo& info) {
    // Of all the properties, only the tab number moves the epoch when it is stored.
    if (info.id == FOProp::TabOrder)
        NoteTabOrderChange();
}

// ---- named setters -------------------------------------------------------------------------------------------------

bool CFOCompProperties::SetIntProperty(int nPropId, int32_t v) {
    // Every integer and flag property goes through its table entry with no device context. The
    // entry's range and drop bits decide whether the value is kept and which caches go.
    return Apply(*s_table.Find(nPropId), FOIntValue(v), nullptr);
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
// Flags are stored as integers: true becomes 1 and false becomes 0.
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
    return Apply(*s_table.Find(FOProp::FaceName), FOStringValue(strFaceName), nullptr);
}

// The context is passed through because the size and the height are converted into each other, and
// that conversion depends on it.
bool CFOCompProperties::SetFontPointSize(int nSize, platform::DeviceContext* pDC) {
    return Apply(*s_table.Find(FOProp::FontPointSize), FOIntValue(nSize), pDC);
}

bool CFOCompProperties::SetFontHeight(int nHeight, platform::DeviceContext* pDC) {
    return Apply(*s_table.Find(FOProp::FontHeight), FOIntValue(nHeight), pDC);
}

// ---- pens, brushes and the font ------------------------------------------------------------------------------------

CFOCompProperties::PenKey CFOCompProperties::GetPenKey() const {
    // The no-line flag replaces only the style, so the stored style, width and colour come back
    // when the flag is cleared. For example, with style 2, width 3 and no-line set, the key is
    // {NoPenStyle, 3, line colour}.
    return {m_bNoLine ? NoPenStyle : m_nPenStyle, m_nPenWidth, m_crLine};
}

// The colour depends on the shadow fill type: type 1 takes the shadow colour and every other type
// takes the shadow pattern colour. For example, type 5 gives the pattern colour.
CFOCompProperties::PenKey CFOCompProperties::GetShadowPenKey() const {
    return {m_bNoLine ? NoPenStyle : m_nPenStyle, m_nPenWidth,
            m_nShadowBrushType == 1 ? m_crShadow : m_crShadowPattern};
}

// Types 0, 1 and 42..99 are painted in the fill colour and the others in the pattern colour. For
// example, type 10 takes m_crPattern and type 50 takes m_crFill.
CFOCompProperties::BrushKey CFOCompProperties::GetBrushKey() const {
    const int t = m_nBrushType;
    const bool fillColour = t == 0 || t == 1 || (t >= 42 && t <= 99);
    return {t, fillColour ? m_crFill : m_crPattern};
}

// Only types 2..41 take the shadow pattern colour. So type 0 gives the shadow colour here, while
// GetShadowPenKey gives the pattern colour for the same type.
CFOCompProperties::BrushKey CFOCompProperties::GetShadowBrushKey() const {
    const int t = m_nShadowBrushType;
    return {t, t >= 2 && t <= 41 ? m_crShadowPattern : m_crShadow};
}

// The record shares ownership of the pen through the shared_ptr, so the pen stays alive while it
// is cached here. With no getPen installed, a null pointer stays null.
const platform::Pen* CFOCompProperties::GetPen() {
    if (!m_pPen && s_lookup.getPen) {
        const PenKey key = GetPenKey();
        m_pPen = s_lookup.getPen(key.nStyle, key.nWidth, key.crColor);
    }
    return m_pPen.get();
}

const platform::Pen* CFOCompProperties::GetShadowPen() {
    if (!m_pShadowPen && s_lookup.getPen) {
        const PenKey key = GetShadowPenKey();
        m_pShadowPen = s_lookup.getPen(key.nStyle, key.nWidth, key.crColor);
    }
    return m_pShadowPen.get();
}

// Only a raw pointer is kept; the cache owns the brush.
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

// Built from the same key as the cached brush, but it is a new object owned by the caller. Without
// a maker it returns the null brush.
platform::Brush CFOCompProperties::CreateBrush() const {
    if (!s_lookup.makeBrush)
        return platform::Brush::Null();
    const BrushKey key = GetBrushKey();
    return s_lookup.makeBrush(key.nFillType, key.crColor);
}

platform::Brush CFOCompProperties::CreateShadowBrush() const {
    // Shadows are never painted with gradients, textures or grid lines: every type from 42 up is the null brush.
    const BrushKey key = GetShadowBrushKey();
    // Negative types fall back to the null brush as well.
    if (!s_lookup.makeBrush || key.nFillType < 0 || key.nFillType >= 42)
        return platform::Brush::Null();
    return s_lookup.makeBrush(key.nFillType, key.crColor);
}

const platform::Font* CFOCompProperties::GetFont(platform::DeviceContext* pDC) {
    // The font depends on the context only through the height a point size comes to there (its resolution and
    // scale): a font made for another height is made again.
    const int height = m_nFontHeight >= 1 ? m_nFontHeight : PointsToLogical(m_nPointSize, pDC, true);
    if (!m_pFont || m_nFontMadeHeight != height) {
        // Replacing the unique_ptr deletes the old font, so a pointer returned earlier becomes
        // invalid after a rebuild.
        m_pFont = std::make_unique<platform::Font>(CreateFont(pDC));
        m_nFontMadeHeight = height;
    }
    return m_pFont.get();
}
