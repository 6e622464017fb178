/*
 * Implements the drawing canvas widget. It observes the current data model, converts between
 * viewport and logical coordinates through a freshly prepared device context, picks the hover
 * cursor from what lies under the mouse, and routes zoom and edit commands through its command
 * router. Every model notice passes through OnObserverUpdate, which repaints according to the
 * hint, forwards to OnUpdate, and then drops gestures, text edits and selected shapes the page no
 * longer holds. Hover checks go handles first, then selected lines, then any shape, each able to
 * record the hit shape. A file-level pointer records the active view.
 */
#include "annotation/canvas/CFODrawView.h"

#include "annotation/canvas/CFOTextEdit.h"
#include "annotation/canvas/FOToolStates.h"
#include "annotation/model/CFODataModel.h"
#include "annotation/model/CFOFormProperties.h"
#include "annotation/shapes/CFOBezierLineShape.h"
#include "annotation/shapes/CFOFreeLineShape.h"
#include "annotation/shapes/CFOLineShape.h"
#include "annotation/shapes/CFOLinkShape.h"
#include "annotation/shapes/CFOPaintLineShape.h"
#include "annotation/shapes/CFOPolygonShape.h"
#include "annotation/shapes/CFOStaticShape.h"
#include "annotation/shapes/FOGlobalData.h"
#include "annotation/shapes/FOPropertyIds.h"
#include "annotation/shapes/FO_VALUE.h"
#include "platform/Folders.h"
#include "shared/Language.h"

#include <QApplication>
#include <QPixmap>
#include <QScrollBar>

#include <array>
#include <cmath>
#include <cstdlib>

using platform::DeviceContext;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

constexpr unsigned kUndoTextId = 28195;
constexpr unsigned kRedoTextId = 28196;

// The view last activated, returned by FOGetActiveView. The destructor clears it when it points at
// this view.
CFODrawView* s_activeView = nullptr;

// A language-table string by id, or the given Latin-1 text when the table gives an empty string
// for it.
QString TextOr(unsigned id, const char* fallback) {
    const QString text = GetString(id);
    return text.isEmpty() ? QString::fromLatin1(fallback) : text;
}

// The canvas cursor pictures: hot spot, and the Qt cursor of the same role when the picture is missing.
struct CursorPicture {
    int id;
    int hotX, hotY;
    Qt::CursorShape fallback;
};
// Searched by LoadCursorPicture. Each entry pairs a picture id with its hot spot in picture pixels
// and the Qt shape used when the picture cannot be loaded. An id missing from the table gets the
// arrow cursor.
constexpr std::array<CursorPicture, 10> kCursorPictures{{
    {FOCursorId::LinePoint, 0, 0, Qt::CrossCursor},
    {FOCursorId::RemovePoint, 0, 0, Qt::ForbiddenCursor},
    {FOCursorId::MoveShape, 15, 15, Qt::SizeAllCursor},
    {FOCursorId::MovingShapes, 15, 15, Qt::SizeAllCursor},
    {FOCursorId::Drawing, 15, 15, Qt::CrossCursor},
    {FOCursorId::Stroke, 0, 31, Qt::CrossCursor},
    {FOCursorId::LinkPoint, 15, 15, Qt::PointingHandCursor},
    {FOCursorId::PanOpen, 15, 15, Qt::OpenHandCursor},
    {FOCursorId::PanClosed, 15, 15, Qt::ClosedHandCursor},
    {FOCursorId::Anchor, 15, 15, Qt::PointingHandCursor},
}};

// A flag or number of a shape's style record; the default when the shape has no such property.
int StyleInt(const CFODrawShape* pShape, int nPropId, int nDefault = 0) {
    FO_VALUE value;
    if (!pShape->GetPropValue(value, nPropId))
        return nDefault;
    // Only Bool and Int values convert. A property of any other kind gives the default, just like
    // a missing one.
    switch (value.m_nType) {
    case FOValueKind::Bool:
        return value.m_bValue;
    case FOValueKind::Int:
        return value.m_nValue;
    default:
        return nDefault;
    }
}

bool IsPointStroke(const CFODrawShape* pShape) {
    return dynamic_cast<const CFOFreeLineShape*>(pShape) != nullptr; // pen and brush strokes
}

// Straight lines and polylines, links and dimension lines: the line family without the Bezier and closed kinds.
bool IsStraightLineKind(const CFODrawShape* pShape) {
    // The Bezier and polygon kinds pass the line-class test, so both are excluded after it.
    return dynamic_cast<const CFOLineShape*>(pShape) && !dynamic_cast<const CFOBezierLineShape*>(pShape) &&
           !dynamic_cast<const CFOPolygonShape*>(pShape);
}

} // namespace

CFODrawView* FOGetActiveView() {
    return s_activeView;
}

void FOSetActiveView(CFODrawView* pView) {
    s_activeView = pView;
}

// ---- Construction ----

CFODrawView::CFODrawView(QWidget* pParent) : QAbstractScrollArea(pParent), m_selection(10), m_timers(this) {
    m_selection.KeepIndex(); // a whole pasted batch may be selected, each shape once
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setMouseTracking(true);
    // The view paints every pixel itself, from the front image.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    m_undoText = TextOr(kUndoTextId, "&Undo");
    m_redoText = TextOr(kRedoTextId, "&Redo");
    m_handleBrush = platform::Brush::Solid(0x00FFFF00);  // RGB(0, 255, 255)
    m_primaryBrush = platform::Brush::Solid(0x0000FF00); // RGB(0, 255, 0)
    m_lockBrush = platform::Brush::Solid(FOGlobalData::GetInstance().clr3DFace);
    // Starts with an empty scroll extent; OnInitialUpdate later derives the real one from the
    // model.
    SetScrollSizes(platform::MM_ANISOTROPIC, Size(0, 0), Size(0, 0), Size(0, 0));
    RegisterCommands();
    InstallInputFilter(this);
    InstallInputFilter(viewport());
}

CFODrawView::~CFODrawView() {
    if (s_activeView == this)
        s_activeView = nullptr;
    if (m_currentModel)
        m_currentModel->RemoveObserver(this);
    m_currentModel = nullptr;
    // The edit shape is cleared before EndEdit and Release run, so anything calling back into the
    // view during them finds no edit shape.
    if (CFODrawShape* shape = std::exchange(m_editShape, nullptr)) {
        if (auto* text = dynamic_cast<CFOStaticShape*>(shape))
            text->EndEdit();
        shape->Release();
    }
    m_selection.RemoveAll();
    SetLineEndPreviews(nullptr, nullptr);
    ReleasePaintBuffer();
}

// ---- Model ----

void CFODrawView::SetCurrentModel(CFODataModel* pModel) {
    // A null model is ignored and the current one is kept.
    if (!pModel)
        return;
    // Setting the model that is already current skips this teardown. The gesture, edit and
    // selection survive, and only the observer registration and refresh below run.
    if (m_currentModel && m_currentModel != pModel) {
        // Nothing of the old page may reach the new one: a drag's release, an edit's text or a selected shape would
        // otherwise become a step of the new page's model on a shape it does not hold.
        CancelGesture();
        EndTextEdit(0, 0, 0);
        ClearSelection();
        m_currentModel->RemoveObserver(this);
    }
    m_currentModel = pModel;
    pModel->AddObserver(this);
    m_layerStale = QRegion(m_shapeLayer.rect()); // the shapes of another model, maybe at the old one's address
    // The form shape's four points become the form rectangle's corners, clockwise from top-left,
    // so its outline follows the page size.
    if (CFODrawShape* form = pModel->GetFormShape()) {
        const Rect r = pModel->GetFormRect();
        const Point corners[4] = {Point(r.left, r.top), Point(r.right, r.top), Point(r.right, r.bottom),
                                  Point(r.left, r.bottom)};
        form->SetPointsPtr(corners, 4);
        form->UpdateArea();
    }
    OnModelChanged(pModel);
}

Rect CFODrawView::GetFormRect() const {
    return m_currentModel ? m_currentModel->GetFormRect() : Rect();
}

void CFODrawView::OnModelChanged(CFODataModel*) {}

// Top-level shapes are checked first. Only on a miss are group members collected, once, into
// members, which the caller can reuse across calls; an empty optional means they have not been
// collected yet.
bool CFODrawView::IsOnPage(const CFODrawShape* pShape, PageMembers& members) const {
    if (!pShape || !m_currentModel)
        return false;
    const CFODataModel::ShapeList& shapes = m_currentModel->GetShapes();
    if (shapes.Find(pShape))
        return true;
    if (!members) {
        members.emplace();
        m_currentModel->CollectGroupMembers(*members);
    }
    return members->contains(pShape);
}

bool CFODrawView::IsOnPage(const CFODrawShape* pShape) const {
    PageMembers members;
    return IsOnPage(pShape, members);
}

void CFODrawView::DropShapesOffPage() {
    if (!m_currentModel)
        return;
    PageMembers members; // walked once for all the questions below
    const auto onPage = [this, &members](const CFODrawShape* shape) { return IsOnPage(shape, members); };
    const auto anyOffPage = [&onPage](const CFOCompList& list) {
        for (CFOCompList::POSITION pos = list.GetHeadPosition(); pos;)
            if (!onPage(static_cast<CFODrawShape*>(list.GetNext(pos))))
                return true;
        return false;
    };
    if (IsShapeGesture()) {
        // Only while a move is pressed but not yet started does an off-page selected shape cancel
        // the gesture. Otherwise only the hit shape and m_trackList are checked.
        const bool moveNotStarted = m_dragState == FOToolState::MovePressed;
        if ((m_hitShape && !onPage(m_hitShape)) || anyOffPage(m_trackList) ||
            (moveNotStarted && anyOffPage(m_selection)))
            CancelGesture();
    } else if (m_hitShape && !onPage(m_hitShape)) {
        // Outside a gesture the hit shape is only forgotten, so a later hover or press cannot use
        // a shape the page dropped.
        m_hitShape = nullptr;
    }
    if (m_editShape && !onPage(m_editShape))
        EndTextEdit(0, 0, 0); // stores nothing: the shape is no longer on the page
    // Nothing stays selected that the page does not hold (its handles go with it).
    CFOCompList gone(10);
    for (CFOCompList::POSITION pos = m_selection.GetHeadPosition(); pos;) {
        // The position is saved before GetNext advances pos, so RemoveAt removes the shape just
        // read while pos stays valid for the next step.
        const CFOCompList::POSITION at = pos;
        CFODrawShape* shape = m_selection.GetNext(pos);
        if (!onPage(shape)) {
            gone.AddTail(shape);
            m_selection.RemoveAt(at);
        }
    }
    // Only when something left is the primary selection reset and the removed shapes repainted.
    if (!gone.IsEmpty()) {
        ResetPrimarySelection();
        RepaintShapes(&gone);
    }
}

void CFODrawView::DetachModel() {
    if (m_currentModel)
        m_currentModel->RemoveObserver(this);
    // Forgotten first: the model may be half destroyed, and an edit ended without a model stores nothing.
    m_currentModel = nullptr;
    CancelGesture();
    EndTextEdit(0, 0, 0);
    m_selection.RemoveAll();
}

bool CFODrawView::IsDesignMode() const {
    const CFOFormProperties* props = m_currentModel ? m_currentModel->GetFormProperties() : nullptr;
    return props && props->IsDesignMode();
}

// ---- Observer ----

int CFODrawView::OnObserverUpdate(platform::SerializableObject* pSource, int nHint, void* pParam) {
    // Handled before the buffer hold. DetachModel runs only when the leaving source is the current
    // model; any other leaving source is acknowledged and ignored.
    if (nHint == FOHint::LeaveModel) {
        if (m_currentModel && pSource == m_currentModel)
            DetachModel();
        return 1;
    }
    // What the report repaints (its hint, the action's shapes, shapes that left the page) is drawn once.
    const BufferHold hold(*this);
    switch (nHint) {
    case FOHint::RepaintAll:
        InvalidateAll(false, false);
        break;
    case FOHint::RepaintVisible:
        if (m_currentModel) {
            CFOCompList visible(10);
            const CFODataModel::ShapeList& shapes = m_currentModel->GetShapes();
            for (CFOCompList::POSITION pos = shapes.GetHeadPosition(); pos;) {
                CFODrawShape* shape = shapes.GetNext(pos);
                // The Visible default is 1, so a shape without the property counts as visible.
                if (StyleInt(shape, FOProp::Visible, 1))
                    visible.AddTail(shape);
            }
            if (!visible.IsEmpty())
                RepaintShapes(&visible);
        }
        break;
    case FOHint::RepaintSelection:
        RepaintShapes(&m_selection);
        break;
    default:
        break;
    }
    // Only a model's notice carries an action; the page manager's hint 0 carries the new current page.
    const bool bWasModelNotice = m_modelNotice;
    m_modelNotice = dynamic_cast<CFODataModel*>(pSource) != nullptr;
    OnUpdate(nullptr, nHint, pParam);
    m_modelNotice = bWasModelNotice;
    // Only notices from the current model start the off-page sweep, and it runs after OnUpdate has
    // seen the notice.
    if (m_currentModel && pSource == m_currentModel)
        DropShapesOffPage();
    return 1;
}

// ---- Window life ----

void CFODrawView::OnInitialUpdate() {
    // Hint 0 with no parameter refreshes before the mapping, selection and paint buffer are set
    // up.
    OnUpdate(nullptr, 0, nullptr);
    m_mapMode = platform::MM_ANISOTROPIC;
    ApplyUnitMode();
    ClearSelection();
    m_shapeType = 0;
    m_dragState = FODragState::Select;
    const Size client = GetClientSize();
    RebuildPaintBuffer(client.cx, client.cy);
    // The paint buffer is built at the client size and the scroll position is reset before the
    // scroll extent is derived from the model.
    SetBarPositions(Point(0, 0));
    UpdateScrollSizesFromModel();
}

void CFODrawView::ApplyUnitMode() {
    if (m_currentModel)
        m_currentModel->SetUnitScaleMode(4);
}

void CFODrawView::OnActivateView(bool bActivate) {
    if (bActivate)
        s_activeView = this;
    // OnUpdate and the repaint run only when activation actually changes, and m_lastActive then
    // records the new state.
    if (bActivate != m_lastActive)
        OnUpdate(nullptr, 0, nullptr);
    if (bActivate != m_lastActive) {
        if (!m_selection.IsEmpty()) {
            RepaintShapes(&m_selection);
        } else {
            // With no selection a small rectangle near the origin is repainted. For a handle half
            // size of 4 wide, h = 4 / 2 + 2 = 4, giving a left of -4 and a right of 104.
            const int h = m_handleHalfSize.cx / 2 + 2;
            const int v = m_handleHalfSize.cy / 2 + 2;
            RepaintRect(Rect(-h, -v, h + 100, v + 100));
        }
        m_lastActive = bActivate;
    }
}

void CFODrawView::OnSysColorChange() {
    FOGlobalData::GetInstance().OnSysColorChange();
    InvalidateAll(false, false);
}

// Window activation becomes OnActivateView, and a palette change is handled as a system colour
// change.
void CFODrawView::changeEvent(QEvent* e) {
    QAbstractScrollArea::changeEvent(e);
    if (e->type() == QEvent::ActivationChange)
        OnActivateView(isActiveWindow());
    else if (e->type() == QEvent::PaletteChange)
        OnSysColorChange();
}

// ---- Cursors ----

bool CFODrawView::OnSetCursor() {
    // With no cursor chosen yet, the widget's own cursor stays and false is returned.
    if (!m_cursor)
        return false;
    viewport()->setCursor(*m_cursor);
    OnCursorShown();
    return true;
}

QCursor CFODrawView::LoadCursorPicture(int nId) {
    for (const CursorPicture& c : kCursorPictures) {
        if (c.id != nId)
            continue;
        // The picture file is named by the numeric id, as cursors/<id>.png under the resource
        // folder.
        const QPixmap pixmap(platform::ResourceFolder() + QStringLiteral("cursors/%1.png").arg(nId));
        return pixmap.isNull() ? QCursor(c.fallback) : QCursor(pixmap, c.hotX, c.hotY);
    }
    return QCursor(Qt::ArrowCursor);
}

QCursor CFODrawView::SystemCursor(int nId) {
    switch (nId) {
    case FOCursorId::SizeNWSE:
        return QCursor(Qt::SizeFDiagCursor);
    case FOCursorId::SizeNESW:
        return QCursor(Qt::SizeBDiagCursor);
    case FOCursorId::SizeWE:
        return QCursor(Qt::SizeHorCursor);
    case FOCursorId::SizeNS:
        return QCursor(Qt::SizeVerCursor);
    default:
        return QCursor(Qt::ArrowCursor);
    }
}

int CFODrawView::HandleCursorId(int nHandle) {
    static constexpr int kIds[4] = {FOCursorId::SizeNWSE, FOCursorId::SizeNS, FOCursorId::SizeNESW, FOCursorId::SizeWE};
    // Indexes 0 to 7 use index % 4, so handles 1 and 5 both give SizeNS. Any other index gives 0,
    // and SetHandleHoverCursor then leaves the cursor unchanged.
    return nHandle >= 0 && nHandle <= 7 ? kIds[nHandle % 4] : 0;
}

void CFODrawView::SetCursorFromResource(int nId) {
    m_cursor = LoadCursorPicture(nId);
    m_cursorId = nId;
    OnSetCursor();
}

void CFODrawView::SetSystemCursor(int nId) {
    m_cursor = SystemCursor(nId);
    m_cursorId = nId;
    OnSetCursor();
}

// m_drawingCursor keeps the tool's cursor id apart from m_cursorId, which every hover overwrites.
void CFODrawView::SetToolCursor(int nId) {
    m_drawingCursor = nId;
    SetCursorFromResource(nId);
}

void CFODrawView::OnCursorShown() {}

void CFODrawView::ShowShapeCursor(const QCursor& cursor) {
    // A shape whose cursor kind is 0 (the plain arrow) leaves the view's own cursor (the move cursor over a shape);
    // the kinds 1 to 4 show over the shape.
    if (cursor.shape() == Qt::ArrowCursor)
        return;
    viewport()->setCursor(cursor);
}

bool CFODrawView::viewportEvent(QEvent* e) {
    // There is no cursor message: the view shows its cursor on every enter and mouse move.
    if (e->type() == QEvent::Enter || e->type() == QEvent::MouseMove)
        OnSetCursor();
    return QAbstractScrollArea::viewportEvent(e);
}

bool CFODrawView::UpdateHoverCursor(uint32_t nFlags, const Point& client) {
    const Point p = DeviceToLogical(client);
    // The short-circuit order sets precedence: an anchor or handle beats a selected line's
    // segment, which beats any shape under the point. Each test may set m_hitShape even when it
    // returns false.
    return SetHandleHoverCursor(nFlags, p.x, p.y) || SetLineHoverCursor(nFlags, p.x, p.y) ||
           SetShapeHoverCursor(nFlags, p.x, p.y);
}

bool CFODrawView::SetHandleHoverCursor(uint32_t nFlags, int x, int y) {
    // Handle cursors need design mode, either the select state or an armed shape tool, and exactly
    // one selected shape.
    if (!IsDesignMode() || (m_dragState != FODragState::Select && !IsShapeToolReady()) || m_selection.GetCount() != 1)
        return false;
    int index = -1;
    // Anchors are tested before handles, with squares twice the handle size.
    if (CFODrawShape* anchor = HitTestAnchors(x, y, index)) {
        m_hitShape = anchor;
        SetCursorFromResource(FOCursorId::Anchor);
        return true;
    }
    CFODrawShape* shape = HitTestHandles(x, y, m_hoverHandle);
    if (!shape)
        return false;
    m_hitShape = shape;
    // A locked or resize-protected shape keeps the current cursor but still returns true, so the
    // line and shape tests do not replace it.
    if (StyleInt(shape, FOProp::Locked) || StyleInt(shape, FOProp::ProtectResize))
        return true;
    // A Bezier line's handle, and a closed curve's while points are edited, show the point cursor alone.
    if (dynamic_cast<CFOBezierLineShape*>(shape) && (m_editPoints || !IsClosedPointShape(shape))) {
        SetCursorFromResource(FOCursorId::LinePoint);
        return true;
    }
    // Point handles with the removal cursor under Ctrl: lines, links, dimension lines and brush strokes; while points
    // are edited, polygons and pen strokes too.
    const bool line = IsStraightLineKind(shape) || dynamic_cast<CFOPaintLineShape*>(shape);
    const bool edited = m_editPoints && (IsPointStroke(shape) || dynamic_cast<CFOPolygonShape*>(shape));
    if (line || edited) {
        // The removal cursor needs more than two points, so a two-point line never offers removal.
        const bool remove = (nFlags & FOMouseFlag::Control) && shape->GetPointCount() > 2;
        SetCursorFromResource(remove ? FOCursorId::RemovePoint : FOCursorId::LinePoint);
        return true;
    }
    if (const int id = HandleCursorId(m_hoverHandle))
        SetSystemCursor(id);
    return true;
}

bool CFODrawView::SetLineHoverCursor(uint32_t nFlags, int x, int y) {
    if (!IsDesignMode())
        return false;
    constexpr int kTolerance = 8;
    CFODrawShape* found = nullptr;
    // Walks from the selection's tail, and the first shape whose outline lies within the tolerance
    // of 8 is taken.
    for (CFOCompList::POSITION pos = m_selection.GetTailPosition(); pos && !found;) {
        CFODrawShape* shape = m_selection.GetPrev(pos);
        if (shape->HitTestArea(0, x, y, kTolerance))
            found = shape;
    }
    if (!found)
        return false;
    m_hitShape = found;
    // Without Ctrl the shape is still recorded as hit, but the cursor choice falls through to the
    // shape test.
    if (!(nFlags & FOMouseFlag::Control))
        return false;
    const bool line = IsStraightLineKind(found);
    const bool edited = m_editPoints && (IsPointStroke(found) || dynamic_cast<CFOPolygonShape*>(found));
    if (!line && !edited)
        return false;
    const CFOArea& area = found->GetArea(0);
    for (int i = 0; i < area.GetPieceCount(); ++i) {
        if (area.GetAt(i)->HitTest(x, y, kTolerance)) {
            SetCursorFromResource(FOCursorId::LinePoint);
            return true;
        }
    }
    return false;
}

bool CFODrawView::SetShapeHoverCursor(uint32_t, int x, int y) {
    if (!IsDesignMode() || !m_currentModel)
        return false;
    CFODrawShape* shape = m_currentModel->FindShapeAt(x, y, IsShapeToolReady() ? 1 : 0);
    m_hitShape = shape;
    if (!shape || (m_dragState != FODragState::Select && !IsShapeToolReady()))
        return false;
    if (IsShapeToolReady() && DrawsOverShapes())
        return false; // the press would draw: the drawing cursor shows
    const CFOFormProperties* props = m_currentModel->GetFormProperties();
    if (props && props->IsLinkMode() && m_currentModel->FindPortAt(Point(x, y))) {
        SetToolCursor(FOCursorId::LinkPoint);
        return true;
    }
    // A move-protected shape returns false and leaves the cursor to whatever set it before.
    if (StyleInt(shape, FOProp::ProtectMove))
        return false;
    SetCursorFromResource(FOCursorId::MoveShape);
    return true;
}

namespace {

// The first selected shape, in selection order, with a handle point whose device square (± half, edges included)
// holds the device point; the index counts that shape's handle points.
template <typename PointsOf>
CFODrawShape* HitTestPoints(const CFODrawView& view, const CFOTypedShapeObList<CFODrawShape*>& selection, int x, int y,
                            const Size& half, PointsOf pointsOf, int& nIndex) {
    nIndex = -1;
    // Handle squares are sized in device pixels. The half size is mapped to a logical margin gx,
    // gy to pre-filter shapes by their inflated bound rect, and each point is then compared in
    // device space. If one logical unit spans two pixels, a half size of 4 gives a margin of 2.
    const Point device = view.LogicalToDevice(Point(x, y));
    const Point zero = view.DeviceToLogical(Point(0, 0));
    const Point corner = view.DeviceToLogical(Point(half.cx, half.cy));
    const int gx = std::abs(corner.x - zero.x);
    const int gy = std::abs(corner.y - zero.y);
    for (CFOCompList::POSITION pos = selection.GetHeadPosition(); pos;) {
        CFODrawShape* shape = selection.GetNext(pos);
        Rect bounds = shape->GetBoundRect();
        bounds.InflateRect(gx, gy);
        if (x < bounds.left || x > bounds.right || y < bounds.top || y > bounds.bottom)
            continue;
        std::vector<Point> points;
        pointsOf(shape, points);
        for (size_t i = 0; i < points.size(); ++i) {
            // A point whose x is -1 is skipped, yet it still counts toward the returned index.
            if (points[i].x == -1)
                continue;
            const Point p = view.LogicalToDevice(points[i]);
            if (std::abs(device.x - p.x) <= half.cx && std::abs(device.y - p.y) <= half.cy) {
                nIndex = static_cast<int>(i);
                return shape;
            }
        }
    }
    return nullptr;
}

} // namespace

CFODrawShape* CFODrawView::HitTestHandles(int x, int y, int& nIndex) {
    return HitTestPoints(
        *this, m_selection, x, y, m_handleHalfSize,
        [this](CFODrawShape* shape, std::vector<Point>& points) {
            // Shapes with point handles offer their transformed points; the rest offer their bound
            // points.
            if (HasPointHandles(shape))
                shape->GetTransformedPoints(points);
            else
                shape->GetBoundPoints(points);
        },
        nIndex);
}

CFODrawShape* CFODrawView::HitTestAnchors(int x, int y, int& nIndex) {
    const Size doubled(2 * m_handleHalfSize.cx, 2 * m_handleHalfSize.cy);
    return HitTestPoints(
        *this, m_selection, x, y, doubled,
        [](CFODrawShape* shape, std::vector<Point>& points) { shape->GetSpecialPoints(points); }, nIndex);
}

// ---- Conversions ----

void CFODrawView::PrepareMapping(DeviceContext& dc) const {
    OnPrepareDC(&dc);
}

void CFODrawView::ClientToLogical(Point* points, int nCount) const {
    // A device context without an image only carries the mapping OnPrepareDC sets. Each conversion
    // prepares a fresh one, so it follows the current scroll and zoom.
    DeviceContext dc(static_cast<QImage*>(nullptr));
    PrepareMapping(dc);
    dc.DPtoLP(points, nCount);
}

void CFODrawView::LogicalToClient(Point* points, int nCount) const {
    DeviceContext dc(static_cast<QImage*>(nullptr));
    PrepareMapping(dc);
    dc.LPtoDP(points, nCount);
}

Point CFODrawView::DeviceToLogical(const Point& point) const {
    Point p = point;
    ClientToLogical(&p, 1);
    return p;
}

Point CFODrawView::LogicalToDevice(const Point& point) const {
    Point p = point;
    LogicalToClient(&p, 1);
    return p;
}

Rect CFODrawView::DeviceToLogicalRect(const Rect& rect) const {
    Point corners[2] = {rect.TopLeft(), rect.BottomRight()};
    ClientToLogical(corners, 2);
    // The corners stay in mapped order; unlike LogicalToDeviceRect, this result is not normalized.
    return Rect(corners[0], corners[1]);
}

Rect CFODrawView::LogicalToDeviceRect(const Rect& rect) const {
    Point corners[2] = {rect.TopLeft(), rect.BottomRight()};
    LogicalToClient(corners, 2);
    Rect r(corners[0], corners[1]);
    r.NormalizeRect();
    return r;
}

void CFODrawView::ResetScrollPosition() {
    SetBarPositions(Point(0, 0));
}

// ---- Point constraints ----

bool CFODrawView::ClampPointsToCanvas(DeviceContext*, Point* points, int nCount) {
    // Clamping applies only when the model keeps shapes inside, and form mode widens the range to
    // ±200000. The return is true in every path.
    if (!m_currentModel || !m_currentModel->IsKeepInside() || !points)
        return true;
    int minX = 0, minY = 0;
    int maxX = GetFormRect().Width(), maxY = GetFormRect().Height();
    if (m_currentModel->IsFormMode()) {
        minX = minY = -200000;
        maxX = maxY = 200000;
    }
    for (int i = 0; i < nCount; ++i) {
        // The std::max keeps the range valid for a negative form size: a width of -5 gives the
        // range 0..0.
        points[i].x = std::clamp(points[i].x, minX, std::max(minX, maxX));
        points[i].y = std::clamp(points[i].y, minY, std::max(minY, maxY));
    }
    return true;
}

bool CFODrawView::ClampPointsToForm(DeviceContext*, Point* points, int nCount) {
    // Skipped in form mode, whereas ClampPointsToCanvas widens its range there instead.
    if (!m_currentModel || m_currentModel->IsFormMode() || !points)
        return true;
    const Size size = GetFormRect().GetSize();
    for (int i = 0; i < nCount; ++i) {
        points[i].x = std::clamp(points[i].x, 0, std::max(0, size.cx));
        points[i].y = std::clamp(points[i].y, 0, std::max(0, size.cy));
    }
    return true;
}

// No snapping here: it returns true and leaves the point unchanged.
bool CFODrawView::SnapPointsToPorts(const Point&, Point&, bool) {
    return true;
}

void CFODrawView::ConstrainToDiagonal(Point& point) const {
    // The larger offset from the press point is copied onto the other axis with that axis's sign.
    // Press (0,0) and point (10,-3) give (10,-10); point (3,0) gives (3,-3), because a zero sign
    // counts as negative. 64-bit arithmetic and the final clamp keep sums near the int limits in
    // range.
    const int64_t dx = int64_t(point.x) - m_pressPoint.x;
    const int64_t dy = int64_t(point.y) - m_pressPoint.y;
    int64_t ndx = dx, ndy = dy;
    // The sign of a component; zero counts as negative.
    auto sign = [](int64_t v) { return v > 0 ? 1 : -1; };
    if (std::llabs(dx) > std::llabs(dy))
        ndy = std::llabs(dx) * sign(dy);
    else
        ndx = std::llabs(dy) * sign(dx);
    auto clamp32 = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    point = Point(clamp32(m_pressPoint.x + ndx), clamp32(m_pressPoint.y + ndy));
}

void CFODrawView::ConstrainToAxis(const Point& anchor, Point& point) const {
    const int64_t dx = std::llabs(int64_t(point.x) - anchor.x);
    const int64_t dy = std::llabs(int64_t(point.y) - anchor.y);
    // A tie (dx == dy) snaps x to the anchor, so the move becomes vertical.
    if (dx > dy)
        point.y = anchor.y;
    else
        point.x = anchor.x;
}

// ---- Helpers ----

bool CFODrawView::CaptureMouse() {
    // Focus moves to the viewport only when the grab is newly taken. The result is whether the
    // viewport now holds the grab.
    if (!HasCapture()) {
        viewport()->grabMouse();
        viewport()->setFocus();
    }
    return HasCapture();
}

void CFODrawView::TakeKeyboard() {
    // The keyboard is not taken while a popup or modal widget is active, or while the window is
    // hidden.
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return;
    QWidget* top = window();
    if (!top->isVisible())
        return;
    // Focus set in a window that is not the active one waits there: the keys go to the active window.
    if (!top->isActiveWindow())
        top->activateWindow();
    // An open text box has the keys back also when the command moved them to the view (a tool armed while the box
    // is open does). Set after the activation is asked for, the focus is what the window hands on once active.
    if (m_editor && m_editor->isVisible()) {
        m_editor->setFocus(Qt::OtherFocusReason);
        return;
    }
    setFocus(Qt::OtherFocusReason);
}

bool CFODrawView::ReleaseMouse() {
    if (HasCapture())
        viewport()->releaseMouse();
    return !HasCapture();
}

bool CFODrawView::HasCapture() const {
    return QWidget::mouseGrabber() == viewport();
}

bool CFODrawView::IsShapeToolReady() const {
    switch (m_dragState) {
    case FODragState::EllipseReady:
    case FODragState::RectangleReady:
    case FODragState::LineReady:
    case FODragState::PolylineReady:
    case FODragState::FigureReady75:
        return true;
    default:
        return false;
    }
}

Rect CFODrawView::GetHandleRect(const Point& point, bool bDouble) const {
    // The result spans twice the half size, or four times when doubled. A half size of 4 at
    // (10,10) gives (6,6)-(14,14).
    const int h = bDouble ? 2 * m_handleHalfSize.cx : m_handleHalfSize.cx;
    const int v = bDouble ? 2 * m_handleHalfSize.cy : m_handleHalfSize.cy;
    return Rect(point.x - h, point.y - v, point.x + h, point.y + v);
}

bool CFODrawView::IsLineLikeShape(const CFODrawShape* pShape) const {
    // The line class's family holds the links, dimension lines and Bezier lines, and the closed kinds.
    return dynamic_cast<const CFOLineShape*>(pShape) && !IsClosedPointShape(pShape);
}

bool CFODrawView::HasPointHandles(const CFODrawShape* pShape) const {
    // While points are edited, any shape that can edit points, and every closed kind, also gets
    // point handles.
    return IsLineLikeShape(pShape) ||
           (m_editPoints && pShape && (pShape->GetCanEditPoints() || IsClosedPointShape(pShape)));
}

bool CFODrawView::IsClosedPointShape(const CFODrawShape* pShape) {
    return dynamic_cast<const CFOPolygonShape*>(pShape) || dynamic_cast<const CFOCloseBezierShape*>(pShape);
}

int CFODrawView::GetShapeStyle(const CFODrawShape* pShape, int nPropId, int nDefault) {
    return StyleInt(pShape, nPropId, nDefault);
}

int CFODrawView::GetSelectedNonLinkCount() const {
    int count = 0;
    for (CFOCompList::POSITION pos = m_selection.GetHeadPosition(); pos;) {
        if (!dynamic_cast<const CFOLinkShape*>(m_selection.GetNext(pos)))
            ++count;
    }
    return count;
}

void CFODrawView::NormalizeScaleFactors(double& sx, double& sy) const {
    // A non-finite factor becomes 1, and a factor within ±0.002 of zero is replaced by the last
    // resize scale. For example, 0.001 becomes m_resizeScaleX.
    auto normal = [](double f, double last) {
        if (!std::isfinite(f))
            return 1.0;
        if (f > -0.002 && f < 0.002)
            return last;
        return f;
    };
    sx = normal(sx, m_resizeScaleX);
    sy = normal(sy, m_resizeScaleY);
}

void CFODrawView::HideHandles() {}
void CFODrawView::ShowHandles() {}

// ---- Commands ----

void CFODrawView::RegisterCommands() {
    // Each zoom command is paired with its update handler. ZoomWholePage has none, so it is always
    // enabled; the edit commands are added by RegisterEditCommands.
    m_router.Add(
        FOCommand::Zoom100, [this]() { OnZoom100(); }, [this](CFOCmdUI& ui) { OnUpdateZoom100(ui); });
    m_router.Add(
        FOCommand::ZoomOut, [this]() { OnZoomOut(); }, [this](CFOCmdUI& ui) { OnUpdateZoomOut(ui); });
    m_router.Add(
        FOCommand::ZoomIn, [this]() { OnZoomIn(); }, [this](CFOCmdUI& ui) { OnUpdateZoomIn(ui); });
    m_router.Add(FOCommand::ZoomWholePage, [this]() { OnZoomWholePage(); });
    RegisterEditCommands();
}
