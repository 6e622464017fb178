// The view's command table, context menu, text format of the selected shapes, in-place text end, and the rules that
// follow the canvas's own handling of the left and right button: a drawn shape leaves its tool armed and unselected,
// a text box opens its editor at once, a double click on empty canvas goes back to 100 % and to select mode, and a
// right click with a tool armed opens the menu and keeps the tool.
#include "viewer/CZephraView.h"

#include "annotation/canvas/CFOTextEdit.h"
#include "annotation/canvas/CFOWndDC.h"
#include "annotation/canvas/FOToolStates.h"
#include "annotation/model/CFODataModel.h"
#include "annotation/model/CFOMultiShapePropAction.h"
#include "annotation/shapes/CFOStaticShape.h"
#include "annotation/shapes/FOGeometry.h"
#include "annotation/shapes/FOPropertyIds.h"
#include "annotation/shapes/FO_VALUE.h"
#include "shared/CFAppAssist.h"
#include "shared/COptions.h"
#include "shared/Language.h"
#include "viewer/CCoreAssist.h"
#include "viewer/CMainFrame.h"
#include "viewer/OTextShape.h"
#include "viewer/ViewerCommandIds.h"
#include "viewer/ViewerTools.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <iterator>
#include <memory>

using platform::Point;
using platform::Rect;

namespace {

constexpr int kOwnEndCode = 99; // EndTextEdit: the canvas's own end of the edit
constexpr int kBoldWeight = 700;
constexpr int kUnboldWeight = 500;
constexpr int kRotateState = 72; // the kit's rotation drag: the canvas answers its right button itself
// Text box clicked or dragged out, and the drag states after which the saved tool is armed again.
constexpr int kTextBoxStates[] = {16, 17};
constexpr int kDrawnStates[] = {11, 12, 16, 17, 27, 35, 78};

template <size_t N> bool In(const int (&table)[N], int value) {
    return std::find(std::begin(table), std::end(table), value) != std::end(table);
}

// Menu 378: texts with their commands; a null text is a separator, a popup is opened by one with command 0 and
// closed by a null entry with command -1.
struct MenuItem {
    const char* text;
    int command;
};
constexpr MenuItem kContextMenu[] = {
    {"Drawing Tools", 0},
    {"&Pen", ViewerCmd::PenTool},
    {"&Line", ViewerCmd::LineTool},
    {"&Brush", 0},
    {"Higlihter Brush", ViewerCmd::HighlighterBrush},
    {"Upward Diagonal", ViewerCmd::UpwardDiagonal},
    {"Downward Diagonal", ViewerCmd::DownwardDiagonal},
    {"Diagonal Cross", ViewerCmd::DiagonalCross},
    {nullptr, -1},
    {"&PolyLine", ViewerCmd::PolyLineTool},
    {"&Text", ViewerCmd::TextTool},
    {"&Rect", ViewerCmd::RectTool},
    {"&Eliplis", ViewerCmd::EllipseTool},
    {"&Solid Rect", ViewerCmd::SolidRectTool},
    {"Solid E&liplis", ViewerCmd::SolidEllipseTool},
    {nullptr, -1},
    {"&Select Mode", ViewerCmd::SelectMode},
    {"Colo&r", ViewerCmd::PenColor},
    {"Er&aser", ViewerCmd::Eraser},
    {"&Clear All", ViewerCmd::ClearAllTool},
    {nullptr, 1},
    {"Zoom to Fit Screen", ViewerCmd::ZoomToFitScreen},
    {"Original Size", ViewerCmd::Zoom100},
    {"Zoom -25%\tCtrl+Wheel", ViewerCmd::ZoomOut25},
    {"Zoom +25%\tCtrl+Wheel", ViewerCmd::ZoomIn25},
    {"&Pan", ViewerCmd::AutoPan},
    {nullptr, 1},
    {"Drawing Toolbar", ViewerCmd::DrawingToolbar},
};

} // namespace

bool CZephraView::IsDrawnState(int nDrag) {
    return In(kDrawnStates, nDrag);
}

void CZephraView::RegisterViewCommands() {
    CFOCommandRouter& router = GetCommandRouter();
    // Clear All by Ctrl+Delete; the tool bar's Clear All and Reset Numbers are the drawing tools' commands.
    router.Add(ViewerCmd::ClearAll, [this] { OnClearAll(); });
    router.Add(ViewerCmd::ZoomToFit, [this] { OnZoomToFit(); });
    router.Add(ViewerCmd::ZoomToFitScreen, [this] { OnZoomToFit(); });
    router.Add(ViewerCmd::ZoomIn25, [this] { OnZoomIn25(); });
    router.Add(ViewerCmd::ZoomOut25, [this] { OnZoomOut25(); });
    router.Add(
        ViewerCmd::DrawingToolbar, [this] { OnDrawingToolbar(); },
        [this](CFOCmdUI& ui) { OnUpdateDrawingToolbar(ui); });
    router.Add(ViewerCmd::ShortcutKeys, [this] { OnShortcutKeys(); });
    for (int id = ViewerCmd::Bold; id <= ViewerCmd::AlignRight; ++id)
        router.Add(
            id, [this, id] { OnTextFormat(id); }, [this](CFOCmdUI& ui) { OnUpdateTextFormat(ui); });
}

// ---- Commands ----

void CZephraView::OnZoomToFit() {
    OnZoomWholePage();
}

void CZephraView::OnZoomIn25() {
    OnZoomIn();
    setFocus();
}

void CZephraView::OnZoomOut25() {
    OnZoomOut();
    setFocus();
}

void CZephraView::OnDrawingToolbar() {
    if (m_pMainFrame)
        m_pMainFrame->ToggleDrawingPane();
}

void CZephraView::OnUpdateDrawingToolbar(CFOCmdUI& ui) const {
    ui.SetCheck(m_pMainFrame && m_pMainFrame->IsDrawingPaneOpen());
}

void CZephraView::OnShortcutKeys() {
    CCoreAssist::GetInstance().ShowShortcutKeys(1, QCursor::pos(), false, nullptr, 0);
    setFocus();
}

// ---- Text format ----

int32_t CZephraView::FirstSelectedInt(int nPropId, int32_t nDefault) const {
    const CFODrawShape* shape = GetFirstSelectedShape();
    FO_VALUE value;
    if (!shape || !shape->GetPropValue(value, nPropId))
        return nDefault;
    return value.m_nType == FOValueKind::Bool ? value.m_bValue : value.m_nValue;
}

void CZephraView::ChangeSelectedShapes(int nPropId, int32_t nValue, bool bBool) {
    if (!m_currentModel || m_selection.GetCount() == 0)
        return;
    CFOMultiShapePropAction* action = m_currentModel->CreatePropertyAction();
    if (!action)
        return;
    const BufferHold hold(*this); // the step's repaint and the resized text boxes', drawn once
    const int added = bBool ? action->AddShapesBoolProperty(m_selection, nValue != 0, nPropId)
                            : action->AddShapesIntProperty(m_selection, nValue, nPropId);
    if (added > 0 && m_currentModel->Execute(action))
        m_currentModel->SetModifiedFlag(true);
    else
        delete action;
    RefreshSelectedTextShapes();
}

void CZephraView::OnTextFormat(int nCommand) {
    if (m_selection.GetCount() == 0)
        return;
    switch (nCommand) {
    case ViewerCmd::Bold:
        // Not bold any more is 500, not the normal 400.
        ChangeSelectedShapes(FOProp::FontWeight,
                             FirstSelectedInt(FOProp::FontWeight, 400) < kBoldWeight ? kBoldWeight : kUnboldWeight,
                             false);
        break;
    case ViewerCmd::Italic:
        ChangeSelectedShapes(FOProp::FontItalic, !FirstSelectedInt(FOProp::FontItalic, 0), true);
        break;
    case ViewerCmd::Underline:
        ChangeSelectedShapes(FOProp::FontUnderline, !FirstSelectedInt(FOProp::FontUnderline, 0), true);
        break;
    case ViewerCmd::AlignLeft:
    case ViewerCmd::AlignCenter:
    case ViewerCmd::AlignRight:
        ChangeSelectedShapes(FOProp::HorzAlign, nCommand - ViewerCmd::AlignLeft, false);
        break;
    default:
        break;
    }
}

void CZephraView::OnUpdateTextFormat(CFOCmdUI& ui) const {
    if (m_selection.GetCount() == 0) {
        ui.SetCheck(false);
        return;
    }
    switch (ui.id) {
    case ViewerCmd::Bold:
        ui.SetCheck(FirstSelectedInt(FOProp::FontWeight, 400) >= kBoldWeight);
        break;
    case ViewerCmd::Italic:
        ui.SetCheck(FirstSelectedInt(FOProp::FontItalic, 0) != 0);
        break;
    case ViewerCmd::Underline:
        ui.SetCheck(FirstSelectedInt(FOProp::FontUnderline, 0) != 0);
        break;
    default:
        ui.SetCheck(FirstSelectedInt(FOProp::HorzAlign, -1) == ui.id - ViewerCmd::AlignLeft);
        break;
    }
}

void CZephraView::OnFontNameChanged(const QString& strFace) {
    if (m_services.pOptions)
        m_services.pOptions->m_strFontName = strFace;
    if (!m_pMainFrame || !m_pMainFrame->isVisible() || !m_currentModel || m_selection.GetCount() == 0)
        return;
    CFOMultiShapePropAction* action = m_currentModel->CreatePropertyAction();
    if (!action)
        return;
    const BufferHold hold(*this);
    if (action->AddShapesStringProperty(m_selection, strFace, FOProp::FaceName) > 0 && m_currentModel->Execute(action))
        m_currentModel->SetModifiedFlag(true);
    else
        delete action;
    RefreshSelectedTextShapes();
}

void CZephraView::OnFontSizeChanged(int nHeightTwips) {
    if (!m_pMainFrame || !m_pMainFrame->isVisible() || nHeightTwips <= 0)
        return;
    const int points = nHeightTwips / 20;
    if (m_services.pOptions)
        m_services.pOptions->m_nTextSize = points;
    ChangeSelectedShapes(FOProp::FontPointSize, points, false);
}

bool CZephraView::GetSelectionCharFormat(QString& strFace, int& nHeightTwips) const {
    const CFODrawShape* shape = GetFirstSelectedShape();
    if (!shape)
        return false;
    strFace = shape->GetFaceName();
    nHeightTwips = FirstSelectedInt(FOProp::FontPointSize, 0) * 20;
    return true;
}

void CZephraView::RefreshSelectedTextShapes() {
    CFOCompList refreshed(10);
    CFOCompList::POSITION pos = m_selection.GetHeadPosition();
    while (pos) {
        if (auto* text = dynamic_cast<OTextShape*>(m_selection.GetNext(pos))) {
            // An open editor shows the new font and alignment at once, not only once the edit ends.
            text->ApplyEditorFont(this);
            refreshed.AddTail(text);
        }
    }
    {
        CFOWndDC dc(this, true);
        for (pos = refreshed.GetHeadPosition(); pos;)
            static_cast<CFOStaticShape*>(refreshed.GetNext(pos))->AutoSize(&dc);
    }
    RepaintShapes(&refreshed);
    // The Font bar took the keyboard: the next keys type on in the open text box.
    if (CFOTextEdit* editor = m_editor.data(); editor && editor->isVisible()) {
        if (QWidget* top = editor->window(); top && !top->isActiveWindow())
            top->activateWindow();
        editor->setFocus(Qt::OtherFocusReason);
    }
}

// ---- In-place text ----

void CZephraView::EndTextEdit(int nCode, int nArg2, int nArg3) {
    if (nCode == kOwnEndCode || !m_editShape) {
        CFODrawView::EndTextEdit(nCode, nArg2, nArg3);
        return;
    }
    // The canvas stores a changed text as one step, sizes the box, ends the editor and repaints; then the tool that
    // made the text box is armed again, so that the next click makes the next box.
    CFODrawView::EndTextEdit(nCode, nArg2, nArg3);
    if (m_savedTool.shapeType != 0) {
        m_shapeType = m_savedTool.shapeType;
        m_dragState = m_savedTool.dragState;
        m_constrain = m_savedTool.constrain;
        // The text box showed the arrow; the tool's cursor comes back with the tool.
        m_bToolCursorInUse = !m_toolCursorImage.isNull();
        SetCursorFromResource(m_savedTool.cursor);
    }
}

// ---- Pointer rules ----

void CZephraView::EnterSelectMode() {
    m_shapeType = 0;
    m_dragState = FODragState::Select;
    m_bToolCursorInUse = false;
    SetSystemCursor(FOCursorId::Arrow);
    EnableInkSelect();
}

void CZephraView::ReArmSavedTool(bool bClearSelection) {
    if (m_savedTool.shapeType != 0) {
        m_shapeType = m_savedTool.shapeType;
        m_dragState = m_savedTool.dragState;
        m_constrain = m_savedTool.constrain;
        // A marker's cursor shows the label the next marker takes.
        if (m_shapeType == ViewerToolArm::RectMarkerType || m_shapeType == ViewerToolArm::EllipseMarkerType)
            RefreshDrawStyle();
        SetCursorFromResource(m_savedTool.cursor);
    } else {
        EnterSelectMode();
    }
    if (bClearSelection)
        ClearSelection();
}

void CZephraView::AfterLButtonUp(uint32_t, const Point& point, int nDrag, int nType) {
    if (nType == 2 && In(kTextBoxStates, nDrag)) {
        auto* text = dynamic_cast<CFOStaticShape*>(GetFirstSelectedShape());
        if (text && text != m_editShape) {
            CFODrawView::EndTextEdit(kOwnEndCode, 0, 0);
            Point logical = point;
            ClientToLogical(&logical, 1);
            HideHandles();
            // StartTextEdit takes the view's reference and repaints the shape when its editor opened.
            StartTextEdit(text, logical);
            m_shapeType = 2;
            m_dragState = FODragState::Select;
            m_bToolCursorInUse = false;
            SetSystemCursor(FOCursorId::Arrow);
            return;
        }
    }
    // An edit that a shape took from an armed tool gives the tool back, as a drawn shape does: after a move, resize,
    // point or anchor drag the shape is left unselected; a press on a handle, point or anchor released without a drag
    // keeps the selection it found. Begun in select mode they stay there, and so does a click that only selected a
    // shape.
    if (IsDrawnState(nDrag) || (m_pressTaken && FOToolState::IsEditDrag(nDrag)))
        ReArmSavedTool(true);
    else if (m_pressTaken && FOToolState::IsHandlePressed(nDrag))
        ReArmSavedTool(false);
}

void CZephraView::OnLButtonDblClk(uint32_t nFlags, const Point& point) {
    const int drag = m_dragState;
    CFODrawView::OnLButtonDblClk(nFlags, point);
    AfterLButtonDblClk(nFlags, point, drag);
}

void CZephraView::AfterLButtonDblClk(uint32_t, const Point&, int nDrag) {
    if (nDrag == 40) {
        // A polyline the canvas has just finished.
        ReArmSavedTool(false);
        return;
    }
    if (m_selection.GetCount() == 0 && GetZoomScale() > 1.0) {
        OnZoom100();
        m_savedTool = {};
        EnterSelectMode();
    }
}

void CZephraView::OnRButtonUp(uint32_t nFlags, const Point& point) {
    // The canvas's release first: in select mode it opens the menu itself, a polyline being drawn is dropped (its
    // tool stays ready). Then, with a tool armed, the menu opens and the tool stays. A menu the canvas opened may
    // have run a command that armed a tool: that is no second menu.
    const int before = m_dragState;
    CFODrawView::OnRButtonUp(nFlags, point);
    const auto opensOwnMenu = [](int nDrag) { return nDrag == FODragState::Select || nDrag == kRotateState; };
    if (!opensOwnMenu(before) && !opensOwnMenu(m_dragState))
        AfterRButtonUp(nFlags, point);
}

void CZephraView::AfterRButtonUp(uint32_t, const Point& point) {
    // A tool is armed: the menu opens and the tool stays.
    const QPoint global = viewport()->mapToGlobal(QPoint(point.x, point.y));
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(point.x, point.y), global);
    contextMenuEvent(&event);
}

QMenu* CZephraView::CreateContextMenu() {
    auto* menu = new QMenu(this);
    QMenu* current = menu;
    CFOCommandRouter& router = GetCommandRouter();
    for (const MenuItem& item : kContextMenu) {
        if (!item.text) {
            if (item.command == -1)
                current = qobject_cast<QMenu*>(current->parentWidget()) ? qobject_cast<QMenu*>(current->parentWidget())
                                                                        : menu;
            else
                current->addSeparator();
            continue;
        }
        if (item.command == 0) {
            current = current->addMenu(QString::fromUtf8(item.text));
            continue;
        }
        QAction* action = current->addAction(QString::fromUtf8(item.text));
        router.Bind(action, item.command);
    }
    LocalizeMenu(menu, unsigned(ViewerRes::ContextMenu));
    router.UpdateActions();
    return menu;
}

void CZephraView::contextMenuEvent(QContextMenuEvent* e) {
    std::unique_ptr<QMenu> menu(CreateContextMenu());
    menu->exec(e->reason() == QContextMenuEvent::Mouse ? e->globalPos() : QCursor::pos());
}

bool CZephraView::viewportEvent(QEvent* e) {
    // Double-clicks and the right button come to the canvas's handlers (OnLButtonDblClk, OnRButtonUp above).
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        auto* me = static_cast<QMouseEvent*>(e);
        const Point point(me->position().toPoint().x(), me->position().toPoint().y());
        const int drag = m_dragState;
        const int type = m_shapeType;
        // The release, the canvas's and the view's rules, runs under the catch convention: a failure is logged and
        // the view goes on working.
        bool handled = true;
        GuardedCall("", "OnLButtonUp", [&] {
            handled = CFODrawView::viewportEvent(e);
            AfterLButtonUp(0, point, drag, type);
        });
        return handled;
    }
    return CFODrawView::viewportEvent(e);
}
