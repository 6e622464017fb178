// Data, property objects, copying, the shape cursor and the input hooks of the draw shape.
#include "annotation/shapes/CFODrawShape.h"

#include "annotation/shapes/FOPropertyTable.h"

#include "annotation/shapes/CFOArea.h"
#include "annotation/shapes/CFOCompProperties.h"
#include "annotation/shapes/FODrawStyle.h"
#include "annotation/shapes/FO_VALUE.h"
#include "platform/DeviceContext.h"
#include "platform/Folders.h"
#include "text/StringTable.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPixmap>

#include <algorithm>
#include <cstdint>

using platform::Point;
using platform::Rect;

ORV_IMPLEMENT_SERIAL(CFODrawShape, &CFOBaseShape::classInfo, FOIUnknown::Schema)

namespace {

// Id of the string-table text that ShowCustomProperties shows; when the table gives nothing for
// it, the English fallback there is used.
constexpr unsigned kNoCustomPropertyText = 28156;

// An Int value whose Boolean field also carries the same number, so a reader that looks at
// m_bValue sees any non-zero integer as set.
FO_VALUE IntValue(int v) {
    FO_VALUE value;
    value.m_nType = FOValueKind::Int;
    value.m_nValue = v;
    value.m_bValue = v;
    return value;
}

// An integer Boolean is always stored as exactly 0 or 1.
FO_VALUE BoolValue(bool b) {
    FO_VALUE value;
    value.m_nType = FOValueKind::Bool;
    value.m_bValue = b ? 1 : 0;
    return value;
}

FO_VALUE ColorValue(platform::COLORREF cr) {
    FO_VALUE value;
    value.m_nType = FOValueKind::Color;
    value.m_crValue = cr;
    return value;
}

FO_VALUE StringValue(const QString& s) {
    FO_VALUE value;
    value.m_nType = FOValueKind::String;
    value.m_strValue = s;
    return value;
}

} // namespace

// Four tracking points from the start, because TrackResizeByHandle writes four on every shape. The
// style record must be added before ApplyDefaultDrawStyle, which does nothing without one.
CFODrawShape::CFODrawShape() {
    m_trackPoints.resize(4);
    AddProperties(CFOCompProperties(FORecordId::Style));
    ApplyDefaultDrawStyle();
}

// The base is built by its default constructor, so no style record and no default style are made.
// The view is taken here because Copy never copies it; the two flags are set again by Copy.
CFODrawShape::CFODrawShape(const CFODrawShape& source) : CFOBaseShape() {
    m_trackPoints.resize(4);
    m_pView = source.m_pView;
    m_bCanEditPoints = source.m_bCanEditPoints;
    m_bDrawState = source.m_bDrawState;
    Copy(source);
}

CFODrawShape::~CFODrawShape() {
    RemoveAllProperties();
}

// ---- Style ----

void CFODrawShape::ApplyDefaultDrawStyle() {
    // Without a style record the defaults go nowhere.
    CFOCompProperties* pProps = GetCompProperties();
    if (!pProps)
        return;
    FODrawStyle style;
    FOGetDefaultDrawStyle(style);
    // An empty default face name keeps the face the record already has.
    if (!style.m_strFaceName.isEmpty())
        pProps->SetFaceName(style.m_strFaceName);
    pProps->SetFontPointSize(style.m_nFontSize);
    pProps->SetFontColor(style.m_crTextColor);
    pProps->SetLineColor(style.m_crLineColor);
    pProps->SetPenWidth(style.m_nLineWidth);
    // The arrow widths (5) and lengths (6) are fixed here; only the two arrow kinds come from the
    // default style.
    pProps->SetValue(FOProp::StartArrowWidth, IntValue(5));
    pProps->SetValue(FOProp::EndArrowWidth, IntValue(5));
    pProps->SetValue(FOProp::StartArrowLength, IntValue(6));
    pProps->SetValue(FOProp::EndArrowLength, IntValue(6));
    pProps->SetValue(FOProp::StartArrowKind, IntValue(style.m_nStartArrow));
    pProps->SetValue(FOProp::EndArrowKind, IntValue(style.m_nEndArrow));
    pProps->SetBrushType(style.m_nFillType);
    pProps->ResetBrush();
    pProps->SetValue(FOProp::FillColor, ColorValue(style.m_crFillColor));
    pProps->SetValue(FOProp::WordWrap, BoolValue(true));
    pProps->SetValue(FOProp::HorzAlign, IntValue(1));
    pProps->SetPenStyle(style.m_nLineStyle);
    pProps->ResetBrush();
    pProps->SetPatternColor(style.m_crPatternColor);
    pProps->SetValue(FOProp::ShadowOn, BoolValue(style.m_bShadow != 0));
}

// A record with the style id that is not a CFOCompProperties counts as no style record, so every
// style reader then falls back to its default.
CFOCompProperties* CFODrawShape::GetCompProperties() const {
    CFOBaseProperties* pProps = FindProperties(FORecordId::Style);
    if (pProps && pProps->IsKindOf(&CFOCompProperties::classInfo))
        return static_cast<CFOCompProperties*>(pProps);
    return nullptr;
}

// Bool, Int and Color values are returned as integers; for example the colour 0x800000 gives
// 8388608. A missing record, a missing property or a string value gives nDefault.
int CFODrawShape::GetStyleInt(int nPropId, int nDefault) const {
    const CFOCompProperties* pProps = GetCompProperties();
    FO_VALUE value;
    if (!pProps || !pProps->GetValue(value, nPropId))
        return nDefault;
    switch (value.m_nType) {
    case FOValueKind::Bool:
        return value.m_bValue;
    case FOValueKind::Int:
        return value.m_nValue;
    case FOValueKind::Color:
        return static_cast<int>(value.m_crValue);
    default:
        return nDefault;
    }
}

// An empty string without a style record or without a text property.
QString CFODrawShape::GetCaption() const {
    FO_VALUE value;
    const CFOCompProperties* pProps = GetCompProperties();
    return pProps && pProps->GetValue(value, FOProp::Caption) ? value.m_strValue : QString();
}

QString CFODrawShape::GetFaceName() const {
    const CFOCompProperties* pProps = GetCompProperties();
    return pProps ? pProps->GetFaceName() : QString();
}

bool CFODrawShape::IsPointShape() const {
    return false;
}

// The DC's background is set only when a DC is given; the brush is returned either way.
const platform::Brush* CFODrawShape::GetCtlColorBrush(platform::DeviceContext* pDC) const {
    CFOCompProperties* pProps = GetCompProperties();
    if (!pProps)
        return nullptr;
    if (pDC)
        pDC->SetBkColor(pProps->GetFillColor());
    return pProps->GetBrush();
}

// ---- Copying ----

void CFODrawShape::Copy(const CFODrawShape& source) {
    // Self-copy must return early: RemoveAllProperties below would otherwise empty the very list
    // that is being cloned.
    if (&source == this)
        return;
    // The attached object is dropped, not copied.
    m_pAttached.reset();

    // SetPointCount sizes both point arrays (and the tracking array) to the source's count first,
    // so the two copy_n calls stay inside them.
    SetPointCount(source.m_nPointCount);
    std::copy_n(source.m_points.begin(), m_nPointCount, m_points.begin());
    std::copy_n(source.m_originalPoints.begin(), m_nPointCount, m_originalPoints.begin());

    // A deep copy of the source's transform; a source without a transform leaves this shape
    // without one (the identity).
    m_pMatrix.reset(source.m_pMatrix ? new CFOMatrix(*source.m_pMatrix) : nullptr);

    // Each clone goes to the head, one after the other (as the kit has always copied them).
    RemoveAllProperties();
    // Inserting at the head reverses the order: source objects A, B, C end up as C, B, A.
    // SetPropValue and GetPropValue walk the list in order, so the reversal decides which object
    // answers a shared property id.
    for (const auto& pProps : source.m_properties)
        m_properties.insert(m_properties.begin(), pProps->Clone());

    m_bDrawState = source.m_bDrawState;
    m_bCanEditPoints = source.m_bCanEditPoints;
    m_bUseBrush = source.m_bUseBrush;
    m_bUsePen = source.m_bUsePen;
    m_bUseFont = source.m_bUseFont;
    m_bAllowShadow = source.m_bAllowShadow;
    m_nSpare = source.m_nSpare;

    // Only the current and original handle points are copied; the tracking points are left as they
    // are until BeginTracking.
    for (int k = 0; k < HandleCount; ++k) {
        m_handles[k].current = source.m_handles[k].current;
        m_handles[k].original = source.m_handles[k].original;
    }

    // Virtual: a line shape rebuilds its line-end objects here (its own copy runs after this one).
    SetStartArrowKind(source.GetStyleInt(FOProp::StartArrowKind));
    SetEndArrowKind(source.GetStyleInt(FOProp::EndArrowKind));
    // The source's values are read with default 0, so a source without a style record gives kind 0
    // (the arrow cursor) and the two arrow kinds 0.
    SetCursorKind(source.GetStyleInt(FOProp::CursorKind));
}

// Derived shapes override this to construct their own class.
CFODrawShape* CFODrawShape::Clone() const {
    return new CFODrawShape(*this);
}

// ---- Creation, view and model ----

void CFODrawShape::Create(const Rect& rect, QString caption) {
    CFOBaseShape::Create(rect, caption);
    if (CFOCompProperties* pProps = GetCompProperties())
        pProps->SetValue(FOProp::Caption, StringValue(caption));
    // The originals become the created points and the transform the identity before the area is
    // built from them.
    ResetOriginalPoints();
    UpdateArea();
}

void CFODrawShape::SetView(CFOViewServices* pView) {
    m_pView = pView;
}

void CFODrawShape::SetModel(CFODataModel* pModel) {
    m_pModel = pModel;
}

void CFODrawShape::InvalidateView(bool bErase) {
    if (m_pView)
        m_pView->InvalidateView(bErase);
}

void CFODrawShape::InvalidateRect(const Rect& rect) {
    if (!m_pView)
        return;
    Rect r = rect;
    r.InflateRect(2, 2);
    m_pView->InvalidateLogicalRect(r, true);
}

void CFODrawShape::Invalidate() {
    InvalidateRect(GetPointsBoundRect());
}

// For example, four rectangle corners become a five-point polyline ending at the first corner.
// Without points the area is built from zero points.
std::unique_ptr<CFOArea> CFODrawShape::BuildCloseArea() const {
    auto pArea = std::make_unique<CFOArea>();
    PointArray closed(m_points.begin(), m_points.begin() + m_nPointCount);
    if (!closed.empty())
        closed.push_back(closed.front());
    pArea->Build(closed.data(), static_cast<int>(closed.size()), CFOArea::OpenPolyline);
    return pArea;
}

int CFODrawShape::GetExtraMargin() const {
    // Magnitudes are taken in 64 bits so that negating INT_MIN cannot overflow. For example, line
    // width 3 and shadow offsets -7 and 4 give 7.
    const auto magnitude = [](int v) { return v < 0 ? -static_cast<int64_t>(v) : static_cast<int64_t>(v); };
    const int64_t margin =
        std::max({static_cast<int64_t>(GetStyleInt(FOProp::LineWidth)), magnitude(GetStyleInt(FOProp::ShadowOffsetX)),
                  magnitude(GetStyleInt(FOProp::ShadowOffsetY))});
    return static_cast<int>(std::min<int64_t>(margin, MaxExtraMargin));
}

CFOMatrix* CFODrawShape::GetMatrix() const {
    return m_pMatrix.get();
}

CFOMatrix* CFODrawShape::GetOrCreateMatrix() {
    if (!m_pMatrix)
        SetMatrix(new CFOMatrix);
    return m_pMatrix.get();
}

// Resetting the unique pointer with the pointer it already holds would delete the transform and
// keep a dangling pointer, hence the early return.
void CFODrawShape::SetMatrix(CFOMatrix* pMatrix) {
    if (pMatrix == m_pMatrix.get())
        return;
    m_pMatrix.reset(pMatrix);
}

bool CFODrawShape::CanFreeTransform() const {
    return m_bFreeTransform != 0;
}

void CFODrawShape::SetCanFreeTransform(bool bFree) {
    m_bFreeTransform = bFree ? 1 : 0;
}

void CFODrawShape::SetEndArrowKind(int) {}
void CFODrawShape::SetStartArrowKind(int) {}

// The kind goes to the first property object that accepts it; then the virtual hook lets a line
// shape rebuild its line ends.
void CFODrawShape::SetStartArrowType(int nKind) {
    SetPropValue(FOProp::StartArrowKind, FOIntValue(nKind));
    SetStartArrowKind(nKind);
}

void CFODrawShape::SetEndArrowType(int nKind) {
    SetPropValue(FOProp::EndArrowKind, FOIntValue(nKind));
    SetEndArrowKind(nKind);
}

// ---- Property objects ----

void CFODrawShape::RemoveAllProperties() {
    // The tab-number epoch is bumped when the shape is in an indexed list.
    m_properties.clear();
    NoteRecordsChanged();
}

bool CFODrawShape::AddProperties(const CFOBaseProperties& props) {
    // Ids stay unique: a second object with a present id is refused, and the caller's object is
    // never stored.
    if (FindProperties(props.GetId()))
        return false;
    m_properties.push_back(props.Clone());
    NoteRecordsChanged();
    return true;
}

bool CFODrawShape::AddPropertiesTake(std::unique_ptr<CFOBaseProperties> pProps) {
    // On refusal the unique pointer goes out of scope here, so the passed object is destroyed.
    if (!pProps || FindProperties(pProps->GetId()))
        return false;
    m_properties.push_back(std::move(pProps));
    NoteRecordsChanged(); // a record made earlier may bring its own tab number
    return true;
}

void CFODrawShape::NoteRecordsChanged() const {
    // Only a shape that a model's indexed list holds feeds a largest tab number.
    if (GetIndexedListings() > 0)
        CFOCompProperties::NoteTabOrderChange();
}

int CFODrawShape::GetPropertiesCount() const {
    return static_cast<int>(m_properties.size());
}

// The search runs from the back, so the last object with the id is removed. std::next(it).base()
// turns the reverse iterator into the forward iterator of that same element.
bool CFODrawShape::RemoveProperties(int nId) {
    for (auto it = m_properties.rbegin(); it != m_properties.rend(); ++it) {
        if ((*it)->GetId() == nId) {
            m_properties.erase(std::next(it).base());
            NoteRecordsChanged();
            return true;
        }
    }
    return false;
}

CFOBaseProperties* CFODrawShape::FindProperties(int nId) const {
    for (const auto& pProps : m_properties) {
        if (pProps->GetId() == nId)
            return pProps.get();
    }
    return nullptr;
}

CFOBaseProperties* CFODrawShape::GetPropertiesAt(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetPropertiesCount())
        return nullptr;
    return m_properties[static_cast<size_t>(nIndex)].get();
}

// The clone takes the old object's place in the list, keeping the order; assigning to the unique
// pointer destroys the old object.
bool CFODrawShape::ReplaceProperties(const CFOBaseProperties& props) {
    for (auto& pProps : m_properties) {
        if (pProps->GetId() == props.GetId()) {
            pProps = props.Clone();
            NoteRecordsChanged();
            return true;
        }
    }
    return false;
}

bool CFODrawShape::SetPropValue(int nPropId, const FO_VALUE& value) {
    for (const auto& pProps : m_properties) {
        if (pProps->SetValue(nPropId, value))
            return true;
    }
    return false;
}

bool CFODrawShape::GetPropValue(FO_VALUE& value, int nPropId) const {
    for (const auto& pProps : m_properties) {
        if (pProps->GetValue(value, nPropId))
            return true;
    }
    return false;
}

void CFODrawShape::BeforeGetPropValue() {}

// ---- Shape cursor ----

namespace {

// resource is the number in the picture's file name; hotX and hotY are the click point inside the
// picture.
struct ShapeCursorPicture {
    int resource;
    int hotX;
    int hotY;
    Qt::CursorShape fallback; // when the picture cannot be read
};

// Kinds 1-4; the pictures are 32 x 32.
constexpr ShapeCursorPicture kShapeCursors[4] = {
    {28356, 1, 1, Qt::PointingHandCursor},
    {28251, 15, 15, Qt::CrossCursor},
    {28354, 15, 15, Qt::SizeAllCursor},
    {28303, 15, 15, Qt::OpenHandCursor},
};

} // namespace

// One cached cursor per kind, indexed 0 to 4. Kind 0 is the system arrow; kind k from 1 to 4 uses
// kShapeCursors[k - 1]. For example, kind 2 loads cursors/28251.png with its hot spot at (15, 15),
// or falls back to the cross cursor when the file cannot be read.
const QCursor* CFODrawShape::LoadShapeCursor(int nKind) {
    // Cursors need the application; they are made on first use and kept until the process ends (a cursor must not
    // outlive the application's connection, so they are never destroyed by static destructors).
    static QCursor* s_cursors[5] = {};
    if (nKind < FOCursorKind::Arrow || nKind > FOCursorKind::Cursor28303)
        return nullptr;
    // QCursor needs a GUI application; a core-only application or none gives null, and a later
    // call tries again.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    if (!s_cursors[nKind]) {
        if (nKind == FOCursorKind::Arrow) {
            s_cursors[nKind] = new QCursor(Qt::ArrowCursor);
        } else {
            const ShapeCursorPicture& picture = kShapeCursors[nKind - 1];
            const QPixmap pixmap(platform::ResourceFolder() + QStringLiteral("cursors/%1.png").arg(picture.resource));
            s_cursors[nKind] =
                pixmap.isNull() ? new QCursor(picture.fallback) : new QCursor(pixmap, picture.hotX, picture.hotY);
        }
    }
    return s_cursors[nKind];
}

// Without a style record, with a kind outside 0 to 4, or with no loadable cursor, the previous
// m_pCursor stays.
void CFODrawShape::UpdateCursorAndEnds() {
    if (!GetCompProperties())
        return;
    const int nKind = GetStyleInt(FOProp::CursorKind);
    if (nKind < FOCursorKind::Arrow || nKind > FOCursorKind::Cursor28303)
        return;
    const QCursor* pCursor = LoadShapeCursor(nKind);
    if (!pCursor)
        return;
    m_pCursor = pCursor;
    // Shown on the shape's view only: there is no process-wide cursor to set on this platform.
    if (m_pView)
        m_pView->ShowShapeCursor(*m_pCursor);
}

// The qualified call runs this class's version only, so an override (for example one that rebuilds
// line ends) is not reached from here.
void CFODrawShape::SetCursorKind(int nKind) {
    if (CFOCompProperties* pProps = GetCompProperties())
        pProps->SetValue(FOProp::CursorKind, IntValue(nKind));
    CFODrawShape::UpdateCursorAndEnds();
}

// ---- Input hooks ----

namespace {
// Nothing when the shape has no view or no cursor was ever picked.
void ShowCursorOn(CFOViewServices* pView, const QCursor* pCursor) {
    if (pView && pCursor)
        pView->ShowShapeCursor(*pCursor);
}
} // namespace

void CFODrawShape::OnShapeChar(uint32_t, uint32_t, uint32_t) {
    ShowCursorOn(m_pView, m_pCursor);
}

void CFODrawShape::OnShapeLButtonDown(uint32_t, int, int) {
    ShowCursorOn(m_pView, m_pCursor);
}

void CFODrawShape::OnShapeLButtonDblClk(uint32_t, int, int) {}

// The cursor is shown first, then the link action (inert here) runs.
void CFODrawShape::OnClickLink(uint32_t, int, int) {
    ShowCursorOn(m_pView, m_pCursor);
    DoLinkAction();
}

void CFODrawShape::OnShapeRButtonDown(uint32_t, int, int) {}
void CFODrawShape::OnShapeRButtonDblClk(uint32_t, int, int) {}
void CFODrawShape::OnShapeRButtonUp(uint32_t, int, int) {}

void CFODrawShape::OnShapeMouseMove(uint32_t, int, int) {
    ShowCursorOn(m_pView, m_pCursor);
}

void CFODrawShape::OnShapeKeyDown(uint32_t, uint32_t, uint32_t) {}
void CFODrawShape::OnShapeKeyUp(uint32_t, uint32_t, uint32_t) {}

// Key and char hooks get the character, repeat count and flags; mouse hooks get the flags and the
// point. An input kind without a case here is ignored.
void CFODrawShape::OnShapeInput(const FOShapeInput& in) {
    const int x = in.point.x;
    const int y = in.point.y;
    switch (in.kind) {
    case FOShapeInput::Char:
        OnShapeChar(in.nChar, in.nRepCnt, in.nFlags);
        break;
    case FOShapeInput::KeyDown:
        OnShapeKeyDown(in.nChar, in.nRepCnt, in.nFlags);
        break;
    case FOShapeInput::KeyUp:
        OnShapeKeyUp(in.nChar, in.nRepCnt, in.nFlags);
        break;
    case FOShapeInput::LButtonDown:
        OnShapeLButtonDown(in.nFlags, x, y);
        break;
    case FOShapeInput::LButtonDblClk:
        OnShapeLButtonDblClk(in.nFlags, x, y);
        break;
    case FOShapeInput::RButtonDown:
        OnShapeRButtonDown(in.nFlags, x, y);
        break;
    case FOShapeInput::RButtonDblClk:
        OnShapeRButtonDblClk(in.nFlags, x, y);
        break;
    case FOShapeInput::RButtonUp:
        OnShapeRButtonUp(in.nFlags, x, y);
        break;
    case FOShapeInput::MouseMove:
        OnShapeMouseMove(in.nFlags, x, y);
        break;
    }
}

int CFODrawShape::Hook62(int, int) {
    return 0;
}
void CFODrawShape::Hook63(int) {}
void CFODrawShape::Hook64(int) {}
void CFODrawShape::Hook65() {}
void CFODrawShape::Hook77() {}
void CFODrawShape::OnEditChanged() {}
void CFODrawShape::Hook79() {}
void CFODrawShape::Hook80() {}
void CFODrawShape::Hook81() {}
void CFODrawShape::Hook82() {}
void CFODrawShape::Hook107(int) {}

int CFODrawShape::Hook110() {
    return 0;
}

// The same fixed handle size for every shape that does not override it.
int CFODrawShape::GetHandleSize() const {
    return 8;
}

// Nothing without a view. When the string table has no text for the id, the built-in English
// message is shown.
void CFODrawShape::ShowCustomProperties() {
    if (!m_pView)
        return;
    QString text = GetString(kNoCustomPropertyText);
    if (text.isEmpty())
        text = QStringLiteral("Sorry! No custom property.");
    m_pView->ShowMessage(text);
}

platform::Archive& operator>>(platform::Archive& ar, CFODrawShape*& pShape) {
    pShape = ar.ReadObjectAs<CFODrawShape>();
    return ar;
}
