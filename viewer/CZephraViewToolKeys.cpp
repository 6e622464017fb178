// The viewer view's tool keys and wheel: quick changes of tool, colour, width and zoom while presenting.
#include "viewer/CZephraView.h"

#include "annotation/model/CFODataModel.h"
#include "platform/VirtualKeys.h"
#include "shared/COptions.h"
#include "viewer/ViewerTools.h"

#include <algorithm>

namespace vk = platform::vk;

namespace {

// The Ctrl colour keys in the colour table's order.
constexpr char kColorKeys[] = {'R', 'O', 'W', 'G', 'N', 'B', 'P', 'L'};

} // namespace

// Keys act on release. Without Ctrl only the named keys and the digits count; the colour letters
// and plus and minus need Ctrl.
void CZephraView::OnToolKeyUp(uint32_t nChar, bool bCtrl) {
    COptions* pOptions = m_services.pOptions;
    const bool bArmed = m_shapeType != 0;
    // The colour is taken from the index read back after setting it, not from nIndex, so the
    // options get the table entry actually selected.
    auto takeColor = [this, pOptions](int nIndex) {
        ViewerTools::SetColorIndex(nIndex);
        if (pOptions)
            pOptions->m_crDrawing = ViewerTools::ColorTable[size_t(ViewerTools::GetColorIndex())];
        RefreshDrawStyle();
    };
    switch (nChar) {
    case vk::Escape:
        // Escape goes back to select mode only with a tool armed in a drag state other than 0, or
        // with the eraser or pan ready.
        if ((bArmed && m_dragState != 0) || m_dragState == ViewerToolArm::Eraser ||
            m_dragState == ViewerToolArm::PanReady)
            OnSelectMode();
        return;
    // F3 arms the current tool again, if there is one.
    case vk::F1 + 2:
        if (m_nCurrentTool != ViewerTool::None)
            SelectDrawingTool(m_nCurrentTool);
        return;
    case vk::Back:
        if (CFODataModel* pModel = GetCurrentModel())
            pModel->Undo();
        return;
    case vk::Up:
    case vk::Down:
        if (m_dragState != ViewerToolArm::PanReady && bArmed && pOptions) {
            // The width moves by one and stays within 1 to MaxLineWidth: Down at width 1 leaves it
            // at 1.
            const int step = nChar == uint32_t(vk::Up) ? 1 : -1;
            pOptions->m_nLineWidth = std::clamp(pOptions->m_nLineWidth + step, 1, ViewerTools::MaxLineWidth);
            RefreshDrawStyle();
        }
        return;
    case vk::Left:
    case vk::Right:
        if (m_dragState != ViewerToolArm::PanReady && bArmed) {
            ViewerTools::StepColorIndex(nChar == uint32_t(vk::Right));
            takeColor(ViewerTools::GetColorIndex());
        }
        return;
    case vk::Space:
        // Unarmed, Space arms the current tool, or the pen when there is none; armed, it moves on
        // to the next tool.
        if (!bArmed)
            SelectDrawingTool(m_nCurrentTool == ViewerTool::None ? ViewerTool::Pen : m_nCurrentTool);
        else
            SelectDrawingTool(CycleTool(m_nCurrentTool, true));
        return;
    case vk::Tab:
        if (!pOptions)
            return;
        // Arrow kinds cycle 0 to MaxArrowKind and back to 0, and only the style is refreshed.
        if (m_nCurrentTool == ViewerTool::Line &&
            (m_shapeType == ViewerToolArm::LineType || m_shapeType == ViewerToolArm::ArrowLineType)) {
            pOptions->m_nArrowType =
                pOptions->m_nArrowType >= ViewerTools::MaxArrowKind ? 0 : pOptions->m_nArrowType + 1;
            RefreshDrawStyle();
        } else if (m_nCurrentTool == ViewerTool::Brush) {
            // Brush kinds wrap to 1, not 0; the brush is selected again so the new kind takes
            // effect.
            pOptions->m_nBrushKind =
                pOptions->m_nBrushKind >= ViewerTools::MaxBrushKind ? 1 : pOptions->m_nBrushKind + 1;
            SelectDrawingTool(ViewerTool::Brush);
        } else if (m_nCurrentTool == ViewerTool::Marker) {
            pOptions->m_nMarkerStyle =
                pOptions->m_nMarkerStyle >= ViewerTools::MaxMarkerStyle ? 0 : pOptions->m_nMarkerStyle + 1;
            SelectDrawingTool(ViewerTool::Marker);
        }
        return;
    default:
        break;
    }
    // Digits pick colours by position, '1' giving index 0 and '8' index 7, and only while a tool
    // is armed.
    if (nChar >= '1' && nChar <= '8') {
        if (bArmed)
            takeColor(int(nChar - '1'));
        return;
    }
    if (!bCtrl)
        return;
    // A letter's place in kColorKeys is its colour index: Ctrl+G gives 3.
    const auto colorKey = std::find(std::begin(kColorKeys), std::end(kColorKeys), char(nChar));
    if (colorKey != std::end(kColorKeys)) {
        takeColor(int(colorKey - std::begin(kColorKeys)));
    } else if (nChar == uint32_t(vk::OemPlus)) {
        OnZoomIn();
        setFocus();
        // The draw style is refreshed after the zoom has changed.
        RefreshDrawStyle();
    } else if (nChar == uint32_t(vk::OemMinus)) {
        OnZoomOut();
        setFocus();
        RefreshDrawStyle();
    }
}

bool CZephraView::OnToolMouseWheel(bool bCtrl, bool bShift, int nDelta) {
    if (bCtrl) {
        // Wheel up zooms in. Wheel down zooms out only from 1.25 upward and snaps to 100 % if that
        // falls below 1.0; from below 1.25, say 1.1, it goes straight to 100 %.
        if (nDelta > 0) {
            ZoomIn();
        } else if (GetZoomScale() >= 1.25) {
            ZoomOut();
            if (GetZoomScale() < 1.0)
                OnZoom100();
        } else {
            OnZoom100();
        }
        return true;
    }
    // Without Ctrl the colour steps only at 100 % or with Shift, a downward turn stepping forward;
    // false lets OnMouseWheel scroll as well.
    if (GetZoomScale() == 1.0 || bShift) {
        ViewerTools::StepColorIndex(nDelta <= 0);
        if (m_services.pOptions)
            m_services.pOptions->m_crDrawing = ViewerTools::ColorTable[size_t(ViewerTools::GetColorIndex())];
        RefreshDrawStyle();
    }
    return false;
}
