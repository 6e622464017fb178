// The viewer view's drawing tools: choosing a tool arms the canvas (shape type, drag state, cursor) and sets the
// default draw style every new shape takes; the tool cursor is drawn at run time in the drawing colour.
//
// Design notes:
// - The tool cursor replaces the tools' cursor resources whenever it is in use: the canvas asks for a resource by id
//   (SetCursorFromResource) after each gesture, and the view answers with the tool cursor. The canvas's own cursor
//   member is private to it, so the view shows its pictures in OnSetCursor, which the canvas calls for every cursor
//   change and on every enter and mouse move.
// - The brush kind, its half width, the tracking pen and the line-end previews are kept here until the canvas's
//   pointer tools take them from the view.
#include "viewer/CZephraView.h"

#include "annotation/canvas/FOGroupMembers.h"
#include "annotation/model/CFODataModel.h"
#include "annotation/shapes/CFOBaseEndObject.h"
#include "annotation/shapes/CFOCompProperties.h"
#include "annotation/shapes/CFOGroupShape.h"
#include "annotation/shapes/FOLineShapeCore.h"
#include "annotation/shapes/FOPropertyIds.h"
#include "annotation/shapes/FOPropertyTable.h"
#include "platform/Folders.h"
#include "shared/COptions.h"
#include "viewer/CCoreAssist.h"
#include "viewer/ViewerTools.h"

#include <QColorDialog>
#include <QPixmap>

#include <unordered_set>
#include <vector>

using namespace ViewerTools;

namespace {

COptions& FallbackOptions() {
    static COptions options;
    return options;
}

QColor ToQColor(platform::COLORREF cr) {
    return QColor(int(cr & 0xFF), int((cr >> 8) & 0xFF), int((cr >> 16) & 0xFF));
}

platform::COLORREF ToColorRef(const QColor& c) {
    return platform::COLORREF(c.red()) | (platform::COLORREF(c.green()) << 8) | (platform::COLORREF(c.blue()) << 16);
}

// The viewer's own cursor pictures (those the canvas does not know) with their hot spots.
std::optional<QCursor> OwnCursorPicture(int nId) {
    struct Picture {
        int id;
        int hotX, hotY;
    };
    static constexpr Picture kPictures[] = {
        {ViewerCursorId::Figure, 7, 7}, {ViewerCursorId::Text, 7, 7},     {ViewerCursorId::Ellipse, 7, 7},
        {ViewerCursorId::Line, 7, 7},   {ViewerCursorId::Polyline, 7, 7}, {ViewerCursorId::Eraser, 7, 24},
    };
    for (const Picture& p : kPictures) {
        if (p.id != nId)
            continue;
        const QPixmap pixmap(platform::ResourceFolder() + QStringLiteral("cursors/%1.png").arg(nId));
        return pixmap.isNull() ? QCursor(Qt::CrossCursor) : QCursor(pixmap, p.hotX, p.hotY);
    }
    return std::nullopt;
}

// The line tool draws an arrow when either line end has a kind.
int LineShapeType(const FODrawStyle& style) {
    return style.m_nStartArrow == 0 && style.m_nEndArrow == 0 ? ViewerToolArm::LineType : ViewerToolArm::ArrowLineType;
}

const QImage& PencilIcon() {
    static const QImage icon(platform::ResourceFolder() +
                             QStringLiteral("icons/%1.png").arg(ViewerCursorId::PencilIcon));
    return icon;
}

} // namespace

FODrawStyle CZephraView::BuildToolStyle() {
    COptions& o = m_services.pOptions ? *m_services.pOptions : FallbackOptions();
    int nStart = 0, nEnd = 0;
    GetArrowKinds(o.m_nArrowType, nStart, nEnd);
    FODrawStyle style;
    FOGetDefaultDrawStyle(style);
    style.m_crLineColor = style.m_crFillColor = style.m_crTextColor = o.m_crDrawing;
    style.m_nLineWidth = o.m_nLineWidth;
    style.m_nFontSize = o.m_nTextSize;
    style.m_strFaceName = o.m_strFontName;
    style.m_nStartArrow = nStart;
    style.m_nEndArrow = nEnd;
    style.m_nFillType = 0;
    if (o.m_nDashStyle < 0 || o.m_nDashStyle > MaxDashStyle)
        o.m_nDashStyle = 0;
    style.m_nLineStyle = o.m_nDashStyle;
    return style;
}

void CZephraView::ApplyTrackPen(int nTool, FODrawStyle& style) {
    if (nTool == ViewerTool::Brush) {
        m_nBrushHalfWidth = 2 * style.m_nLineWidth + 5;
        m_toolTrackPen = platform::Pen::Create(0, 1, style.m_crLineColor);
        style.m_nLineWidth = 1;
        style.m_nLineStyle = 0;
    } else {
        m_toolTrackPen = platform::Pen::Create(style.m_nLineStyle, style.m_nLineWidth, style.m_crLineColor);
    }
}

bool CZephraView::SelectDrawingTool(int nTool) {
    FODrawStyle style = BuildToolStyle();
    m_nCurrentTool = nTool;
    // Only the pen writes ink; every other choice, also one that arms nothing, switches the overlay off.
    if (nTool != ViewerTool::Pen)
        DisableInk();
    const ToolArming* arming = FindToolArming(nTool);
    // 4, 9, the arrow (11) and any number outside the table arm nothing; the armed tool stays.
    if (!arming)
        return false;
    EndGesture();
    const COptions& o = m_services.pOptions ? *m_services.pOptions : FallbackOptions();
    ApplyStyleChanges(style, arming->nChosenStyle);
    m_shapeType = arming->nShapeType;
    if (nTool == ViewerTool::Line)
        m_shapeType = LineShapeType(style);
    else if (nTool == ViewerTool::Marker)
        m_shapeType = o.m_nMarkerStyle == 0 || o.m_nMarkerStyle == 1 ? ViewerToolArm::EllipseMarkerType
                                                                     : ViewerToolArm::RectMarkerType;
    if (arming->bToolCursor)
        SetToolCursor(arming->nCursor);
    else
        SetCursorFromResource(arming->nCursor);
    m_dragState = arming->nDragState;
    if (nTool == ViewerTool::Pen)
        EnableInkPen(); // the canvas's pen, or ink when the overlay exists
    else if (nTool == ViewerTool::Brush)
        m_nBrushStyle = o.m_nBrushKind;
    m_constrain = false;
    ApplyTrackPen(nTool, style);
    m_savedTool = {m_shapeType, m_dragState, m_constrain, GetDrawingCursor()};
    FOSetDefaultDrawStyle(style);
    SetToolArrowObjects(nTool, style);
    BuildToolCursor(nTool, style);
    PassToolToCanvas();
    setFocus();
    return true;
}

void CZephraView::RefreshDrawStyle() {
    if (m_shapeType == 0)
        return;
    FODrawStyle style = BuildToolStyle();
    if (const ToolArming* arming = FindToolArming(m_nCurrentTool))
        ApplyStyleChanges(style, arming->nRefreshStyle);
    if (m_nCurrentTool == ViewerTool::Line) {
        m_shapeType = LineShapeType(style);
        m_savedTool.shapeType = m_shapeType;
    }
    ApplyTrackPen(m_nCurrentTool, style);
    FOSetDefaultDrawStyle(style);
    BuildToolCursor(m_nCurrentTool, style);
    SetToolArrowObjects(m_nCurrentTool, style);
    PassToolToCanvas();
    // The next ink stroke takes the colour and width too.
    RefreshInkAttributes();
}

void CZephraView::DropToolArrowObjects() {
    CFOBaseEndObject::Assign(m_pStartPreview, nullptr);
    CFOBaseEndObject::Assign(m_pEndPreview, nullptr);
}

void CZephraView::SetToolArrowObjects(int, const FODrawStyle& style) {
    DropToolArrowObjects();
    CFOBaseEndObject::Assign(m_pStartPreview, CreateArrowObject(style.m_nStartArrow));
    CFOBaseEndObject::Assign(m_pEndPreview, CreateArrowObject(style.m_nEndArrow));
    for (CFOBaseEndObject* p : {m_pStartPreview, m_pEndPreview}) {
        if (!p)
            continue;
        p->SetWidth(style.m_nLineWidth + 5);
        p->SetLength(2 * style.m_nLineWidth + 6);
        p->SetLineColor(style.m_crLineColor);
        p->SetLineWidth(style.m_nLineWidth);
        p->SetLineStyle(style.m_nLineStyle);
        p->ClearBrush();
        p->SetBackColor(style.m_crLineColor);
    }
}

void CZephraView::BuildToolCursor(int nTool, const FODrawStyle& style) {
    m_toolCursorImage = QImage();
    m_toolCursor = QCursor();
    m_bToolCursorInUse = false;
    m_bShowingToolCursor = false;
    if (nTool == ViewerTool::SelectArrow) {
        SetSystemCursor(FOCursorId::Arrow);
        return;
    }
    const COptions& o = m_services.pOptions ? *m_services.pOptions : FallbackOptions();
    ToolCursorInput input;
    input.nTool = nTool;
    input.style = style;
    input.bSmall = o.m_bSmallToolCursor != 0;
    // The dot of the small cursor shows the width the presenter chose, also for the brush, whose style draws its
    // outline one pixel wide.
    if (input.bSmall)
        input.style.m_nLineWidth = o.m_nLineWidth;
    input.nBrushStyle = m_nBrushStyle;
    input.nBrushHalfWidth = m_nBrushHalfWidth;
    input.nMarkerStyle = o.m_nMarkerStyle;
    if (nTool == ViewerTool::Marker)
        input.strMarkerLabel = CCoreAssist::GetInstance().NextMarkerText(false);
    input.pencil = PencilIcon();
    input.nDotsPerInch = logicalDpiY() > 0 ? logicalDpiY() : 96;
    const ToolCursorPicture picture = BuildToolCursorPicture(input);
    if (picture.image.isNull())
        return;
    m_bToolCursorInUse = true;
    m_toolCursorImage = picture.image;
    m_toolCursor = QCursor(QPixmap::fromImage(picture.image), picture.hotSpot.x, picture.hotSpot.y);
    m_bShowingToolCursor = true;
    m_ownCursor.reset();
    OnSetCursor();
}

bool CZephraView::OnSetCursor() {
    if (m_bShowingToolCursor && m_bToolCursorInUse) {
        viewport()->setCursor(m_toolCursor);
        OnCursorShown();
        return true;
    }
    if (m_ownCursor) {
        viewport()->setCursor(*m_ownCursor);
        OnCursorShown();
        return true;
    }
    return CFODrawView::OnSetCursor();
}

void CZephraView::SetCursorFromResource(int nId) {
    m_bShowingToolCursor = IsToolCursorResource(nId) && m_bToolCursorInUse;
    m_ownCursor.reset();
    if (!m_bShowingToolCursor)
        m_ownCursor = OwnCursorPicture(nId);
    // The canvas records the id (and its own picture, which the view's pictures above stand in for).
    CFODrawView::SetCursorFromResource(nId);
}

void CZephraView::SetSystemCursor(int nId) {
    if (IsFrameVisible() && nId == FOCursorId::Arrow && m_dragState == ViewerToolArm::Eraser) {
        SetCursorFromResource(ViewerCursorId::Eraser);
        return;
    }
    m_ownCursor.reset();
    m_bShowingToolCursor = m_bToolCursorInUse;
    if (m_bShowingToolCursor) {
        OnSetCursor();
        return;
    }
    CFODrawView::SetSystemCursor(nId);
}

bool CZephraView::IsFrameVisible() const {
    const QWidget* top = window();
    return top != this && top->isVisible();
}

int CZephraView::CycleTool(int nTool, bool bForward) {
    return ViewerTools::CycleTool(nTool, bForward);
}

// ---- Modes ----

void CZephraView::DisarmTool(int nDragState) {
    EndGesture();
    m_shapeType = 0;
    m_dragState = nDragState;
    m_savedTool.shapeType = 0;
    m_savedTool.dragState = 0;
    m_bToolCursorInUse = false;
    SetSystemCursor(FOCursorId::Arrow);
}

void CZephraView::OnSelectMode() {
    DisarmTool(FODragState::Select);
    EnableInkSelect();
}

void CZephraView::OnEraser() {
    if (!IsFrameVisible())
        return;
    DisarmTool(ViewerToolArm::Eraser);
    DisableInk();
    setFocus();
}

void CZephraView::OnAutoPan() {
    if (m_dragState == ViewerToolArm::PanReady) {
        OnSelectMode();
    } else {
        EndGesture();
        m_shapeType = 0;
        m_bToolCursorInUse = false;
        m_dragState = ViewerToolArm::PanReady;
        SetCursorFromResource(FOCursorId::PanOpen);
        DisableInk();
    }
}

void CZephraView::OnUpdateAutoPan(CFOCmdUI& ui) const {
    ui.Enable(IsFrameVisible());
    ui.SetCheck(m_dragState >= ViewerToolArm::PanReady && m_dragState <= ViewerToolArm::PanLast);
}

// ---- Colour ----

void CZephraView::OnPenColor() {
    RefreshDrawStyle();
    ApplyColorToSelection();
    setFocus();
}

void CZephraView::OnColorSelected(platform::COLORREF cr) {
    if (m_services.pOptions)
        m_services.pOptions->m_crDrawing = cr;
    OnPenColor();
}

void CZephraView::OnMoreColors() {
    const platform::COLORREF current = m_services.pOptions ? m_services.pOptions->m_crDrawing : 0;
    const QColor chosen = QColorDialog::getColor(ToQColor(current), this);
    if (!chosen.isValid())
        return;
    OnColorSelected(ToColorRef(chosen));
}

// ---- Brush kinds, markers, tool commands ----

void CZephraView::OnBrushKind(int nCommand) {
    int nKind = 0;
    switch (nCommand) {
    case ViewerToolCommand::HighlighterBrush:
        nKind = 1;
        break;
    case ViewerToolCommand::UpwardDiagonal:
        nKind = 2;
        break;
    case ViewerToolCommand::DownwardDiagonal:
        nKind = 3;
        break;
    case ViewerToolCommand::DiagonalCross:
        nKind = 4;
        break;
    default:
        return;
    }
    if (m_services.pOptions)
        m_services.pOptions->m_nBrushKind = nKind;
    SelectDrawingTool(ViewerTool::Brush);
    setFocus();
}

void CZephraView::OnNumberStyle(int nCommand) {
    if (nCommand < ViewerToolCommand::FirstMarkerStyle || nCommand > ViewerToolCommand::LastMarkerStyle)
        return;
    if (m_services.pOptions)
        m_services.pOptions->m_nMarkerStyle = nCommand - ViewerToolCommand::FirstMarkerStyle;
    SelectDrawingTool(ViewerTool::Marker);
    setFocus();
}

void CZephraView::OnNumbersTool() {
    SelectDrawingTool(ViewerTool::Marker);
    setFocus();
}

void CZephraView::ResetMarkerCounters() {
    // The owner's reset when it gave one.
    if (m_services.onAnnotationCleared)
        m_services.onAnnotationCleared();
    else
        CCoreAssist::GetInstance().ResetMarkerCounters();
}

void CZephraView::OnResetNumbers() {
    ResetMarkerCounters();
    // The marker cursor shows the next label.
    if (m_nCurrentTool == ViewerTool::Marker && m_shapeType != 0)
        RefreshDrawStyle();
}

void CZephraView::OnDrawTool(int nCommand) {
    if (nCommand < ViewerToolCommand::Line || nCommand > ViewerToolCommand::Brush)
        return;
    if (nCommand == ViewerToolCommand::Line) {
        if (m_services.pOptions)
            m_services.pOptions->m_nArrowType = 0;
        SelectDrawingTool(ViewerTool::Line);
    } else if (nCommand == ViewerToolCommand::ClearAll) {
        ClearAllAnnotation();
    } else {
        SelectDrawingTool(nCommand - ViewerToolCommand::Line);
    }
    setFocus();
}

// ---- Restyling the selection ----

void CZephraView::RestyleSelection(const std::function<void(CFODrawShape&, CFOCompProperties&)>& restyle) {
    // A selected group draws nothing of its own style: what shows are its members, at any depth, and they take the
    // change; the group's own record takes it too. Each shape once, however the groups nest.
    std::vector<CFODrawShape*> shapes;
    std::unordered_set<const CFODrawShape*> seen;
    const auto take = [&](CFODrawShape* pShape) {
        if (pShape && pShape->GetCompProperties() && seen.insert(pShape).second)
            shapes.push_back(pShape);
    };
    for (ShapeList::POSITION pos = m_selection.GetHeadPosition(); pos;) {
        CFODrawShape* pShape = m_selection.GetNext(pos);
        take(pShape);
        if (const auto* group = dynamic_cast<const CFOGroupShape*>(pShape))
            ForEachHeld(*group, take);
    }
    if (shapes.empty())
        return;
    // The area the shapes cover before and after (a narrower pen leaves the wider one's pixels to cover), repainted
    // once with the handles: a repaint per shape would draw the whole stack under each one.
    const auto covered = [&shapes] {
        platform::Rect area;
        for (CFODrawShape* pShape : shapes) {
            platform::Rect r = pShape->GetBoundRect();
            r.NormalizeRect();
            const int margin = pShape->GetExtraMargin() + 1; // never empty: a level line of no width has a pixel
            r.InflateRect(margin, margin);
            area.UnionRect(area, r);
        }
        return area;
    };
    const platform::Rect before = covered();
    for (CFODrawShape* pShape : shapes) {
        restyle(*pShape, *pShape->GetCompProperties());
        // An arrow's heads are drawn with their own pens, taken from the style: they follow it.
        if (auto* line = dynamic_cast<FOLineShapeCore*>(pShape))
            line->RestyleEnds();
    }
    // A group reaches as far as its members draw, as of its last fit: every group holding a restyled shape fits
    // again, inner groups first, as the model's property steps fit them (a member picked alone has its groups
    // unselected; a selected group fits through its members).
    CFODataModel* model = GetCurrentModel();
    const platform::Rect fitted = model ? model->RefitGroupsAround(shapes) : platform::Rect();
    platform::Rect area;
    area.UnionRect(before, covered());
    area.UnionRect(area, fitted);
    RepaintWithHandles(area);
}

void CZephraView::ApplyColorToSelection() {
    const platform::COLORREF cr = m_services.pOptions ? m_services.pOptions->m_crDrawing : 0;
    RestyleSelection([cr](CFODrawShape& shape, CFOCompProperties& props) {
        props.SetLineColor(cr);
        props.ResetBrush();
        shape.SetPropValue(FOProp::FillColor, FOColorValue(cr));
        props.SetFontColor(cr);
    });
}

void CZephraView::ApplyLineWidthToSelection() {
    const int nWidth = m_services.pOptions ? m_services.pOptions->m_nLineWidth : 1;
    RestyleSelection([nWidth](CFODrawShape& shape, CFOCompProperties& props) {
        // A wide stroke (the highlighter's) stays wider by the same step.
        props.SetPenWidth(props.GetPenWidth() > 10 ? nWidth + 8 : nWidth);
        shape.ClearTrackPen();
    });
}

void CZephraView::ApplyDashToSelection() {
    const int nDash = m_services.pOptions ? m_services.pOptions->m_nDashStyle : 0;
    RestyleSelection([nDash](CFODrawShape& shape, CFOCompProperties& props) {
        shape.ClearTrackPen();
        props.SetPenStyle(props.GetBrushType() == 1 ? 0 : nDash);
    });
}

// ---- Commands ----

void CZephraView::RegisterToolCommands() {
    CFOCommandRouter& router = GetCommandRouter();
    for (int id = ViewerToolCommand::Line; id <= ViewerToolCommand::Brush; ++id)
        router.Add(id, [this, id] { OnDrawTool(id); });
    router.Add(ViewerToolCommand::SelectMode, [this] { OnSelectMode(); });
    router.Add(ViewerToolCommand::Eraser, [this] { OnEraser(); });
    router.Add(
        ViewerToolCommand::AutoPan, [this] { OnAutoPan(); }, [this](CFOCmdUI& ui) { OnUpdateAutoPan(ui); });
    router.Add(ViewerToolCommand::PenColor, [this] { OnPenColor(); });
    router.Add(ViewerToolCommand::MoreColors, [this] { OnMoreColors(); });
    for (int id : {ViewerToolCommand::HighlighterBrush, ViewerToolCommand::UpwardDiagonal,
                   ViewerToolCommand::DownwardDiagonal, ViewerToolCommand::DiagonalCross})
        router.Add(id, [this, id] { OnBrushKind(id); });
    for (int id = ViewerToolCommand::FirstMarkerStyle; id <= ViewerToolCommand::LastMarkerStyle; ++id)
        router.Add(id, [this, id] { OnNumberStyle(id); });
    router.Add(ViewerToolCommand::NumbersTool, [this] { OnNumbersTool(); });
    router.Add(ViewerToolCommand::ResetNumbers, [this] { OnResetNumbers(); });
}
